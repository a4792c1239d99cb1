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
    return QStringLiteral("Campo%1").arg(n);
}

// A work row's text (a number written as a number reads as its digits).
QString textOf(const db::Row& row, int n)
{
    const QString name = campo(n);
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
    if (given.contains(QLatin1Char('-')))
        return given;
    const QString item = condominiumItem(db, given);
    return item.isEmpty() ? given : item;
}

QString argument(const QVariantMap& a, const char* name)
{
    return a.value(QString::fromLatin1(name)).toString();
}

} // namespace

db::Row asRow(const WorkRow& row)
{
    auto names = std::make_shared<std::vector<QString>>();
    std::vector<db::Value> values;
    for (const auto& [name, value] : row) {
        names->push_back(name);
        values.push_back(value);
    }
    return db::Row(std::move(names), std::move(values));
}

report::Values periodicSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1, bool total,
                                        int lang)
{
    const QStringList amounts{QStringLiteral("orcamento"),          QStringLiteral("fundoReserva"),
                              QStringLiteral("seguro"),             QStringLiteral("total"),
                              QStringLiteral("orcamentoPrestacao"), QStringLiteral("fundoReservaPrestacao"),
                              QStringLiteral("seguroPrestacao"),    QStringLiteral("totalPrestacao")};
    report::Tabulation table(amounts);
    for (const db::Row& r : tabela1) {
        report::Values texts;
        texts.set(QStringLiteral("zona"), textOf(r, 1));
        texts.set(QStringLiteral("fraccao"), textOf(r, 2));
        texts.set(QStringLiteral("permilagem"), amountOf(r, 10).asTyped());
        const Money instalments = amountOf(r, 7) + amountOf(r, 8) + amountOf(r, 9);
        table.add(texts, {amountOf(r, 3), amountOf(r, 4), amountOf(r, 5), amountOf(r, 6), amountOf(r, 7), amountOf(r, 8),
                          amountOf(r, 9), instalments});
    }
    report::Values v;
    table.writeTo(v);
    v.set(QStringLiteral("condominio"), textOf(criterios, 1));
    v.set(QStringLiteral("exercicio"), textOf(criterios, 2));
    v.set(QStringLiteral("prestacoesOrcamento"), textOf(criterios, 3));
    v.set(QStringLiteral("prestacoesFR"), textOf(criterios, 4));
    v.set(QStringLiteral("prestacoesSeguro"), textOf(criterios, 5));
    v.set(QStringLiteral("temTotal"), total);
    const auto t = [lang](int id) { return texto(id, lang); };
    v.set(QStringLiteral("titCondominio"), t(txt::Condominio));
    v.set(QStringLiteral("titExercicio"), t(txt::Exercicio));
    v.set(QStringLiteral("titPrestacoes"), t(txt::NDePrestacoes));
    v.set(QStringLiteral("titZona"), t(txt::Zona));
    v.set(QStringLiteral("titFraccao"), t(txt::Fraccao));
    v.set(QStringLiteral("titPermilagem"), t(txt::Permilagem));
    v.set(QStringLiteral("titValoresTotais"), t(txt::ValoresTotais));
    v.set(QStringLiteral("titCadaPrestacao"), t(txt::CadaPrestacao));
    v.set(QStringLiteral("titOrcamento"), t(txt::Orcamento));
    v.set(QStringLiteral("titFundoReserva"), t(txt::FR_11033));
    v.set(QStringLiteral("titFReserva"), t(txt::FReserva_10986));
    v.set(QStringLiteral("titSeguro"), t(txt::Seguro));
    v.set(QStringLiteral("titTotal"), t(txt::Total));
    return v;
}

