// Benchmark of the consistency check on the generated firm: the seven checks
// a run performs by default (notices, receipts, credits, expenses, budgets,
// budget headings, charge runs), beside raw scans of the same tables (a
// SELECT of the columns the checks read, every row read) in the same run and
// database; and the values check of every condominium, beside one query of
// every notice with the sum of its receipt lines.
//
//   lumiro_consistency_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                            [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// Options as lumiro_startup_bench. The first run (before timing) repairs the
// dates the generator planted (and the first values check the debits it
// resets); each iteration then runs the checks as an administrator and the
// raw scans. Counters of both: checks_ms, raw_ms, checks_to_raw, findings.
#include "BenchFirm.h"

#include "maintenance/ConsistencyCheck.h"
#include "core/Rights.h"
#include "core/Session.h"

#include "core/db/DatabaseOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

using bench::BenchDatabase;
using bench::Config;

std::map<db::Backend, std::unique_ptr<BenchDatabase>> databases;

// The seven checks a run performs by default.
const std::vector<maintenance::Check> kChecks = {
    maintenance::Check::Avisos,     maintenance::Check::Recibos,  maintenance::Check::Creditos,      maintenance::Check::Despesas,
    maintenance::Check::Orcamentos, maintenance::Check::Rubricas, maintenance::Check::Processamentos};

// The columns the checks read, table by table.
const char* const kRawScans[] = {
    "SELECT CodAviso, NAviso, CodCondominio, CodFraccao, CodPagador, TipoProc, CodProc, Valor, Debito, DtEmissao, "
    "DtVencimento FROM TAviso",
    "SELECT CodRecibo, NRecibo, CodCondominio, CodPagador, TipoDoc, Data FROM TRecibo",
    "SELECT CodRecibo, TipoDoc, CodDoc FROM TLinhasRecibo",
    "SELECT CodCredito, NCredito, CodCondominio, CodFraccao, CodPagador, Credito, Valor, TipoDoc, Data FROM TCredito",
    "SELECT CodDespesa, NDespesa, NReceita, E, CodCondominio, Exercicio, CodProc, CodRubrica, CodFornecedor, TipoProc, "
    "DtDesp, DtPag FROM TDespesa",
    "SELECT CodDespesa, CodZona FROM TLinhasDespesa",
    "SELECT CodOrcamento, CodCondominio, Periodo, DtInicio, DtFim FROM TOrcamento",
    "SELECT CodOrcamento, CodZona, CodRubrica, CodFraccao, Valor FROM TOrcFraccao",
    "SELECT CodOrcamento, CodZona, CodFraccao, Valor FROM TOrcFraccaoFR",
    "SELECT CodOrcamento, CodRubrica, Valor FROM TOrcRubrica",
    "SELECT CodProcessamento, CodCondominio, Data, DataVenc FROM TProcessamento",
};

// The user the runs repair as.
Session& administrator()
{
    static Session s = [] {
        Session a;
        a.userLevel = rights::kAdministratorLevel;
        return a;
    }();
    return s;
}

maintenance::ConsistencyResult check(db::Database& db)
{
    maintenance::ConsistencyRequest r;
    r.checks = kChecks;
    r.hoje = QDate::currentDate();
    r.repairer = &administrator();
    return maintenance::runConsistencyCheck(db, r);
}

// The values check of every condominium.
maintenance::ConsistencyResult checkValues(db::Database& db)
{
    maintenance::ConsistencyRequest r;
    r.checks = {maintenance::Check::Valores};
    for (const BatchCondominium& c : maintenance::everyCondominium(db))
        r.valores << c.codigo;
    r.hoje = QDate::currentDate();
    r.repairer = &administrator();
    return maintenance::runConsistencyCheck(db, r);
}

// The same notices with the sums of their lines, in one query.
std::int64_t rawValues(db::Database& db)
{
    std::int64_t rows = 0;
    db.forEach(QStringLiteral("SELECT TAviso.CodAviso, TAviso.NAviso, TAviso.CodCondominio, TAviso.Valor, TAviso.Debito, "
                              "Pagos.Soma FROM TAviso LEFT JOIN (SELECT CodDoc, SUM(Valor) AS Soma FROM TLinhasRecibo "
                              "WHERE TipoDoc = 'A' GROUP BY CodDoc) AS Pagos ON Pagos.CodDoc = TAviso.CodAviso"),
               {}, [&rows](const db::Row& r) {
                   rows += r.size() > 0;
                   return true;
               });
    return rows;
}

