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
#include "generator/LargeDatabase.h"

#include "core/InstallSettings.h"
#include "core/SetupRow.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/PostgresDatabase.h"
#include "core/startup/StartupChecks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

using namespace lumiro;
using startup::StartupChecks;

namespace {

struct Config {
    double scale = 0.01;
    std::uint64_t seed = 1;
    bool sqlite = true;
    bool postgres = false;
    QString dataFolder;
    QString serverDatabase;
};

db::ServerAddress testServer(const QString& database)
{
    return {qEnvironmentVariable("LUMIRO_TEST_PG_HOST"), qEnvironmentVariableIntValue("LUMIRO_TEST_PG_PORT"), database,
            qEnvironmentVariable("LUMIRO_TEST_PG_USER"), qEnvironmentVariable("LUMIRO_TEST_PG_PASSWORD")};
}

// One benchmark database: its settings, and what to remove at exit.
class BenchDatabase {
public:
    BenchDatabase(db::Backend backend, const Config& config)
    {
        settings_ = InstallSettings::defaults();
        settings_.backend = backend;
        bool generate = true;
        if (backend == db::Backend::Sqlite) {
            settings_.dataFolder = config.dataFolder.isEmpty() ? dir_.path() : config.dataFolder;
            generate = !QFile::exists(settings_.mainDatabasePath());
        } else {
            const db::ServerAddress a = testServer(QString());
            settings_.server = {a.host, a.port, config.serverDatabase, a.user};
            settings_.databasePassword = a.password;
            if (config.serverDatabase.isEmpty()) {
                // Database names cannot be bound; this one is made of digits.
                dropOnExit_ = QStringLiteral("lumiro_bench_%1").arg(QCoreApplication::applicationPid());
                admin()->exec(QStringLiteral("CREATE DATABASE %1").arg(dropOnExit_));
                settings_.server.database = dropOnExit_;
            } else {
                generate = false;
            }
        }
        const char* engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
        if (generate) {
            QElapsedTimer t;
            t.start();
            auto db = db::openDatabases(settings_);
            bench::GeneratorOptions options;
            options.seed = config.seed;
            options.scale = config.scale;
            const auto c = bench::generateLargeDatabase(*db, options);
            std::printf("[%s] generated %lld documents (scale %g, seed %llu) in %.1f s\n", engine,
                        static_cast<long long>(c.documents()), config.scale,
                        static_cast<unsigned long long>(config.seed), double(t.elapsed()) / 1000.0);
        }
        // The first start after generation repairs what it can.
        QElapsedTimer t;
        t.start();
        auto db = db::openDatabases(settings_);
        const startup::ProblemDocuments found = StartupChecks::run(*db);
        std::printf("[%s] first start-up checks: %.0f ms; %zu documents and %zu expense documents listed, "
                    "%lld receipts repaired, %lld payers cleaned, %zu checks failed\n",
                    engine, double(t.nsecsElapsed()) / 1e6, found.documents.size(), found.expenses.size(),
                    static_cast<long long>(found.repairedReceipts), static_cast<long long>(found.payersCleaned),
                    found.failures.size());
        for (const auto& f : found.failures)
            std::printf("  check failed: %s: %s\n", qPrintable(startup::checkName(f.check)), qPrintable(f.message));
        std::fflush(stdout);
        if (!found.failures.empty())
            throw std::runtime_error("a start-up check failed");
        open_ = std::move(db);
    }

    ~BenchDatabase()
    {
        if (dropOnExit_.isEmpty())
            return;
        try {
            admin()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropOnExit_));
        } catch (...) {
        }
    }

    const InstallSettings& settings() const { return settings_; }
    // The connection kept open, as the program keeps it.
    db::Database& connection() { return *open_; }

private:
    static std::unique_ptr<db::PostgresDatabase> admin()
    {
        return db::PostgresDatabase::connect(testServer(QStringLiteral("postgres")));
    }

    QTemporaryDir dir_;
    InstallSettings settings_;
    QString dropOnExit_;
    std::unique_ptr<db::Database> open_;
};