report::Values oneOffSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1,
                                      const std::array<QString, 3>& titulos, bool agruparZonas, int lang)
{
    report::Tabulation table({QStringLiteral("valor1"), QStringLiteral("valor2"), QStringLiteral("valor3")});
    for (const db::Row& r : tabela1) {
        report::Values texts;
        const QString zona = textOf(r, 1);
        texts.set(QStringLiteral("zona"), zona);
        texts.set(QStringLiteral("fraccao"), textOf(r, 2));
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
    v.set(QStringLiteral("temTitulo2"), !titulos[1].isEmpty());
    v.set(QStringLiteral("temTitulo3"), !titulos[2].isEmpty());
    const auto t = [lang](int id) { return texto(id, lang); };
    v.set(QStringLiteral("titCondominio"), t(txt::Condominio));
    v.set(QStringLiteral("titValor"), t(txt::Valor));
    v.set(QStringLiteral("titZona"), t(txt::Zona));
    v.set(QStringLiteral("titFraccao"), t(txt::Fraccao));
    v.set(QStringLiteral("titPermilagem"), t(txt::Permilagem));
    v.set(QStringLiteral("titTotal"), t(txt::Total));
    return v;
}

void registerSimulationReports(report::ReportRegistry& registry)
{
    registry.add(kPeriodicSimulationReport, [](db::Database& db, const report::ReportRequest& request) {
        const QVariantMap& a = request.arguments;
        PeriodicSimulationRequest r;
        r.condominio = condominiumText(db, argument(a, "condominio"));
        r.periodo = argument(a, "periodo");
        r.prestacoesOrcamento = argument(a, "orcamento");
        r.prestacoesFR = argument(a, "fundoReserva");
        r.prestacoesSeguro = argument(a, "seguro");
        if (!criteria::exerciseAccepted(r.periodo))
            throw std::invalid_argument(texto(txt::PeriodoInvalido, request.languageOffset).toStdString());
        const PeriodicSimulation sim = simularProcessamentoPeriodico(db, r);
        if (sim.refusal != 0)
            throw std::invalid_argument(texto(sim.refusal, request.languageOffset).toStdString());
        const SimulationWork work = periodicSimulationWork(sim);
        std::vector<db::Row> rows;
        for (const WorkRow& row : work.tabela1)
            rows.push_back(asRow(row));
        report::BuiltReport built;
        built.title = texto(txt::SimulacaoDeProcessamentoPeriodico, request.languageOffset);
        built.values = periodicSimulationValues(asRow(work.criterios), rows, a.value(QStringLiteral("total"), true).toBool(),
                                                request.languageOffset);
        return built;
    });
    registry.add(kOneOffSimulationReport, [](db::Database& db, const report::ReportRequest& request) {
        const QVariantMap& a = request.arguments;
        const int lang = request.languageOffset;
        OneOffSimulationPrint print;
        print.condominio = condominiumText(db, argument(a, "condominio"));
        const QStringList valores = a.value(QStringLiteral("valores")).toStringList();
        const QStringList titulos = a.value(QStringLiteral("titulos")).toStringList();
        for (int k = 0; k < 3; ++k) {
            print.totais[std::size_t(k)] = k < valores.size() ? valores[k] : QStringLiteral("0");
            print.titulos[std::size_t(k)] = k < titulos.size() ? titulos[k] : QString();
            if (!readSimulationTotal(print.totais[std::size_t(k)]))
                throw std::invalid_argument(texto(txt::ValorInvalido, lang).toStdString());
        }
        print.tituloRelatorio = a.value(QStringLiteral("titulo"), texto(txt::SimulacaoDeProcessamento, lang)).toString();
        print.agruparZonas = a.value(QStringLiteral("agruparZonas")).toBool();
        const int baseIndex = a.value(QStringLiteral("base")).toInt();
        const SimulationBase base = baseIndex >= 0 && baseIndex <= 3 ? SimulationBase(baseIndex) : SimulationBase::Proporcional;
        const QString cod = print.condominio.section(QLatin1Char('-'), 0, 0).trimmed();
        const QString zona = argument(a, "zona");
        if (!zona.trimmed().isEmpty() && !simulationZone(db, cod, zona))
            throw std::invalid_argument(texto(txt::RegistoInexistente, lang).toStdString());
        OneOffSimulation sim;
        sim.load(db, cod, zona, base);
        sim.repartir(print.totais, base);
        const SimulationWork work = oneOffSimulationWork(sim, print);
        std::vector<db::Row> rows;
        for (const WorkRow& row : work.tabela1)
            rows.push_back(asRow(row));
        report::BuiltReport built;
        built.title = print.tituloRelatorio.trimmed();
        built.values = oneOffSimulationValues(asRow(work.criterios), rows, simulationTitles(print, lang), print.agruparZonas,
                                              lang);
        return built;
    });
}

} // namespace lumiro::processing
