#pragma once

#include "core/ListQuery.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/Database.h"
#include "core/db/RowWrite.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The lookup registers (entity types, bank-account types, litigation states,
// insurers, headings): one named row each, kept by a small list and record
// pair. A register is one description (Lookup) plus, where it has them, its
// own fields and checks; the list and record windows are
// core/ui/LookupWindow.h.
namespace lumiro::records {

struct Lookup {
    // The table: main database, or an accounts table as "contas.TTipoConta".
    QString table;
    QString keyColumn;
    QString nameColumn = QStringLiteral("Nome");
    // The key is not auto-numbered: a new row takes the highest code plus one.
    bool keyByProgram = false;
    int nameLength = 50;

    // The checks' texts: another row with the name, a blank name, and the row
    // to alter or delete gone.
    int duplicateText = txt::NomeJaExistenteNaoEPermitido;
    int requiredText = txt::NomeEDePreenchimentoObrigatorio;
    int missingText = txt::RegistoInexistente;

    // The windows: rights key, list (name, caption, the filter's one field,
    // which titles the grid's column) and record (name, caption, the four
    // mode captions: insert, alter, delete, consult, and the name's label).
    QString rightsKey;
    QString listName;
    int listCaption = 0;
    int fieldText = txt::Nome;
    int columnWidth = 270;
    QString recordName;
    int recordCaption = 0;
    std::array<int, 4> modeCaptions{};
    int nameLabel = txt::Descricao_10696;
    // The record window: whether leaving the name's box checks it for a
    // duplicate (else only "Gravar" does), whether saving asks the settings
    // row's confirmations, and what follows the reason of a refused
    // deletion (its line break and blank, the ending, 0 for "Não pode ser
    // eliminada!", and a suffix such as " !").
    bool checksNameOnLeave = true;
    bool asksConfirmations = true;
    int deletionEnding = 0;
    QString deletionSuffix{};
};

// The box a lookup record's refusal focuses. Records with fields of their own
// (headings) number theirs after Nome.
enum class LookupField { None, Nome };

class LookupRecord {
public:
    // The list: key and name of every row whose name passes the filter (no
    // field: every row), by name.
    static std::vector<QStringList> rows(db::Database& db, const Lookup& lookup, bool filtered,
                                         lists::Condition condition, const QString& value);
    static std::optional<db::Row> read(db::Database& db, const Lookup& lookup, std::int64_t key);
    // The rows of a box that chooses one: key and name of every row, by name
    // then key.
    static std::vector<std::pair<std::int64_t, QString>> choices(db::Database& db, const Lookup& lookup);

    // Another row with the trimmed name (without regard to case or accents):
    // the duplicate text on the name. Nothing for a blank name.
    static Refusal checkName(db::Database& db, const Lookup& lookup, const QString& name, std::int64_t key);
    // The checks of a save, in order: the duplicate name, then a blank name.
    static Refusal validate(db::Database& db, const Lookup& lookup, const QString& name, std::int64_t key);

    // Writes the trimmed name and the register's further columns in one
    // transaction, the register's writers taking turns (a new code numbered
    // by the program is taken in that turn), the duplicate name checked
    // again inside it: done with the key, missing when the row to alter is
    // gone, refused for a repeated name. The user needs the mode's right on
    // the register's key. Throws db::DbError; nothing is kept of a failed
    // save.
    static Result save(Session& session, const Lookup& lookup, Mode mode, std::int64_t key, const QString& name,
                       const db::Columns& more = {});

    // The warning of a refused deletion as the register words it: the
    // reason, a line break, a blank, the ending and the suffix.
    static QString deletionText(const Lookup& lookup, int reasonText, int languageOffset);
    // The reason of the first row that keeps it (core/Relations.h); 0 when
    // none.
    static int deletionRefusal(db::Database& db, const Lookup& lookup, std::int64_t key);
    // Checks and deletes the row in one transaction: missing, refused with
    // the reason, or done. The user needs the delete right on the
    // register's key. Throws db::DbError.
    static Result remove(Session& session, const Lookup& lookup, std::int64_t key);
};

} // namespace lumiro::records
