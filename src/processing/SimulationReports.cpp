/*
 * Registers the periodic and one-off simulation reports and builds their values. Each report
 * either reuses rows already given in its options, or runs the simulation itself from the request.
 * In that case it completes the condominium text, checks the input, computes the simulation and
 * converts its work to rows through asRow. The rows are then read by column number and tabulated
 * into report::Values with amount totals. Invalid input throws std::invalid_argument carrying the
 * text in the report's language.
 */
#include "SimulationReports.h"

#include "processing/ProcessingList.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/WorkCriteria.h"
#include "core/report/Tabulation.h"

#include <memory>
#include <stdexcept>

namespace lumiro::processing {

namespace {

QString campo(int n)
{
    // Work columns are named by number, so 3 gives "Campo3".
    return QStringLiteral("Campo%1").arg(n);
}

// A work row's text (a number written as a number reads as its digits).
QString textOf(const db::Row& row, int n)
{
    const QString name = campo(n);
    // A missing column, or a row without columns, reads as empty text; amountOf below reads it as
    // a default Money.
    return row.size() > 0 && row.hasColumn(name) ? row.text(name) : QString();
}

Money amountOf(const db::Row& row, int n)
{
    const QString name = campo(n);
    return row.size() > 0 && row.hasColumn(name) ? row.money(name) : Money();
}

// The combo's text of a condominium given by its code alone.
QString condominiumText(db::Database& db, const QString& given)
{
    // A text holding a hyphen is taken to be "code - name" already and is kept. Otherwise the code
    // is looked up, and an unknown code stays as given.
    if (given.contains(QLatin1Char('-')))
        return given;
    const QString item = condominiumItem(db, given);
    return item.isEmpty() ? given : item;
}

// The rows of a simulation's work, as the window reads them back.
SimulationRows rowsOf(const SimulationWork& work)
{
    // The criteria row is converted once and tabela1 row by row, in the work's order.
    SimulationRows rows{asRow(work.criterios), {}};
    for (const WorkRow& row : work.tabela1)
        rows.tabela1.push_back(asRow(row));
    return rows;
}

} // namespace

db::Row asRow(const WorkRow& row)
{
    // The names go in a shared vector handed to db::Row together with the values, both in the
    // order of the WorkRow's pairs.
    auto names = std::make_shared<std::vector<QString>>();
    std::vector<db::Value> values;
    for (const auto& [name, value] : row) {
        names->push_back(name);
        values.push_back(value);
    }
    return db::Row(std::move(names), std::move(values));
}

report::Values periodicSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1, bool total)
{
    const QStringList amounts{QStringLiteral("orcamento"),          QStringLiteral("fundoReserva"),
                              QStringLiteral("seguro"),             QStringLiteral("total"),
                              QStringLiteral("orcamentoPrestacao"), QStringLiteral("fundoReservaPrestacao"),
                              QStringLiteral("seguroPrestacao"),    QStringLiteral("totalPrestacao")};
    // The eight names match, in order, the eight amounts passed to add below.
    report::Tabulation table(amounts);
    for (const db::Row& r : tabela1) {
        report::Values texts;
        texts.set(QStringLiteral("zona"), textOf(r, 1));
        texts.set(QStringLiteral("fraccao"), textOf(r, 2));
        // Campo10 is shown as typed.
        texts.set(QStringLiteral("permilagem"), amountOf(r, 10).asTyped());
        // The eighth amount is the sum of Campo7, Campo8 and Campo9, so 10,00 + 2,00 + an empty
        // column gives 12,00.
        const Money instalments = amountOf(r, 7) + amountOf(r, 8) + amountOf(r, 9);
        table.add(texts, {amountOf(r, 3), amountOf(r, 4), amountOf(r, 5), amountOf(r, 6), amountOf(r, 7), amountOf(r, 8),
                          amountOf(r, 9), instalments});
    }
    report::Values v;
    table.writeTo(v);
    // Campo1 to Campo5 of the criteria row fill the header fields in this order.
    v.set(QStringLiteral("condominio"), textOf(criterios, 1));
    v.set(QStringLiteral("exercicio"), textOf(criterios, 2));
    v.set(QStringLiteral("prestacoesOrcamento"), textOf(criterios, 3));
    v.set(QStringLiteral("prestacoesFR"), textOf(criterios, 4));
    v.set(QStringLiteral("prestacoesSeguro"), textOf(criterios, 5));
    v.set(QStringLiteral("temTotal"), total);
    return v;
}

