/*
 * Builds the agenda grid. stateCondition turns the state boxes' bit sum into a WHERE fragment with
 * the day as a bound parameter. agendaQuery adds that fragment, and the start-up user restriction
 * when there is one, to the column set's query for the field filter. agendaRows then runs the
 * query ordered by the chosen column. agendaColumns describes the joins, captions, widths and cell
 * texts once as a static. startupRestriction reads the settings row to decide whether the list is
 * limited to the user.
 */
#include "AgendaList.h"

#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"


namespace lumiro::occurrences {

namespace {

// Any non-zero TarefaConcluida counts as concluded; only 0 counts as open.
const QString kOpen = QStringLiteral("TAgenda.TarefaConcluida = 0");
const QString kDone = QStringLiteral("TAgenda.TarefaConcluida <> 0");

QString onDay(const QString& op)
{
    // Only the comparison operator goes into the SQL; the day is always bound through the
    // placeholder.
    return QStringLiteral("TAgenda.Data %1 ?").arg(op);
}

} // namespace

std::optional<StateCondition> stateCondition(int states, const QDate& day)
{
    // One row per sum of the boxes: which tasks of the day and of earlier
    // days each one lists.
    const auto both = [](const QString& a, const QString& b) { return QStringLiteral("(%1 AND %2)").arg(a, b); };
    // Each case returns exactly one parameter per placeholder. For example, 5 (EarlierOpen |
    // Concluded) gives "((Data = ? AND done) OR (Data < ? AND open))" with {day, day}. 6 lists
    // every task of the day whatever its state. 7 adds the open tasks of earlier days.
    switch (states) {
    case EarlierOpen:
        return StateCondition{both(onDay(QStringLiteral("<")), kOpen), {day}};
    case Open:
        return StateCondition{both(onDay(QStringLiteral("=")), kOpen), {day}};
    case EarlierOpen | Open:
        return StateCondition{both(onDay(QStringLiteral("<=")), kOpen), {day}};
    case Concluded:
        return StateCondition{both(onDay(QStringLiteral("=")), kDone), {day}};
    case EarlierOpen | Concluded:
        return StateCondition{QStringLiteral("(%1 OR %2)")
                                  .arg(both(onDay(QStringLiteral("=")), kDone), both(onDay(QStringLiteral("<")), kOpen)),
                              {day, day}};
    case Open | Concluded:
        return StateCondition{QStringLiteral("(%1)").arg(onDay(QStringLiteral("="))), {day}};
    case AllStates:
        return StateCondition{
            QStringLiteral("(%1 OR %2)").arg(onDay(QStringLiteral("=")), both(onDay(QStringLiteral("<")), kOpen)),
            {day, day}};
    // 0, and any value outside 1 to 7, gives no condition.
    default:
        break;
    }
    return std::nullopt;
}

std::optional<UserRestriction> startupRestriction(Session& session)
{
    const SetupRow setup = SetupRow::read(session.db());
    // Only "G" after trimming restricts the list; any other setting, blank included, does not.
    if (setup.avisoAgenda().trimmed() != QLatin1String("G"))
        return std::nullopt;
    // The user named by CodGestorAviso also sees the tasks that have no user.
    return UserRestriction{session.userCode, setup.codGestorAviso().trimmed() == session.userCode};
}

const std::vector<lists::FilterField>& agendaFields()
{
    // The order here is the field box's order, which lists::Filter's field index selects.
    static const std::vector<lists::FilterField> fields{
        {txt::Accao, QStringLiteral("TAccao.Descricao"), {}},
        {txt::Condominio, QStringLiteral("TCondominio.CodCondominio || ' ' || TCondominio.Nome"), {}},
        {txt::Gestor_11073, QStringLiteral("TUtilizador.Nome"), {}},
    };
    return fields;
}

const lists::Columns& agendaColumns()
{
    using lists::Cell;
    // An invalid or zero conclusion date shows as empty rather than as a date.
    const auto dateTime = [](const db::Value& v) {
        const QDateTime when = v.toDateTime();
        return when.isValid() && !dates::isZeroOrEmpty(when.date()) ? when.toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                                                                     : QString();
    };
    // `key` is only read while the static below is built on the first call.
    const QString key = QStringLiteral("TAgenda.CodAgenda");
    // A task without an action, condominium or user comes first on both
    // engines in that column's order.
    static const lists::Columns t{
        .from = QStringLiteral("TAgenda LEFT JOIN TAccao ON TAccao.CodAccao = TAgenda.CodAccao "
                               "LEFT JOIN TCondominio ON TCondominio.CodCondominio = TAgenda.CodCondominio "
                               "LEFT JOIN TUtilizador ON TUtilizador.CodUtilizador = TAgenda.CodGestor"),
        .key = {key},
        // Widths in pixels from the list's twips (15 to a pixel); the two
        // date columns widen to a whole date and time.
        .columns = {{.select = key, .cell = Cell::Integer},
                    {.caption = txt::DataHora, .width = 93, .select = QStringLiteral("TAgenda.Data"),
                     .order = {QStringLiteral("TAgenda.Data"), QStringLiteral("TAgenda.Hora")},
                     .fits = QStringLiteral("00-00-0000 00:00"), .alsoReads = {QStringLiteral("TAgenda.Hora")},
                     .textOf = [](const std::vector<db::Value>& v) {
                         // v.at(0) is the date and v.at(1) the hour read through alsoReads.
                         QString when = dates::format(v.at(0).toDate());
                         const QString hora = v.at(1).toText().trimmed();
                         // A blank hour or "00:00" is left off, so only a real time follows the
                         // date after a space.
                         if (!hora.isEmpty() && hora != QLatin1String("00:00"))
                             when += QLatin1Char(' ') + hora;
                         return when;
                     }},
                    {.caption = txt::Accao, .width = 133, .select = QStringLiteral("TAccao.Descricao"),
                     .order = {QStringLiteral("COALESCE(TAccao.Descricao, '')")}},
                    {.caption = txt::Condominio, .width = 293, .select = QStringLiteral("TCondominio.CodCondominio"),
                     .order = {QStringLiteral("COALESCE(TAgenda.CodCondominio, '')")},
                     .alsoReads = {QStringLiteral("TCondominio.Nome")},
                     .textOf = [](const std::vector<db::Value>& v) {
                         // A task without a condominium has both parts empty and shows " - ".
                         return v.at(0).toText() + QStringLiteral(" - ") + v.at(1).toText();
                     }},
                    {.caption = txt::Gestor_11073, .width = 100, .select = QStringLiteral("TUtilizador.Nome"),
                     .order = {QStringLiteral("COALESCE(TUtilizador.Nome, '')")}},
                    {.width = 20, .alignment = Qt::AlignCenter, .select = QStringLiteral("TAgenda.TarefaConcluida"),
                     .text = [](const db::Value& v) { return v.toInt() != 0 ? QStringLiteral("x") : QString(); }},
                    {.caption = txt::Conclusao, .width = 93, .select = QStringLiteral("TAgenda.DataConclusao"),
                     .order = {QStringLiteral("TAgenda.TarefaConcluida")}, .fits = QStringLiteral("00-00-0000 00:00"),
                     .alsoReads = {QStringLiteral("TAgenda.TarefaConcluida")},
                     .textOf = [dateTime](const std::vector<db::Value>& v) {
                         // v.at(1) is TarefaConcluida from alsoReads; an open task shows no
                         // conclusion even when a date is stored.
                         return v.at(1).toInt() != 0 ? dateTime(v.at(0)) : QString();
                     }}},
        .fields = agendaFields(),
        // No label is bold when the list opens: the tasks come in their key's order.
        .sortColumn = -1,
    };
    return t;
}

std::optional<lists::ListQuery> agendaQuery(const AgendaListFilter& filter)
{
    const std::optional<StateCondition> state = stateCondition(filter.states, filter.day);
    // No state ticked: no query is built, and agendaRows returns no rows.
    if (!state)
        return std::nullopt;
    // The column set's query already applies the field filter; the state condition and the
    // restriction are added as further conditions.
    lists::ListQuery q = agendaColumns().query(filter.field);
    q.where(state->sql, state->params);
    // The start-up list keeps to the user's tasks by the user's code,
    // whatever field the filter tests.
    if (filter.restriction) {
        // A NULL and an empty CodGestor both count as a task of no user.
        if (filter.restriction->unassignedToo)
            q.where(QStringLiteral("(TAgenda.CodGestor = ? OR TAgenda.CodGestor IS NULL OR TAgenda.CodGestor = '')"),
                    {filter.restriction->userCode});
        else
            q.where(QStringLiteral("TAgenda.CodGestor = ?"), {filter.restriction->userCode});
    }
    return q;
}

std::vector<QStringList> agendaRows(db::Database& db, const AgendaListFilter& filter)
{
    const std::optional<lists::ListQuery> q = agendaQuery(filter);
    if (!q)
        return {};
    // AgendaColumn values are column positions, so Key (0) orders by the key column.
    return agendaColumns().rows(db, *q, int(filter.order));
}

} // namespace lumiro::occurrences
