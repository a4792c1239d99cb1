#pragma once

#include "core/ListQuery.h"
#include "core/LookupRecord.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The texts of the collection letters (TTextos): each a name, unique without
// regard to case or accents, with the letter's opening and closing texts. A
// lookup register with two fields of its own, kept by "frmTextos" and
// "frmTexto" under the rights key "Texto"; the list is also the picker of the
// correspondence window's two text combos.
namespace lumiro::correspondence {

const records::Lookup& textos();

// The text record as its boxes hold it.
struct LetterTextForm {
    std::int64_t codTexto = 0; // 0: a new text
    QString nome;
    QString textoInicial;
    QString textoFinal;
};

// The boxes a refusal focuses (Nome as in records::LookupField).
enum class LetterTextField { None, Nome, TextoInicial, TextoFinal };

// Which text combo of the correspondence window the list serves as a picker:
// the per-fraction tab's or the per-payer tab's.
enum class TextCombo { None = 0, PorFraccao = 1, PorCondomino = 2 };

class LetterTexts {
public:
    // The list: key and name of each text whose name passes the filter (no
    // field: every text), by name.
    static std::vector<QStringList> rows(db::Database& db, bool filtered, lists::Condition condition,
                                         const QString& value);
    // Every name, in name order: the items of the text combos.
    static QStringList names(db::Database& db);
    // The text of a name (compared without regard to case or accents, the
    // name trimmed); nullopt when none has it.
    static std::optional<LetterTextForm> byName(db::Database& db, const QString& name);

    // The settings row keeps the text printed last (`CodTexto`), written in
    // a transaction of its own; a name no text has leaves it. The letters
    // themselves take their text as a value, never from the shared row.
    // Returns the code written, nullopt when none was.
    static std::optional<std::int64_t> rememberLastUsed(db::Database& db, const QString& name);

    static LetterTextForm show(const db::Row& row);
    // The checks of a save: another text with the name (11480), then a blank
    // name (11479).
    static records::Refusal validate(db::Database& db, const LetterTextForm& form);
    // The opening and closing texts as stored: trimmed.
    static db::Columns moreColumns(const LetterTextForm& form);
    // Checks and writes a text in one transaction; the user needs the mode's
    // right on "Texto". A text gone meanwhile: missing with 12072.
    static records::Result save(Session& session, records::Mode mode, const LetterTextForm& form);
    static records::Result remove(Session& session, std::int64_t codTexto);

    // The list opened as a picker presets its filter with the served combo's
    // text: the name field, "=" and the text trimmed; a blank combo leaves
    // the default filter ("Parte" with no value: every text).
    static lists::Filter pickerFilter(const QString& comboText);
};

} // namespace lumiro::correspondence