report::Values oneOffSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1,
                                      const std::array<QString, 3>& titulos, bool agruparZonas)
{
    report::Tabulation table({QStringLiteral("valor1"), QStringLiteral("valor2"), QStringLiteral("valor3")});
    for (const db::Row& r : tabela1) {
        report::Values texts;
        const QString zona = textOf(r, 1);
        texts.set(QStringLiteral("zona"), zona);
        texts.set(QStringLiteral("fraccao"), textOf(r, 2));
        // Campo3 is shown as typed; Campo4 to Campo6 are the three tabulated values.
        texts.set(QStringLiteral("peso"), amountOf(r, 3).asTyped());
        report::Values header;
        header.set(QStringLiteral("zona"), zona);
        // Rows come in zone order: a group is a run of rows of one zone.
        table.add(texts, {amountOf(r, 4), amountOf(r, 5), amountOf(r, 6)}, agruparZonas ? zona : QString(), header);
    }
    report::Values v;
    table.writeTo(v);
    v.set(QStringLiteral("agruparZonas"), agruparZonas);
    v.set(QStringLiteral("condominio"), textOf(criterios, 1));
    v.set(QStringLiteral("valor"), textOf(criterios, 2));
    v.set(QStringLiteral("titulo"), textOf(criterios, 3));
    for (int k = 0; k < 3; ++k)
        v.set(QStringLiteral("titulo%1").arg(k + 1), titulos[std::size_t(k)]);
    // Only the second and third titles get a presence flag.
    v.set(QStringLiteral("temTitulo2"), !titulos[1].isEmpty());
    v.set(QStringLiteral("temTitulo3"), !titulos[2].isEmpty());
    return v;
}

