/*
 * Prepares the firm database each benchmark runs on, on the embedded engine or a server, and
 * drives the run. readConfig strips the program's own options from argv and leaves the rest for
 * the benchmark library. runBenchmarks then either makes or drops the firm and returns, or
 * prepares each chosen engine, registers the benchmarks, runs them and calls the release step.
 * BenchDatabase copies, reuses or generates the firm, runs the start-up checks once and keeps that
 * connection open; on the server, a database it created itself is dropped when it is destroyed.
 * FirmSession opens a session of its own over such a firm.
 */
#include "BenchFirm.h"

#include "generator/LargeDatabase.h"

#include "core/db/DatabaseOpener.h"
#include "core/db/DbError.h"
#include "generator/FirmChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace lumiro::bench {

namespace {

// The server's host, port, user and password come from the LUMIRO_TEST_PG_* environment variables;
// only the database name is passed in. An unset port reads as 0.
db::ServerAddress testServer(const QString& database)
{
    return {qEnvironmentVariable("LUMIRO_TEST_PG_HOST"), qEnvironmentVariableIntValue("LUMIRO_TEST_PG_PORT"), database,
            qEnvironmentVariable("LUMIRO_TEST_PG_USER"), qEnvironmentVariable("LUMIRO_TEST_PG_PASSWORD")};
}

// Database names cannot be bound: those of the options are plain names.
bool plainName(const QString& name)
{
    // Only small ASCII letters, digits and "_" pass, and the empty name fails, so the name can go
    // into CREATE and DROP DATABASE statements as it is: "firm_1" passes, "Firm-1" does not.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

// Copies the files and folders under `from` into `to`.
bool copyFolder(const QString& from, const QString& to)
{
    // The target folder is made first, so an empty source still yields the folder.
    if (!QDir().mkpath(to))
        return false;
    // Hidden entries are included and subfolders are walked. Each file's parent folder is also
    // made, so a file never depends on its folder's entry having been met first.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // QFile::copy does not overwrite an existing file, so copying into a folder that already
        // holds the same files fails.
        const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target)
                                                  : QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(path, target);
        // The first failure stops the walk and leaves whatever was already copied in place.
        if (!copied)
            return false;
    }
    return true;
}

} // namespace

// Readies the firm. On the embedded engine it is a copy of --data-folder, the folder itself, or a
// new one under dir_. On the server it is a new database, a copy made from --server-database as
// template, or that database itself, created when absent. The firm is generated only when missing;
// then the start-up checks run and the connection is kept in open_.
BenchDatabase::BenchDatabase(db::Backend backend, const Config& config)
{
    settings_ = InstallSettings::defaults();
    settings_.backend = backend;
    // Nothing goes to the user's own folders: the data folder (on the
    // server engine, the log's) and the workstation's files are temporary.
    settings_.dataFolder = dir_.filePath(QStringLiteral("data"));
    settings_.workstationFolder = dir_.filePath(QStringLiteral("workstation"));
    bool generate = true;
    if (backend == db::Backend::Sqlite) {
        if (config.copy && !config.dataFolder.isEmpty()) {
            if (!copyFolder(config.dataFolder, settings_.dataFolder))
                throw std::runtime_error("cannot copy the firm of " + config.dataFolder.toStdString());
        } else if (!config.dataFolder.isEmpty()) {
            settings_.dataFolder = config.dataFolder;
        }
        // Whether to generate is decided by the main database file alone: a folder holding it is
        // taken as a made firm.
        generate = !QFile::exists(settings_.mainDatabasePath());
    } else {
        const db::ServerAddress a = testServer(QString());
        settings_.server = {a.host, a.port, config.serverDatabase, a.user};
        settings_.databasePassword = a.password;
        const std::unique_ptr<db::PostgresDatabase> server = admin();
        // Without a name, or with --copy, a throwaway database named after the process id is
        // created and later dropped by the destructor. A copy made from a template already holds
        // the firm, so nothing is generated.
        if (config.serverDatabase.isEmpty() || config.copy) {
            // A name made of digits.
            dropOnExit_ = QStringLiteral("lumiro_bench_%1").arg(QCoreApplication::applicationPid());
            if (config.serverDatabase.isEmpty()) {
                server->exec(QStringLiteral("CREATE DATABASE %1").arg(dropOnExit_));
            } else {
                server->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(dropOnExit_, config.serverDatabase));
                generate = false;
            }
            settings_.server.database = dropOnExit_;
        } else {
            // With a name and no --copy, the named database is used as it stands when pg_database
            // lists it; otherwise it is created empty and generated.
            generate = server->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                                      {config.serverDatabase})
                           .toInt()
                       == 0;
            if (generate)
                server->exec(QStringLiteral("CREATE DATABASE %1").arg(config.serverDatabase));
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
    // The checks run on the connection that is then kept. Every failure is printed before the
    // throw, so no benchmark runs on a firm that failed a check.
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

// The kept connection is closed before the drop, and a failed drop is swallowed. Only a database
// this object created is dropped; a named one used without --copy stays.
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

// Removes the named firm: the whole data folder, or the named server database, forcing off its
// connections. Nothing is removed when no name was given.
void BenchDatabase::drop(db::Backend backend, const Config& config)
{
    if (backend == db::Backend::Sqlite) {
        if (!config.dataFolder.isEmpty() && !QDir(config.dataFolder).removeRecursively())
            throw std::runtime_error("cannot remove " + config.dataFolder.toStdString());
    } else if (!config.serverDatabase.isEmpty()) {
        admin()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(config.serverDatabase));
    }
}