std::map<db::Backend, std::unique_ptr<BenchDatabase>> databases;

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
        benchmark::DoNotOptimize(StartupChecks::run(*db));
        readLoginData(*db);
    });
    registerBenchmark("open_databases", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(db::openDatabases(d.settings()));
    });
    registerBenchmark("startup_checks", backend,
                      [](BenchDatabase& d) { benchmark::DoNotOptimize(StartupChecks::run(d.connection())); });
    registerBenchmark("check_occurrence_rights", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(StartupChecks::grantOccurrenceRights(d.connection()));
    });
    registerBenchmark("check_notices", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(StartupChecks::noticesWithoutOwner(d.connection()));
    });
    registerBenchmark("check_receipts", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(StartupChecks::receiptsWithoutPayer(d.connection()));
    });
    registerBenchmark("check_credits", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(StartupChecks::creditsWithoutPayer(d.connection()));
    });
    registerBenchmark("check_expenses", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(StartupChecks::expenseDocuments(d.connection()));
    });
    registerBenchmark("check_payer_bank_numbers", backend, [](BenchDatabase& d) {
        benchmark::DoNotOptimize(StartupChecks::cleanPayerBankNumbers(d.connection()));
    });
    registerBenchmark("login_data", backend, [](BenchDatabase& d) { readLoginData(d.connection()); });
}

// Takes this program's own options out of the arguments; the rest are for
// the benchmark library.
bool readConfig(int& argc, char** argv, Config& config)
{
    config.postgres = !qEnvironmentVariableIsEmpty("LUMIRO_TEST_PG_HOST");
    if (!qEnvironmentVariableIsEmpty("LUMIRO_BENCH_SCALE"))
        config.scale = qEnvironmentVariable("LUMIRO_BENCH_SCALE").toDouble();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&arg](const char* name) { return arg.mid(int(std::strlen(name))); };
        if (arg.startsWith(QLatin1String("--scale=")))
            config.scale = value("--scale=").toDouble();
        else if (arg.startsWith(QLatin1String("--seed=")))
            config.seed = value("--seed=").toULongLong();
        else if (arg.startsWith(QLatin1String("--data-folder=")))
            config.dataFolder = value("--data-folder=");
        else if (arg.startsWith(QLatin1String("--server-database=")))
            config.serverDatabase = value("--server-database=");
        else if (arg.startsWith(QLatin1String("--engine="))) {
            const QString e = value("--engine=");
            config.sqlite = e == QLatin1String("sqlite") || e == QLatin1String("both");
            config.postgres = e == QLatin1String("postgres") || e == QLatin1String("both");
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (config.scale <= 0) {
        std::fprintf(stderr, "--scale must be positive\n");
        return false;
    }
    if (config.postgres && qEnvironmentVariableIsEmpty("LUMIRO_TEST_PG_HOST")) {
        std::fprintf(stderr, "the postgres benchmarks need a server: set LUMIRO_TEST_PG_HOST, _PORT, _USER, _PASSWORD\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Config config;
    if (!readConfig(argc, argv, config))
        return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    int status = 0;
    try {
        if (config.sqlite) {
            databases[db::Backend::Sqlite] = std::make_unique<BenchDatabase>(db::Backend::Sqlite, config);
            registerAll(db::Backend::Sqlite);
        }
        if (config.postgres) {
            databases[db::Backend::Postgres] = std::make_unique<BenchDatabase>(db::Backend::Postgres, config);
            registerAll(db::Backend::Postgres);
        }
        benchmark::RunSpecifiedBenchmarks();
    } catch (const db::OpenError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        status = 1;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %d: %s\n", e.legacyNumber(), qPrintable(e.engineMessage()));
        status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    databases.clear();
    benchmark::Shutdown();
    return status;
}
