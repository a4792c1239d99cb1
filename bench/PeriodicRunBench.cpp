// Benchmark of the periodic run on the generated firm: the monthly batch of
// every condominium (one notice per fraction: 200 x 30 = 6,000 at full
// scale), beside raw inserts of the same notice rows through the engine's
// own API, in the same run and database.
//
//   lumiro_processing_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                           [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// Without --data-folder the SQLite firm is generated into a temporary folder
// (--scale=1 is the full firm); with it, a firm made by lumiro_generate is
// used (and its condominiums are all made active). The PostgreSQL variant
// runs when a test server is configured (LUMIRO_TEST_PG_HOST and friends);
// --server-database names a firm generated there beforehand. Each iteration
// bills January of the open exercise, takes the run back, inserts the same
// notice rows raw and takes them back. Counters: run_ms, raw_ms, run_to_raw.
#include "generator/LargeDatabase.h"

#include "processing/PeriodicRun.h"

#include "core/InstallSettings.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/SqliteDatabase.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

using namespace lumiro;

namespace {
// Names that other benchmarks of the folder also define.
namespace FILE_LOCAL {

struct Config {
    double scale = 1.0;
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

const QStringList kNoticeColumns{
    QStringLiteral("NAviso"),   QStringLiteral("CodCondominio"), QStringLiteral("CodFraccao"), QStringLiteral("CodZona"),
    QStringLiteral("CodPagador"), QStringLiteral("CodProc"),     QStringLiteral("TipoProc"),   QStringLiteral("DtEmissao"),
    QStringLiteral("DtVencimento"), QStringLiteral("Mes"),       QStringLiteral("Ano"),        QStringLiteral("Valor"),
    QStringLiteral("Debito"),   QStringLiteral("Descricao"),     QStringLiteral("CriadoPor"),  QStringLiteral("CriadoEm")};

// One firm to bill: its session (the connection kept open, as the program
// keeps it) and what to remove at exit.
class Firm {
public:
    Firm(db::Backend backend, const Config& config)
    {
        session_.install = InstallSettings::defaults();
        InstallSettings& s = session_.install;
        s.backend = backend;
        bool generate = true;
        if (backend == db::Backend::Sqlite) {
            s.dataFolder = config.dataFolder.isEmpty() ? dir_.path() : config.dataFolder;
            s.workstationFolder = dir_.filePath(QStringLiteral("ws"));
            generate = !QFile::exists(s.mainDatabasePath());
        } else {
            const db::ServerAddress a = testServer(QString());
            s.server = {a.host, a.port, config.serverDatabase, a.user};
            s.databasePassword = a.password;
            s.dataFolder = dir_.path();
            s.workstationFolder = dir_.filePath(QStringLiteral("ws"));
            if (config.serverDatabase.isEmpty()) {
                // Database names cannot be bound; this one is made of digits.
                dropOnExit_ = QStringLiteral("lumiro_procbench_%1").arg(QCoreApplication::applicationPid());
                admin()->exec(QStringLiteral("CREATE DATABASE %1").arg(dropOnExit_));
                s.server.database = dropOnExit_;
            } else {
                generate = false;
            }
        }
        session_.database = db::openDatabases(s);
        session_.userCode = QStringLiteral("AM");
        const char* engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
        if (generate) {
            QElapsedTimer t;
            t.start();
            bench::GeneratorOptions options;
            options.seed = config.seed;
            options.scale = config.scale;
            const auto c = bench::generateLargeDatabase(db(), options);
            std::printf("[%s] generated %lld documents (scale %g, seed %llu) in %.1f s\n", engine,
                        static_cast<long long>(c.documents()), config.scale,
                        static_cast<unsigned long long>(config.seed), double(t.elapsed()) / 1000.0);
        }
        // Every condominium of the firm is billed.
        db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '2'"));
        year_ = int(db().scalar(QStringLiteral("SELECT MAX(Exercicio) FROM TCondominio")).toInt());
        fractions_ = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TFraccao")).toInt();
        db().forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio ORDER BY CodCondominio"), {},
                     [this](const db::Row& r) {
                         request_.lote.push_back({r.at(0).toText(), r.at(1).toText(), true});
                         return true;
                     });
        request_.mode = processing::RunMode::Batch;
        request_.mes = 1;
        request_.ano = year_;
        std::printf("[%s] billing %d-01 of %zu condominiums, %lld fractions\n", engine, year_, request_.lote.size(),
                    static_cast<long long>(fractions_));
        std::fflush(stdout);
    }

