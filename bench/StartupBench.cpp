// Benchmarks of the start-up sequence on the large database of a management
// firm: opening the databases, the start-up checks (each and all) and the
// login's data.
//
//   lumiro_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// Without --data-folder the SQLite database is generated into a temporary
// folder; with it, a database already there (made by lumiro_generate) is used
// as it is. The PostgreSQL variants run when a test server is configured
// (LUMIRO_TEST_PG_HOST and friends); --server-database names a database
// generated beforehand, otherwise a new one is generated and dropped at exit.
#include "BenchFirm.h"

#include "core/InstallSettings.h"
#include "core/SetupRow.h"
#include "core/db/DatabaseOpener.h"
#include "entities/PayerBankNumbers.h"
#include "generator/FirmChecks.h"
#include "occurrences/OccurrenceRights.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

using bench::BenchDatabase;
using bench::Config;

std::map<db::Backend, std::unique_ptr<BenchDatabase>> databases;

// The checks of an opening.
const startup::StartupChecks& startupChecks()
{
    static const bench::FirmChecks firm;
    return firm.checks;
}

// What the login window reads before it shows the user list.
void readLoginData(db::Database& db)
{
    const auto users = db.query(QStringLiteral("SELECT CodUtilizador, Nome, NivelUtilizador, Lingua FROM TUtilizador "
                                               "WHERE Ativo = 1 ORDER BY Nome"));
    const SetupRow setup = SetupRow::read(db);
    benchmark::DoNotOptimize(users.size());
    benchmark::DoNotOptimize(setup.appVer());
}

template <typename Body>
void registerBenchmark(const std::string& name, db::Backend backend, Body body)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    benchmark::RegisterBenchmark((name + "/" + engine).c_str(), [backend, body](benchmark::State& state) {
        // A failure ends the program (and so the test that runs it).
        BenchDatabase& d = *databases.at(backend);
        for (auto _ : state)
            body(d);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void registerAll(db::Backend backend)
{
    // The whole sequence of an opening: databases, checks, login data.
    registerBenchmark("startup_sequence", backend, [](BenchDatabase& d) {
        auto db = db::openDatabases(d.settings());
        benchmark::DoNotOptimize(startupChecks().run(*db));
        readLoginData(*db);
    });
    registerBenchmark("open_databases", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(db::openDatabases(d.settings()));
    });
    registerBenchmark("startup_checks", backend,
                      [](BenchDatabase& d) { benchmark::DoNotOptimize(startupChecks().run(d.connection())); });
    registerBenchmark("check_occurrence_rights", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(occurrences::grantOccurrenceRights(d.connection()));
    });
    registerBenchmark("check_notices", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(receivables::noticesWithoutOwner(d.connection()));
    });
    registerBenchmark("check_receipts", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(receivables::receiptsWithoutPayer(d.connection()));
    });
    registerBenchmark("check_credits", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(receivables::creditsWithoutPayer(d.connection()));
    });
    registerBenchmark("check_expenses", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(expenses::expenseDocuments(d.connection()));
    });
    registerBenchmark("check_payer_bank_numbers", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(entities::cleanPayerBankNumbers(d.connection()));
    });
    registerBenchmark("login_data", backend, [](BenchDatabase& d) { readLoginData(d.connection()); });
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