void registerSimulationReports(report::ReportRegistry& registry)
{
    using PeriodicFields = report::OptionFields<PeriodicSimulationReportOptions>;
    registry.add(
        kPeriodicSimulationReport,
        [](db::Database& db, const PeriodicSimulationReportOptions& o, const report::ReportContext& context) {
            const int lang = context.languageOffset;
            SimulationRows rows;
            // Rows given in the options are used as they are, without any of the checks below.
            if (o.rows) {
                rows = *o.rows;
            } else {
                PeriodicSimulationRequest r = o.request;
                r.condominio = condominiumText(db, r.condominio);
                // The period is checked before the simulation runs.
                if (!criteria::exerciseAccepted(r.periodo))
                    throw std::invalid_argument(texto(txt::PeriodoInvalido, lang).toStdString());
                const PeriodicSimulation sim = simularProcessamentoPeriodico(db, r);
                // A nonzero refusal is a text id, thrown in the report's language.
                if (sim.refusal != 0)
                    throw std::invalid_argument(texto(sim.refusal, lang).toStdString());
                rows = rowsOf(periodicSimulationWork(sim));
            }
            report::BuiltReport built;
            built.title = texto(txt::SimulacaoDeProcessamentoPeriodico, lang);
            built.values = periodicSimulationValues(rows.criterios, rows.tabela1, o.total);
            return built;
        },
        PeriodicFields()
            .custom("condominio", [](auto& o, const QString& v) { o.request.condominio = v; })
            .custom("periodo", [](auto& o, const QString& v) { o.request.periodo = v; })
            .custom("orcamento", [](auto& o, const QString& v) { o.request.prestacoesOrcamento = v; })
            .custom("fundoReserva", [](auto& o, const QString& v) { o.request.prestacoesFR = v; })
            .custom("seguro", [](auto& o, const QString& v) { o.request.prestacoesSeguro = v; })
            .field("total", &PeriodicSimulationReportOptions::total));

    using OneOffFields = report::OptionFields<OneOffSimulationReportOptions>;
    registry.add(
        kOneOffSimulationReport,
        [](db::Database& db, const OneOffSimulationReportOptions& o, const report::ReportContext& context) {
            const int lang = context.languageOffset;
            // A copy, because the options are const while the checks below fill in the
            // condominium, totals and title.
            OneOffSimulationPrint print = o.print;
            SimulationRows rows;
            if (o.rows) {
                rows = *o.rows;
            } else {
                print.condominio = condominiumText(db, print.condominio);
                for (QString& total : print.totais) {
                    // An empty total counts as "0", so totals of "12", "" and "" become 12, 0 and
                    // 0 before each is read; one total that fails to read refuses the whole
                    // report.
                    if (total.trimmed().isEmpty())
                        total = QStringLiteral("0");
                    if (!readSimulationTotal(total))
                        throw std::invalid_argument(texto(txt::ValorInvalido, lang).toStdString());
                }
                if (print.tituloRelatorio.isEmpty())
                    print.tituloRelatorio = texto(txt::SimulacaoDeProcessamento, lang);
                // The code is the text before the first hyphen, so "12 - Alfa" gives "12".
                const QString cod = print.condominio.section(QLatin1Char('-'), 0, 0).trimmed();
                // A zone is checked only when one is given.
                if (!o.zona.trimmed().isEmpty() && !simulationZone(db, cod, o.zona))
                    throw std::invalid_argument(texto(txt::RegistoInexistente, lang).toStdString());
                OneOffSimulation sim;
                // load must come before repartir, which spreads the three totals over the data
                // load read, on the same base.
                sim.load(db, cod, o.zona, o.base);
                sim.repartir(print.totais, o.base);
                rows = rowsOf(oneOffSimulationWork(sim, print));
            }
            report::BuiltReport built;
            built.title = print.tituloRelatorio.trimmed();
            built.values =
                oneOffSimulationValues(rows.criterios, rows.tabela1, simulationTitles(print, lang), print.agruparZonas);
            return built;
        },
        OneOffFields()
            .custom("condominio", [](auto& o, const QString& v) { o.print.condominio = v; })
            .field("zona", &OneOffSimulationReportOptions::zona)
            .choice("base", &OneOffSimulationReportOptions::base,
                    {{"0", SimulationBase::Proporcional},
                     {"1", SimulationBase::Equitativa},
                     {"2", SimulationBase::PermAux1},
                     {"3", SimulationBase::PermAux2}})
            .custom("valores",
                    [](auto& o, const QString& v) {
                        const QStringList items = v.split(QLatin1Char(','));
                        // More than three items are refused. Fewer leave the rest empty, because
                        // value(k) past the end gives an empty string, so "100" sets "100", "" and
                        // "".
                        if (items.size() > 3)
                            OneOffFields::refuse(QStringLiteral("valores"), v);
                        for (int k = 0; k < 3; ++k)
                            o.print.totais[std::size_t(k)] = items.value(k).trimmed();
                    })
            .custom("titulos",
                    [](auto& o, const QString& v) {
                        const QStringList items = v.split(QLatin1Char(','));
                        if (items.size() > 3)
                            OneOffFields::refuse(QStringLiteral("titulos"), v);
                        for (int k = 0; k < 3; ++k)
                            o.print.titulos[std::size_t(k)] = items.value(k).trimmed();
                    })
            .custom("titulo", [](auto& o, const QString& v) { o.print.tituloRelatorio = v; })
            .custom("agruparZonas", [](auto& o, const QString& v) {
                // The field name is passed so a text that does not parse as a bool is refused
                // under "agruparZonas".
                o.print.agruparZonas = OneOffFields::parse<bool>(QStringLiteral("agruparZonas"), v);
            }));
}

} // namespace lumiro::processing
