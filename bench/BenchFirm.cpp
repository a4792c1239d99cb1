#include "BenchFirm.h"

#include "generator/LargeDatabase.h"

#include "core/db/DatabaseOpener.h"
#include "core/db/DbError.h"
#include "generator/FirmChecks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace lumiro::bench {

namespace {

db::ServerAddress testServer(const QString& database)
{
    return {qEnvironmentVariable("LUMIRO_TEST_PG_HOST"), qEnvironmentVariableIntValue("LUMIRO_TEST_PG_PORT"), database,
            qEnvironmentVariable("LUMIRO_TEST_PG_USER"), qEnvironmentVariable("LUMIRO_TEST_PG_PASSWORD")};
}

} // namespace

BenchDatabase::BenchDatabase(db::Backend backend, const Config& config)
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
        GeneratorOptions options;
        options.seed = config.seed;
        options.scale = config.scale;
        options.longAccounts = config.longAccounts;
        const auto c = generateLargeDatabase(*db, options);
        std::printf("[%s] generated %lld documents (scale %g, seed %llu) in %.1f s\n", engine,
                    static_cast<long long>(c.documents()), config.scale, static_cast<unsigned long long>(config.seed),
                    double(t.elapsed()) / 1000.0);
    }
    // The first start after generation repairs what it can.
    QElapsedTimer t;
    t.start();
    auto db = db::openDatabases(settings_);
    const FirmChecks found;
    const std::vector<startup::CheckFailure> failures = found.checks.run(*db);
    std::printf("[%s] first start-up checks: %.0f ms; %zu documents and %zu expense documents listed, "
                "%lld receipts repaired, %lld payers cleaned, %zu checks failed\n",
                engine, double(t.nsecsElapsed()) / 1e6, found.documents->all().size(), found.expenseDocuments->size(),
                static_cast<long long>(found.documents->repairedReceipts), static_cast<long long>(*found.payersCleaned),
                failures.size());
    for (const auto& f : failures)
        std::printf("  check failed: %s: %s\n", qPrintable(f.check), qPrintable(f.message));
    std::fflush(stdout);
    if (!failures.empty())
        throw std::runtime_error("a start-up check failed");
    open_ = std::move(db);
}

BenchDatabase::~BenchDatabase()
{
    open_.reset();
    if (dropOnExit_.isEmpty())
        return;
    try {
        admin()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropOnExit_));
    } catch (...) {
    }
}

std::unique_ptr<db::PostgresDatabase> BenchDatabase::admin()
{
    return db::PostgresDatabase::connect(testServer(QStringLiteral("postgres")));
}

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
        else if (arg.startsWith(QLatin1String("--long-accounts="))) {
            config.longAccounts.clear();
            for (const QString& n : value("--long-accounts=").split(QLatin1Char(','), Qt::SkipEmptyParts))
                config.longAccounts.push_back(std::max(1, n.toInt()));
        }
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

int runBenchmarks(int& argc, char** argv, Config& config, const std::function<void(db::Backend)>& prepare,
                  const std::function<void()>& registerAll, const std::function<void()>& release)
{
    if (!readConfig(argc, argv, config))
        return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    int status = 0;
    try {
        for (const db::Backend backend : {db::Backend::Sqlite, db::Backend::Postgres}) {
            if (backend == db::Backend::Sqlite ? config.sqlite : config.postgres)
                prepare(backend);
        }
        if (registerAll)
            registerAll();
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
    release();
    benchmark::Shutdown();
    return status;
}

void FirmSession::open(db::Backend backend, const Config& config)
{
    data = std::make_unique<BenchDatabase>(backend, config);
    session.install = data->settings();
    session.database = db::openDatabases(session.install);
    session.userCode = QStringLiteral("1");
}

double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void windowsOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s%s\n", type == QtDebugMsg ? "" : "Qt: ", qPrintable(message));
    });
}

} // namespace lumiro::bench
