#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The agenda of a day: the tasks of the day and the open tasks of earlier
// days, by state, by a field filter and in the order of a bold label.
namespace lumiro::occurrences {

// The state boxes, one bit each; a filter is their sum (0 to 7).
enum AgendaState { EarlierOpen = 1, Open = 2, Concluded = 4, AllStates = 7 };

// The condition of a state filter 1 to 7 on a task's date and conclusion,
// against `day` (bound, never written into the SQL); none for 0.
struct StateCondition {
    QString sql;
    db::Params params;
};
std::optional<StateCondition> stateCondition(int states, const QDate& day);

// Only the logged-in user's tasks (and, for the user the settings name for
// it, the tasks of no user): the list opened by the start-up prompt when
// the settings row's AvisoAgenda is "G".
struct UserRestriction {
    QString userCode;
    bool unassignedToo = false;
};
// The restriction of the start-up list for the session's user; none unless
// AvisoAgenda is "G".
std::optional<UserRestriction> startupRestriction(Session& session);

// The grid's columns, in order: key, "Data/hora", "Acção", "Condomínio",
// "Gestor", the concluded mark, "Conclusão".
enum class AgendaColumn { Key, DataHora, Accao, Condominio, Gestor, Marca, Conclusao };

struct AgendaListFilter {
    QDate day{};
    int states = AllStates;
    lists::Filter field{}; // 0 "Acção", 1 "Condomínio", 2 "Gestor"
    std::optional<UserRestriction> restriction{};
    // The bold label (DataHora, Accao, Condominio, Gestor, Conclusao); Key
    // for none: the key's order.
    AgendaColumn order = AgendaColumn::Key;
};

// The filter's fields, in the order of the field box.
const std::vector<lists::FilterField>& agendaFields();

// The list's columns (AgendaColumn order): the date with the time unless
// it is empty or "00:00", " - " for a task without condominium, "x" and the
// conclusion "dd-mm-yyyy HH:mm" of a concluded task (empty for none or the
// zero date). Each label but the mark orders the list; ordered by
// "Conclusão" the open tasks come first, each group in the key's order.
const lists::Columns& agendaColumns();
// The query of a filter, without order; none for no state ticked (the grid
// is emptied).
std::optional<lists::ListQuery> agendaQuery(const AgendaListFilter& filter);
// The grid's rows in the filter's order.
std::vector<QStringList> agendaRows(db::Database& db, const AgendaListFilter& filter);

} // namespace lumiro::occurrences
