#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>

// The list of occurrences ("frmGrelhaOcorrencias"): number, condominium,
// type and the four dates of each occurrence, the active ones (no
// conclusion date) or all, filtered on one field and ordered by a clicked
// label.
namespace lumiro::occurrences {

// The list's columns: the number (also the hidden key), the condominium's
// code and name, the type, the registration, notice, start and conclusion
// dates. No label is bold at opening: the list is then in registration
// order. The conclusion's label puts the occurrences without a conclusion
// first.
const lists::Columns& occurrenceColumns();

// The filter's fields in the order of its combo.
enum class OccurrenceListField { Numero, CodCondominio, Condominio, Ocorrencia, DataRegisto };

// The query of a filter, or the text of its refusal: a number that is not
// a whole number ("Valor inválido!") or a registration date that is not a
// date ("Data inválida!") for a comparison. "Parte" matches the number's
// digits and the registration date's "dd-mm-yyyy" text. `activeOnly`
// keeps the occurrences without a conclusion date.
struct OccurrenceQuery {
    std::optional<lists::ListQuery> query;
    int refusal = 0;
};
OccurrenceQuery occurrenceQuery(const db::Dialect& dialect, const lists::Filter& filter, bool activeOnly);

// The warning shown when an occurrence's condominium is not active: "O
// condomínio não está activo!", a line break and the request to make it
// active.
QString inactiveCondominiumWarning(int languageOffset);

// Whether a stored occurrence may be opened: false when its condominium is
// not active (an occurrence that is gone is left to the record to tell).
bool occurrenceOpens(db::Database& db, std::int64_t idOcorrencia);

} // namespace lumiro::occurrences