std::int64_t rawScans(db::Database& db)
{
    std::int64_t rows = 0;
    for (const char* sql : kRawScans)
        db.forEach(QString::fromLatin1(sql), {}, [&rows](const db::Row& r) {
            rows += r.size() > 0;
            return true;
        });
    return rows;
}

// Each step of the checks timed once, the slowest first: where the time of
// a run goes.
void profileSteps(db::Database& db, const std::string& engine)
{
    maintenance::DocumentRun run;
    run.limite = maintenance::futureLimit(QDate::currentDate(), 12);
    run.meses = QStringLiteral("12");
    std::vector<std::pair<double, QString>> times;
    for (const maintenance::DocumentStep& step : maintenance::documentSteps()) {
        maintenance::ProblemList problems;
        maintenance::RepairCounts counts;
        QElapsedTimer t;
        t.start();
        maintenance::runStep(db, step, run, problems, counts);
        times.emplace_back(double(t.nsecsElapsed()) / 1e6,
                           QStringLiteral("%1 %2 %3").arg(QLatin1Char(step.tipo)).arg(step.step).arg(step.coluna));
    }
    std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    double total = 0;
    for (const auto& [ms, name] : times)
        total += ms;
    std::printf("[%s] steps: %.1f ms in all; slowest:", engine.c_str(), total);
    for (std::size_t i = 0; i < std::min<std::size_t>(times.size(), 8); ++i)
        std::printf(" %s %.1f ms;", qPrintable(times[i].second), times[i].first);
    std::printf("\n");
}

// A benchmark of `run` beside `raw` in the same iteration. Counters:
// checks_ms, raw_ms, checks_to_raw, findings.
void registerRatio(const std::string& name, db::Backend backend,
                   maintenance::ConsistencyResult (*run)(db::Database&), std::int64_t (*raw)(db::Database&))
{
    benchmark::RegisterBenchmark(name.c_str(), [backend, run, raw](benchmark::State& state) {
        BenchDatabase& db = *databases.at(backend);
        double checksMs = 0;
        double rawMs = 0;
        std::int64_t findings = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            findings = run(db.connection()).problems.findings();
            checksMs += double(t.nsecsElapsed()) / 1e6;
            t.restart();
            benchmark::DoNotOptimize(raw(db.connection()));
            rawMs += double(t.nsecsElapsed()) / 1e6;
        }
        const double n = double(state.iterations());
        state.counters["checks_ms"] = checksMs / n;
        state.counters["raw_ms"] = rawMs / n;
        state.counters["checks_to_raw"] = rawMs > 0 ? checksMs / rawMs : 0;
        state.counters["findings"] = double(findings);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    BenchDatabase& d = *databases.at(backend);
    const maintenance::ConsistencyResult first = check(d.connection());
    std::printf("[%s] first run: %lld findings, %lld rows repaired\n", engine.c_str(),
                static_cast<long long>(first.problems.findings()), static_cast<long long>(first.repairs.total()));
    profileSteps(d.connection(), engine);
    std::fflush(stdout);
    registerRatio("consistency_default_checks/" + engine, backend, check, rawScans);

    const maintenance::ConsistencyResult values = checkValues(d.connection());
    std::printf("[%s] first values check: %lld findings, %lld debits reset\n", engine.c_str(),
                static_cast<long long>(values.problems.findings()), static_cast<long long>(values.repairs.total()));
    std::fflush(stdout);
    registerRatio("consistency_values/" + engine, backend, checkValues, rawValues);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Config config;
    return bench::runBenchmarks(
        argc, argv, config,
        [&config](db::Backend backend) {
            databases[backend] = std::make_unique<BenchDatabase>(backend, config);
            registerAll(backend);
        },
        {}, [] { databases.clear(); });
}