    ~Firm()
    {
        session_.database.reset();
        if (dropOnExit_.isEmpty())
            return;
        try {
            admin()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropOnExit_));
        } catch (...) {
        }
    }

    db::Database& db() { return session_.db(); }

    // The run, checked: one notice per fraction.
    void bill()
    {
        processing::InsuranceStep noInsurance;
        processing::PeriodicRun run(session_, noInsurance);
        const processing::RunResult r = run.run(request_, [](const processing::RunQuestion&) { return true; });
        const std::int64_t written = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE Mes = '1' AND Ano = ?"),
                                                 {QString::number(year_)})
                                         .toInt();
        if (r.estado != processing::Processado || written != fractions_)
            throw std::runtime_error("the run billed " + std::to_string(written) + " notices, expected "
                                     + std::to_string(fractions_));
    }

    // The notice rows of the run, as they were written.
    std::vector<db::Params> noticeRows()
    {
        std::vector<db::Params> rows;
        db().forEach(QStringLiteral("SELECT %1 FROM TAviso WHERE Mes = '1' AND Ano = ? ORDER BY CodAviso")
                         .arg(kNoticeColumns.join(QStringLiteral(", "))),
                     {QString::number(year_)}, [&rows](const db::Row& r) {
                         db::Params p;
                         for (int i = 0; i < r.size(); ++i)
                             p.push_back(r.at(i));
                         rows.push_back(std::move(p));
                         return true;
                     });
        return rows;
    }

    // Takes the month back: its notices, its processings and the counters.
    void undo()
    {
        db::Transaction tx(db());
        db().exec(QStringLiteral("DELETE FROM TAviso WHERE Mes = '1' AND Ano = ?"), {QString::number(year_)});
        db().exec(QStringLiteral("DELETE FROM TProcessamento WHERE Mes = 1 AND Ano = ?"), {year_});
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = (SELECT COALESCE(MAX(a.NAviso), 0) FROM TAviso a "
                                 "WHERE a.CodCondominio = TContador.CodCondominio)"));
        tx.commit();
        // The server keeps the deleted rows until a vacuum: without one, every
        // iteration would write into tables and indexes grown by the last.
        if (db().backend() == db::Backend::Postgres)
            PQclear(PQexec(static_cast<db::PostgresDatabase&>(db()).handle(),
                           "VACUUM ANALYZE TAviso, TProcessamento, TContador"));
    }

private:
    static std::unique_ptr<db::PostgresDatabase> admin()
    {
        return db::PostgresDatabase::connect(testServer(QStringLiteral("postgres")));
    }

    QTemporaryDir dir_;
    Session session_;
    QString dropOnExit_;
    processing::RunRequest request_;
    int year_ = 0;
    std::int64_t fractions_ = 0;
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

QByteArray textOf(const db::Value& v)
{
    return v.toText().toUtf8();
}

