#include "AgendaList.h"

#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::occurrences {

namespace {

const QString kOpen = QStringLiteral("TAgenda.TarefaConcluida = 0");
const QString kDone = QStringLiteral("TAgenda.TarefaConcluida <> 0");

QString onDay(const QString& op)
{
    return QStringLiteral("TAgenda.Data %1 ?").arg(op);
}

} // namespace

std::optional<StateCondition> stateCondition(int states, const QDate& day)
{
    // One row per sum of the boxes: which tasks of the day and of earlier
    // days each one lists.
    const auto both = [](const QString& a, const QString& b) { return QStringLiteral("(%1 AND %2)").arg(a, b); };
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
    default:
        break;
    }
    return std::nullopt;
}

std::optional<UserRestriction> startupRestriction(Session& session)
{
    const SetupRow setup = SetupRow::read(session.db());
    if (setup.avisoAgenda().trimmed() != QLatin1String("G"))
        return std::nullopt;
    return UserRestriction{session.userCode, setup.codGestorAviso().trimmed() == session.userCode};
}

const std::vector<lists::FilterField>& agendaFields()
{
    static const std::vector<lists::FilterField> fields{
        {txt::Accao, QStringLiteral("TAccao.Descricao"), {}},
        {txt::Condominio, QStringLiteral("TCondominio.CodCondominio || ' ' || TCondominio.Nome"), {}},
        {txt::Gestor_11073, QStringLiteral("TUtilizador.Nome"), {}},
    };
    return fields;
}

std::optional<lists::ListQuery> agendaQuery(const AgendaListFilter& filter)
{
    const std::optional<StateCondition> state = stateCondition(filter.states, filter.day);
    if (!state)
        return std::nullopt;
    lists::ListQuery q(QStringLiteral("TAgenda.CodAgenda, TAgenda.Data, TAgenda.Hora, TAccao.Descricao, "
                                      "TCondominio.CodCondominio, TCondominio.Nome AS NomeCondominio, "
                                      "TUtilizador.Nome AS NomeGestor, TAgenda.TarefaConcluida, TAgenda.DataConclusao"),
                       QStringLiteral("TAgenda LEFT JOIN TAccao ON TAccao.CodAccao = TAgenda.CodAccao "
                                      "LEFT JOIN TCondominio ON TCondominio.CodCondominio = TAgenda.CodCondominio "
                                      "LEFT JOIN TUtilizador ON TUtilizador.CodUtilizador = TAgenda.CodGestor"));
    q.where(state->sql, state->params);
    if (filter.field.field && *filter.field.field >= 0 && *filter.field.field < int(agendaFields().size()))
        q.filter(agendaFields()[std::size_t(*filter.field.field)], filter.field.condition, filter.field.value);
    // The start-up list keeps to the user's tasks by the user's code,
    // whatever field the filter tests.
    if (filter.restriction) {
        if (filter.restriction->unassignedToo)
            q.where(QStringLiteral("(TAgenda.CodGestor = ? OR TAgenda.CodGestor IS NULL OR TAgenda.CodGestor = '')"),
                    {filter.restriction->userCode});
        else
            q.where(QStringLiteral("TAgenda.CodGestor = ?"), {filter.restriction->userCode});
    }
    switch (filter.order) {
    case AgendaColumn::DataHora:
        q.orderBy(QStringLiteral("TAgenda.Data, TAgenda.Hora, TAgenda.CodAgenda"));
        break;
    case AgendaColumn::Accao:
        // Tasks without one come first on both engines.
        q.orderBy(QStringLiteral("TAccao.Descricao IS NOT NULL, TAccao.Descricao, TAgenda.CodAgenda"));
        break;
    case AgendaColumn::Condominio:
        q.orderBy(QStringLiteral("TAgenda.CodCondominio, TAgenda.CodAgenda"));
        break;
    case AgendaColumn::Gestor:
        q.orderBy(QStringLiteral("TUtilizador.Nome IS NOT NULL, TUtilizador.Nome, TAgenda.CodAgenda"));
        break;
    default:
        q.orderBy(QStringLiteral("TAgenda.CodAgenda"));
        break;
    }
    return q;
}

std::vector<QStringList> agendaRows(db::Database& db, const AgendaListFilter& filter)
{
    std::vector<QStringList> rows;
    const std::optional<lists::ListQuery> q = agendaQuery(filter);
    if (!q)
        return rows;
    db.forEach(q->sql(db.dialect()), q->params(), [&rows](const db::Row& r) {
        QString when = dates::format(r.date(u"Data"));
        const QString hora = r.text(u"Hora").trimmed();
        if (!hora.isEmpty() && hora != QLatin1String("00:00"))
            when += QLatin1Char(' ') + hora;
        const bool concluded = r.integer(u"TarefaConcluida") != 0;
        const QDateTime conclusao = r.dateTime(u"DataConclusao");
        const bool shown = concluded && conclusao.isValid() && !dates::isZeroOrEmpty(conclusao.date());
        rows.push_back({QString::number(r.integer(u"CodAgenda")), when, r.text(u"Descricao"),
                        r.text(u"CodCondominio") + QStringLiteral(" - ") + r.text(u"NomeCondominio"),
                        r.text(u"NomeGestor"), concluded ? QStringLiteral("x") : QString(),
                        shown ? conclusao.toString(QStringLiteral("dd-MM-yyyy HH:mm")) : QString()});
        return true;
    });
    if (filter.order == AgendaColumn::Conclusao)
        sortOpenFirst(rows);
    return rows;
}

void sortOpenFirst(std::vector<QStringList>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return a.value(int(AgendaColumn::Marca)) < b.value(int(AgendaColumn::Marca));
    });
}

} // namespace lumiro::occurrences
