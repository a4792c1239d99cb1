#pragma once

#include "core/Records.h"
#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumiro::rights {

// The four rights a user holds on one rights key (a row of TAcessos).
struct RightsRow {
    bool consultar = false;
    bool alterar = false;
    bool inserir = false;
    bool eliminar = false;

    bool any() const { return consultar || alterar || inserir || eliminar; }
};

enum class Right { Consultar, Alterar, Inserir, Eliminar };

bool has(const RightsRow& row, Right right);
// The right a record's mode writes with: inserting, altering, deleting
// (consulting writes nothing: the consult right).
Right rightOf(records::Mode mode);

// What every writer checks first: whether the logged-in user holds `right`
// on `key`. No refusal when he does; without a rights row for the key
// "Registo inexistente!", without the right `refusalText`, by default "O
// utilizador não tem permissão para aceder a esta opção" (a command whose
// menu entry refuses with a text of its own refuses its writer with it).
records::Refusal refusalWithout(Session& session, const QString& key, Right right, int refusalText = 0);

// The user's row for a key (keys compare without regard to case); nullopt
// when the user has none. A right counts as granted when its stored value is
// not 0 (writers store 1 or 0).
std::optional<RightsRow> readRow(db::Database& db, const QString& userCode, const QString& key);

// The outcome of a check: whether the user may go on, and the warnings to
// show, in order, whatever the outcome.
struct Decision {
    bool allowed = false;
    QStringList warnings;
    std::optional<RightsRow> row; // the row that was read, when there is one
};

// Whether the user may consult the records of a key (a double click in a
// list): 1 allowed, 3 refused, 0 no row for the key, 4 the rights table is
// empty. Every result but 1 comes with its warning.
int permissaoConsulta(Session& session, const QString& key, QStringList* warnings);

// Opening a working window from the menu or the side bar: the user needs a
// row for the key with the consult right. The row's insert, alter and delete
// rights then set the window's record buttons.
Decision abreFormPermissoes(Session& session, const QString& key);

// Opening a window guarded by "any right": an administrator always passes;
// other users need a row with the consult right.
Decision abreFormSePermitido(Session& session, const QString& key);

// A command that needs one named right: no row gives "Registo inexistente!",
// a missing right (or a missing consult right) gives `refusalText`. With
// `refusalText` 0 the refusal is silent.
Decision requireRight(Session& session, const QString& key, Right right, int refusalText);

// Administrator-only commands: refused with "Utilizador sem permissão de
// aceder a esta opção de menu." for every other level.
Decision administratorOnly(Session& session);

// Whether the user may make backups: an administrator, or a user whose row
// for "Copias de Seguranca" holds any right. A missing row is warned about.
Decision permissaoCopiasSeguranca(Session& session);

constexpr int kAdministratorLevel = 5;

} // namespace lumiro::rights