// One prepared statement, one row at a time, in one transaction.
void insertRawSqlite(sqlite3* h, const std::vector<db::Params>& rows)
{
    const QByteArray sql = QStringLiteral("INSERT INTO TAviso (%1) VALUES (%2)")
                               .arg(kNoticeColumns.join(QStringLiteral(", ")),
                                    QStringLiteral("?, ").repeated(kNoticeColumns.size() - 1) + QStringLiteral("?"))
                               .toUtf8();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    for (const db::Params& row : rows) {
        for (int i = 0; i < int(row.size()); ++i) {
            const db::Value& v = row[std::size_t(i)];
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.isInteger())
                sqlite3_bind_int64(st, i + 1, v.toInt());
            else {
                const QByteArray text = textOf(v);
                sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void insertRawPostgres(PGconn* c, const std::vector<db::Params>& rows)
{
    const int n = int(kNoticeColumns.size());
    const QByteArray sql = db::PostgresDatabase::numberPlaceholders(
                               QStringLiteral("INSERT INTO TAviso (%1) VALUES (%2)")
                                   .arg(kNoticeColumns.join(QStringLiteral(", ")),
                                        QStringLiteral("?, ").repeated(n - 1) + QStringLiteral("?")))
                               .toUtf8();
    PQclear(PQexec(c, "BEGIN"));
    PQclear(PQprepare(c, "bench_raw_notice", sql.constData(), n, nullptr));
    const auto width = std::size_t(n);
    std::vector<QByteArray> buffers(width);
    std::vector<const char*> values(width);
    for (const db::Params& row : rows) {
        for (int i = 0; i < n; ++i) {
            const db::Value& v = row[std::size_t(i)];
            buffers[std::size_t(i)] = v.isInteger() ? QByteArray::number(qlonglong(v.toInt())) : textOf(v);
            values[std::size_t(i)] = v.isNull() ? nullptr : buffers[std::size_t(i)].constData();
        }
        PGresult* r = PQexecPrepared(c, "bench_raw_notice", n, values.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(c));
    }
    PQclear(PQexec(c, "DEALLOCATE bench_raw_notice"));
    PQclear(PQexec(c, "COMMIT"));
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void monthlyBatch(benchmark::State& state, db::Backend backend)
{
    Firm& firm = *firms.at(backend);
    double runTotal = 0, rawTotal = 0;
    std::size_t notices = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        firm.bill();
        const auto t1 = std::chrono::steady_clock::now();
        const std::vector<db::Params> rows = firm.noticeRows();
        notices = rows.size();
        firm.undo();
        const auto t2 = std::chrono::steady_clock::now();
        if (backend == db::Backend::Sqlite)
            insertRawSqlite(static_cast<db::SqliteDatabase&>(firm.db()).handle(), rows);
        else
            insertRawPostgres(static_cast<db::PostgresDatabase&>(firm.db()).handle(), rows);
        const auto t3 = std::chrono::steady_clock::now();
        firm.undo();
        runTotal += seconds(t0, t1);
        rawTotal += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t1));
    }
    const double n = double(state.iterations());
    state.counters["notices"] = double(notices);
    state.counters["run_ms"] = runTotal / n * 1000;
    state.counters["raw_ms"] = rawTotal / n * 1000;
    state.counters["run_to_raw"] = rawTotal > 0 ? runTotal / rawTotal : 0;
    state.SetLabel(backend == db::Backend::Sqlite ? "sqlite" : "postgres");
}

// Takes this program's own options out of the arguments; the rest are for
// the benchmark library.
bool readConfig(int& argc, char** argv, Config& config)
{
    config.postgres = !qEnvironmentVariableIsEmpty("LUMIRO_TEST_PG_HOST");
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
        std::fprintf(stderr, "the postgres benchmark needs a server: set LUMIRO_TEST_PG_HOST, _PORT, _USER, _PASSWORD\n");
        return false;
    }
    return true;
}

} // namespace FILE_LOCAL
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FILE_LOCAL::Config config;
    if (!FILE_LOCAL::readConfig(argc, argv, config))
        return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    int status = 0;
    try {
        for (const db::Backend backend : {db::Backend::Sqlite, db::Backend::Postgres}) {
            if (backend == db::Backend::Sqlite ? !config.sqlite : !config.postgres)
                continue;
            FILE_LOCAL::firms[backend] = std::make_unique<FILE_LOCAL::Firm>(backend, config);
            const std::string name = backend == db::Backend::Sqlite ? "periodic_run/sqlite" : "periodic_run/postgres";
            benchmark::RegisterBenchmark(name.c_str(), [backend](benchmark::State& state) { FILE_LOCAL::monthlyBatch(state, backend); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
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
    FILE_LOCAL::firms.clear();
    benchmark::Shutdown();
    return status;
}
