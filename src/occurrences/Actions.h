#pragma once

#include "core/LookupRecord.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The actions of the agenda: what a task is about ("Limpezas", "Vencimento
// de despesa"). Every task names one by its code.
namespace lumiro::occurrences {

// TAccao ("frmAccoes", rights key "Accao"): described, the description
// trimmed, required and never repeated (case and accents ignored). An action
// is kept while any task, concluded or not, names it.
const records::Lookup& accoes();

// The actions as the task window's action box offers them: key and
// description, in description order.
std::vector<std::pair<std::int64_t, QString>> actionRows(db::Database& db);

// The key of the action a task names: the key the box chose while that
// action still exists, else the first action whose description equals the
// trimmed text (case ignored); 0 when none does.
std::int64_t resolveAction(db::Database& db, std::int64_t chosenKey, const QString& text);

// The description of an action; empty when it is gone.
QString actionName(db::Database& db, std::int64_t key);

} // namespace lumiro::occurrences
