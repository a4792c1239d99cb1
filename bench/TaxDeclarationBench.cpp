// Benchmark of the yearly tax declaration of revenues on the large database
// of a management firm, every revenue marked for it: the batch of every active condominium for the fiscal
// year with the most marked revenues (the listing's rows and the
// declarations laid out from them), beside raw reads of the same revenues,
// their zone shares and the fractions of those zones in the same run
// (`raw_ms`, and the ratio `to_raw`). The goals: within 1 s and three times
// the raw reads, on both engines. `cpu_to_raw` is the same ratio on the
// processor time of the benchmark's thread (steady when other programs load
// the machine; on the server engine it leaves out the server's own work).
//
//   lumiro_tax_declaration_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                                [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
#include "BenchFirm.h"

#include "listings/TaxDeclaration.h"

#include "core/EstadoCondominio.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    QStringList condominios;   // every active condominium, in code order
    int ano = 0;               // the year with the most marked revenues
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

std::size_t countRows(db::Database& db, const QString& sql, const db::Params& params)
{
    std::size_t n = 0;
    db.forEach(sql, params, [&n](const db::Row& row) {
        benchmark::DoNotOptimize(row.size());
        ++n;
        return true;
    });
    return n;
}

// The year's marked revenues of every active condominium with their zone
// shares, and the fractions of the condominiums, read raw.
std::size_t rawReads(Firm& f)
{
    db::Database& db = f.session.db();
    const db::Params params{estados::code(EstadoCondominio::Activo), true, true, QDate(f.ano, 1, 1),
                            QDate(f.ano, 12, 31)};
    return countRows(db,
                     QStringLiteral("SELECT D.CodDespesa, L.CodZona, L.Valor FROM TDespesa D "
                                    "INNER JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                                    "INNER JOIN TLinhasDespesa L ON L.CodDespesa = D.CodDespesa "
                                    "WHERE K.Estado = ? AND D.E = ? AND D.IRS = ? AND D.DtPag >= ? AND D.DtPag <= ?"),
                     params)
        + countRows(db,
                    QStringLiteral("SELECT F.CodZona, F.CodFraccao, F.Nome, F.Permilagem, F.CodProprietario FROM TFraccao F "
                                   "INNER JOIN TCondominio K ON F.CodCondominio = K.CodCondominio WHERE K.Estado = ?"),
                    {estados::code(EstadoCondominio::Activo)});
}

void registerAll(db::Backend backend)
{
    const std::string name = std::string("tax_declaration_batch/") + (backend == db::Backend::Sqlite ? "sqlite" : "postgres");
    benchmark::RegisterBenchmark(name.c_str(), [backend](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        listings::TaxDeclarationRequest r;
        r.lote = true;
        r.marcados = f.condominios;
        r.ano = QString::number(f.ano);
        r.local = QStringLiteral("Lisboa");
        r.data = QDate(f.ano + 1, 3, 1);
        double total = 0;
        double raw = 0;
        double cpu = 0;
        double rawCpu = 0;
        std::size_t rows = 0;
        std::size_t owners = 0;
        for (auto _ : state) {
            const double c0 = bench::threadMilliseconds();
            QElapsedTimer t;
            t.start();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return listings::listaDeclaracaoIRS(d, r, c);
                });
            const auto& report = std::get<listings::ListingReport>(outcome);
            const report::BuiltReport built =
                listings::builtReport(report, {{}, listings::asRows(report.criterios)}, 0);
            rows = report.criterios.rows.size();
            const auto* grupos = built.values.findList(QStringLiteral("grupos"));
            owners = grupos ? grupos->size() : 0;
            const double ms = milliseconds(t);
            cpu += bench::threadMilliseconds() - c0;
            state.SetIterationTime(ms / 1000);
            total += ms;
            const double c1 = bench::threadMilliseconds();
            QElapsedTimer u;
            u.start();
            benchmark::DoNotOptimize(rawReads(f));
            raw += milliseconds(u);
            rawCpu += bench::threadMilliseconds() - c1;
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(rows);
        state.counters["owners"] = double(owners);
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? total / raw : 0;
        state.counters["cpu_to_raw"] = rawCpu > 0 ? cpu / rawCpu : 0;
        if (rows == 0 || owners == 0)
            state.SkipWithError("the declaration holds no revenue");
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(db))
        f.condominios << c.codigo;
    // The generated firm marks no revenue for the declaration: here every
    // revenue (advertising rents and interest) is declared.
    db.exec(QStringLiteral("UPDATE TDespesa SET IRS = ? WHERE E = ?"), {true, true});
    const std::optional<db::Row> year = db.queryOne(
        QStringLiteral("SELECT %1 AS Ano, COUNT(*) AS N FROM TDespesa WHERE E = ? AND IRS = ? AND DtPag IS NOT NULL "
                       "GROUP BY %1 ORDER BY COUNT(*) DESC, %1 DESC")
                .arg(db.dialect().yearOf(QStringLiteral("DtPag")))
            + db.dialect().limit(1),
        {true, true});
    if (!year)
        throw std::runtime_error("the firm has no revenue marked for the tax declaration");
    f.ano = int(year->integer(u"Ano"));
    std::printf("[%s] %lld condominiums, fiscal year %d\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                static_cast<long long>(f.condominios.size()), f.ano);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