// Connects to the server's postgres database, since a database cannot be created or dropped over a
// connection to itself.
std::unique_ptr<db::PostgresDatabase> BenchDatabase::admin()
{
    return db::PostgresDatabase::connect(testServer(QStringLiteral("postgres")));
}

bool readConfig(int& argc, char** argv, Config& config)
{
    // The server engine is on by default when LUMIRO_TEST_PG_HOST is set, and the scale may come
    // from LUMIRO_BENCH_SCALE; the options read below override both.
    config.postgres = !qEnvironmentVariableIsEmpty("LUMIRO_TEST_PG_HOST");
    if (!qEnvironmentVariableIsEmpty("LUMIRO_BENCH_SCALE"))
        config.scale = qEnvironmentVariable("LUMIRO_BENCH_SCALE").toDouble();
    // Options read here are removed from argv by moving the others down from argv[1]. argv[0]
    // stays and argc becomes the count kept, so the benchmark library sees only its own flags.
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
        else if (arg == QLatin1String("--copy"))
            config.copy = true;
        else if (arg == QLatin1String("--make-firm"))
            config.firm = Config::Firm::Make;
        else if (arg == QLatin1String("--drop-firm"))
            config.firm = Config::Firm::Drop;
        else if (arg.startsWith(QLatin1String("--long-accounts="))) {
            config.longAccounts.clear();
            // Each comma-separated length is raised to at least 1: "--long-accounts=3,,0" gives
            // {3, 1}.
            for (const QString& n : value("--long-accounts=").split(QLatin1Char(','), Qt::SkipEmptyParts))
                config.longAccounts.push_back(std::max(1, n.toInt()));
        }
        else if (arg.startsWith(QLatin1String("--engine="))) {
            const QString e = value("--engine=");
            // Any other value turns both engines off.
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
    if (!config.serverDatabase.isEmpty() && !plainName(config.serverDatabase)) {
        std::fprintf(stderr, "--server-database takes a name of small letters, digits and \"_\"\n");
        return false;
    }
    // Each chosen engine must be named, the folder for sqlite and the database for the server; an
    // engine not chosen needs no name.
    const bool named = (!config.sqlite || !config.dataFolder.isEmpty()) && (!config.postgres || !config.serverDatabase.isEmpty());
    if ((config.copy || config.firm != Config::Firm::Benchmark) && !named) {
        std::fprintf(stderr, "--copy, --make-firm and --drop-firm need the firm: --data-folder, and --server-database "
                             "when a server is configured\n");
        return false;
    }
    return true;
}

namespace {

// Runs `body`; 0, or 1 after a message on standard error when it failed.
int reporting(const std::function<void()>& body)
{
    try {
        body();
        return 0;
    } catch (const db::OpenError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %d: %s\n", e.legacyNumber(), qPrintable(e.engineMessage()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

} // namespace

int runBenchmarks(int& argc, char** argv, Config& config, const std::function<void(db::Backend)>& prepare,
                  const std::function<void()>& registerAll, const std::function<void()>& release)
{
    if (!readConfig(argc, argv, config))
        return 2;
    // The engines run in a fixed order, sqlite first.
    auto eachEngine = [&config](const std::function<void(db::Backend)>& body) {
        for (const db::Backend backend : {db::Backend::Sqlite, db::Backend::Postgres}) {
            if (backend == db::Backend::Sqlite ? config.sqlite : config.postgres)
                body(backend);
        }
    };
    // Making or dropping the firm bypasses the benchmark library entirely. --make-firm drops the
    // named firm before building it, so it is made anew.
    if (config.firm != Config::Firm::Benchmark) {
        return reporting([&] {
            eachEngine([&config](db::Backend backend) {
                BenchDatabase::drop(backend, config);
                if (config.firm == Config::Firm::Make)
                    BenchDatabase made(backend, config);
            });
        });
    }
    // Initialize consumes the benchmark library's flags; any argument still left is reported and
    // ends the run with status 2.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // A failure while preparing or running gives status 1. The release step runs either way,
    // before Shutdown.
    const int status = reporting([&] {
        eachEngine(prepare);
        if (registerAll)
            registerAll();
        benchmark::RunSpecifiedBenchmarks();
    });
    release();
    benchmark::Shutdown();
    return status;
}

// The session opens its own connection beside the one the BenchDatabase keeps, and acts as user
// code "1".
void FirmSession::open(db::Backend backend, const Config& config)
{
    data = std::make_unique<BenchDatabase>(backend, config);
    session.install = data->settings();
    session.database = db::openDatabases(session.install);
    session.userCode = QStringLiteral("1");
}

double threadMilliseconds()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time, so time spent
    // blocked on a server or the disk is left out.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void windowsOffscreen()
{
    // The offscreen platform is chosen unless one is set already. Messages starting "This plugin
    // does not support" are dropped, debug messages are printed bare, and the others are prefixed
    // "Qt: ".
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s%s\n", type == QtDebugMsg ? "" : "Qt: ", qPrintable(message));
    });
}

} // namespace lumiro::bench
