/*
 * Gathers the agenda report's values. printedStates picks a state condition written with the named
 * bounds :d0 and :d1, and bindBounds turns each bound into a positional placeholder with a
 * matching parameter. agendaPrintValues then adds the user, action and condominium filters, orders
 * by the chosen group and puts each row into a tabulation under its group's key and title. With no
 * date range, the bounds span fixed early and late dates. registerReports exposes the options
 * under short names and also registers the occurrence reports.
 */
#include "AgendaPrinting.h"

#include "occurrences/OccurrenceSheet.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/Tabulation.h"

namespace lumiro::occurrences {

namespace {

// These bounds apply when the date range is off or a bound is invalid, so range conditions still
// have two dates.
const QDate kOpenFirst(1990, 1, 1);
const QDate kOpenLast(2900, 12, 30);

// The printed states by the sum of the boxes (none ticked prints all):
// concluded tasks within the range, open tasks before it, within it or up
// to its end.
QString printedStates(int states)
{
    const QString open = QStringLiteral("TAgenda.TarefaConcluida = 0");
    const QString done = QStringLiteral("TAgenda.TarefaConcluida <> 0");
    const QString within = QStringLiteral("TAgenda.Data BETWEEN :d0 AND :d1");
    const QString before = QStringLiteral("TAgenda.Data < :d0");
    const QString upTo = QStringLiteral("TAgenda.Data <= :d1");
    const auto both = [](const QString& a, const QString& b) { return QStringLiteral("(%1 AND %2)").arg(a, b); };
    // 0 and 7 both fall to the default below: concluded tasks within the range and open tasks up
    // to its end.
    switch (states) {
    case EarlierOpen:
        return both(open, before);
    case Open:
        return both(open, within);
    case EarlierOpen | Open:
        return both(open, upTo);
    case Concluded:
        return both(done, within);
    case EarlierOpen | Concluded:
        return QStringLiteral("(%1 OR %2)").arg(both(done, within), both(open, before));
    case Open | Concluded:
        return QStringLiteral("(%1)").arg(within);
    default:
        break;
    }
    return QStringLiteral("(%1 OR %2)").arg(both(done, within), both(open, upTo));
}

// The condition with its named bounds turned into bound placeholders.
void bindBounds(QString& sql, db::Params& params, const QDate& d0, const QDate& d1)
{
    // The scan runs left to right, so parameters follow the placeholders' textual order. For
    // example, 5's condition binds d0, d1 and then d0 again. Any colon not followed by "d0" binds
    // d1.
    for (qsizetype at = sql.indexOf(QLatin1Char(':')); at >= 0; at = sql.indexOf(QLatin1Char(':'), at)) {
        params.emplace_back(sql.mid(at, 3) == QLatin1String(":d0") ? d0 : d1);
        // Three characters shrink to one, and the next search starts at the new "?", which holds
        // no colon.
        sql.replace(at, 3, QStringLiteral("?"));
    }
}

} // namespace

int agendaRangeRefusal(const AgendaPrintOptions& options)
{
    // Returns a text id for the refusal, or 0 when printing may go on; it refuses only with the
    // range on and its first bound after its last.
    return options.datas && firstBound(options) > lastBound(options) ? txt::IntervaloDeDatasInvalido : 0;
}

QDate firstBound(const AgendaPrintOptions& options)
{
    // An invalid first date falls back to the early bound even with the range on.
    return options.datas && options.first.isValid() ? options.first : kOpenFirst;
}

QDate lastBound(const AgendaPrintOptions& options)
{
    return options.datas && options.last.isValid() ? options.last : kOpenLast;
}

report::Values agendaPrintValues(db::Database& db, const AgendaPrintOptions& options, int languageOffset)
{
    using G = AgendaPrintOptions::Group;
    QString where = printedStates(options.states);
    db::Params params;
    bindBounds(where, params, firstBound(options), lastBound(options));
    // A blank user code adds no filter; the trimmed code is bound.
    if (!options.user.trimmed().isEmpty()) {
        where += QStringLiteral(" AND TAgenda.CodGestor = ?");
        params.emplace_back(options.user.trimmed());
    }
    // Action 0 means any action.
    if (options.action != 0) {
        where += QStringLiteral(" AND TAgenda.CodAccao = ?");
        params.emplace_back(options.action);
    }
    if (!options.condominium.trimmed().isEmpty()) {
        where += QStringLiteral(" AND TAgenda.CodCondominio = ?");
        params.emplace_back(options.condominium.trimmed());
    }
    QString order;
    // The group's columns come before date, hour and key. Tasks without an action or user come
    // first, and equal names stay apart by their codes.
    switch (options.group) {
    case G::Data: order = QStringLiteral("TAgenda.Data, "); break;
    case G::Accao: order = QStringLiteral("(TAccao.Descricao IS NULL) DESC, TAccao.Descricao, TAgenda.CodAccao, "); break;
    case G::Utilizador: order = QStringLiteral("(TUtilizador.Nome IS NULL) DESC, TUtilizador.Nome, TAgenda.CodGestor, "); break;
    case G::Condominio: order = QStringLiteral("TAgenda.CodCondominio, "); break;
    }
    const QString sql = QStringLiteral(
        "SELECT TAgenda.CodAgenda, TAgenda.Data, TAgenda.Hora, TAgenda.CodAccao, TAccao.Descricao, "
        "TAgenda.CodCondominio, TCondominio.Nome AS NomeCondominio, TAgenda.CodGestor, TUtilizador.Nome AS NomeGestor, "
        "TAgenda.Obs, TAgenda.TarefaConcluida, TAgenda.DataConclusao "
        "FROM TAgenda LEFT JOIN TAccao ON TAccao.CodAccao = TAgenda.CodAccao "
        "LEFT JOIN TCondominio ON TCondominio.CodCondominio = TAgenda.CodCondominio "
        "LEFT JOIN TUtilizador ON TUtilizador.CodUtilizador = TAgenda.CodGestor "
        "WHERE %1 ORDER BY %2TAgenda.Data, TAgenda.Hora, TAgenda.CodAgenda")
                            .arg(where, order);

    report::Tabulation table;
    db.forEach(sql, params, [&](const db::Row& r) {
        const QString data = dates::format(r.date(u"Data"));
        // Without a joined condominium name the column is empty, not " - ".
        const QString condominio = r.text(u"NomeCondominio").isEmpty()
                                       ? QString()
                                       : r.text(u"CodCondominio") + QStringLiteral(" - ") + r.text(u"NomeCondominio");
        const bool concluded = r.integer(u"TarefaConcluida") != 0;
        const QDateTime conclusao = r.dateTime(u"DataConclusao");
        report::Values row;
        row.set(QStringLiteral("data"), data);
        const QString hora = r.text(u"Hora").trimmed();
        // "00:00" prints as no hour, as in the grid.
        row.set(QStringLiteral("hora"), hora == QLatin1String("00:00") ? QString() : hora);
        row.set(QStringLiteral("accao"), r.text(u"Descricao"));
        row.set(QStringLiteral("condominio"), condominio);
        row.set(QStringLiteral("utilizador"), r.text(u"NomeGestor"));
        row.set(QStringLiteral("concluida"), concluded ? QStringLiteral("x") : QString());
        // A conclusion is printed only for a concluded task with a valid, non-zero date.
        row.set(QStringLiteral("conclusao"), concluded && conclusao.isValid() && !dates::isZeroOrEmpty(conclusao.date())
                                                 ? conclusao.toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                                                 : QString());
        const QString obs = r.text(u"Obs").trimmed();
        row.set(QStringLiteral("obs"), obs);
        // temObs is set only when notes are asked for and the task has any.
        row.set(QStringLiteral("temObs"), options.notes && !obs.isEmpty());
        QString key;
        QString title;
        // The key decides which rows share a group; the title is what the group's header shows.
        // Grouped by date, both are the formatted date.
        switch (options.group) {
        case G::Data: key = title = data; break;
        case G::Accao:
            key = QString::number(r.integer(u"CodAccao"));
            title = r.text(u"Descricao");
            break;
        case G::Utilizador:
            key = r.text(u"CodGestor");
            title = r.text(u"NomeGestor");
            break;
        case G::Condominio:
            key = r.text(u"CodCondominio");
            title = condominio;
            break;
        }
        report::Values header;
        header.set(QStringLiteral("titulo"), title);
        // Rows are added in query order under the group key "k" plus the group's value.
        table.add(row, {}, QStringLiteral("k") + key, header);
        return true;
    });
    report::Values v;
    table.writeTo(v);
    v.set(QStringLiteral("incluirObservacoes"), options.notes);
    (void)languageOffset;
    return v;
}

report::BuiltReport agendaReport(db::Database& db, const AgendaPrintOptions& options, int languageOffset)
{
    report::BuiltReport built;
    // The title is taken in the report's language.
    built.title = texto(txt::Agenda_10142, languageOffset);
    built.values = agendaPrintValues(db, options, languageOffset);
    return built;
}

void registerReports(report::ReportRegistry& registry)
{
    using G = AgendaPrintOptions::Group;
    // Each option is read under the short name given here; "grupo" takes the letters D, A, U or C.
    registry.add(
        kAgendaReport,
        [](db::Database& db, const AgendaPrintOptions& options, const report::ReportContext& context) {
            return agendaReport(db, options, context.languageOffset);
        },
        report::OptionFields<AgendaPrintOptions>()
            .field("datas", &AgendaPrintOptions::datas)
            .field("de", &AgendaPrintOptions::first)
            .field("ate", &AgendaPrintOptions::last)
            .field("estados", &AgendaPrintOptions::states)
            .field("utilizador", &AgendaPrintOptions::user)
            .field("accao", &AgendaPrintOptions::action)
            .field("condominio", &AgendaPrintOptions::condominium)
            .choice("grupo", &AgendaPrintOptions::group,
                    {{"D", G::Data}, {"A", G::Accao}, {"U", G::Utilizador}, {"C", G::Condominio}})
            .field("obs", &AgendaPrintOptions::notes));
    // The occurrence reports are registered with the same registry.
    registerOccurrenceReports(registry);
}

} // namespace lumiro::occurrences
