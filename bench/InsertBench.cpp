// Inserting 6,000 notice-like rows in one transaction, through the database
// layer and with the engine's own API, on each engine.
#include "core/InstallSettings.h"
#include "core/Money.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/SqliteDatabase.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <libpq-fe.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace lumiro;

namespace {

constexpr int kRows = 6000;
const QString kInsert = QStringLiteral(
    "INSERT INTO TAviso (NAviso, CodCondominio, CodFraccao, CodZona, CodPagador, CodProc, TipoProc, DtEmissao, "
    "DtVencimento, Mes, Ano, Valor, Debito, Descricao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Builds row i the way the raw paths rebuild it by hand, so a change here must be copied into both
// of them. NAviso runs from 1 to kRows, the fraction is i % 30 + 1 right-aligned to width 4 (i = 0
// gives "   1", i = 29 gives "  30", i = 30 gives "   1" again), the zone cycles 1 to 3 and the
// payer 100 to 129.
db::Params noticeParams(int i)
{
    return {i + 1, "A1", QStringLiteral("%1").arg(i % 30 + 1, 4), i % 3 + 1, 100 + i % 30, 1, "O",
            QDate(2026, 1, 1), QDate(2026, 1, 31), "01", "2026", Money::fromCents(4550), Money::fromCents(4550),
            QStringLiteral("Quota de condomínio - 1ª mensalidade")};
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// One exec per row inside a single transaction, committed once at the end. This is the time the
// benchmark reports.
void insertThroughLayer(db::Database& db)
{
    db::Transaction tx(db);
    for (int i = 0; i < kRows; ++i)
        db.exec(kInsert, noticeParams(i));
    tx.commit();
}

// Prepares the statement once and reuses it for every row, resetting it after each step. BEGIN
// IMMEDIATE takes the write lock before the first insert.
void insertRawSqlite(sqlite3* h)
{
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = kInsert.toUtf8();
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        // The fraction buffer is rebuilt for each row, so it is bound with SQLITE_TRANSIENT and
        // SQLite keeps its own copy; the literals last for the whole program and are bound as
        // SQLITE_STATIC.
        const QByteArray fraction = QStringLiteral("%1").arg(i % 30 + 1, 4).toUtf8();
        sqlite3_bind_int64(st, 1, i + 1);
        sqlite3_bind_text(st, 2, "A1", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, fraction.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, i % 3 + 1);
        sqlite3_bind_int64(st, 5, 100 + i % 30);
        sqlite3_bind_int64(st, 6, 1);
        sqlite3_bind_text(st, 7, "O", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, "2026-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "2026-01-31", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, "01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 11, "2026", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 12, 455000);
        sqlite3_bind_int64(st, 13, 455000);
        sqlite3_bind_text(st, 14, "Quota de condomínio - 1ª mensalidade", -1, SQLITE_STATIC);
        // The step runs the insert, then the reset readies the same statement for the next row's
        // bindings.
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// Sends every value as text and lets the server infer the 14 parameter types; the statement is
// first passed through numberPlaceholders.
void insertRawPostgres(PGconn* c)
{
    PQclear(PQexec(c, "BEGIN"));
    const QByteArray sql = db::PostgresDatabase::numberPlaceholders(kInsert).toUtf8();
    PQclear(PQprepare(c, "bench_insert", sql.constData(), 14, nullptr));
    for (int i = 0; i < kRows; ++i) {
        const QByteArray n = QByteArray::number(i + 1), fraction = QStringLiteral("%1").arg(i % 30 + 1, 4).toUtf8(),
                         zone = QByteArray::number(i % 3 + 1), payer = QByteArray::number(100 + i % 30);
        const char* values[14] = {n.constData(), "A1", fraction.constData(), zone.constData(), payer.constData(), "1",
                                  "O", "2026-01-01", "2026-01-31", "01", "2026", "455000", "455000",
                                  "Quota de condomínio - 1ª mensalidade"};
        PQclear(PQexecPrepared(c, "bench_insert", 14, values, nullptr, nullptr, 0));
    }
    // Frees the name so the next pass can prepare bench_insert again; a second PREPARE under a
    // name still in use would fail.
    PQclear(PQexec(c, "DEALLOCATE bench_insert"));
    PQclear(PQexec(c, "COMMIT"));
}

// Members are destroyed in reverse order, so the database closes before the temporary folder
// holding its files is removed.
struct Fixture {
    QTemporaryDir dir;
    InstallSettings settings;
    std::unique_ptr<db::Database> db;
};

std::unique_ptr<Fixture> openFixture(db::Backend backend)
{
    auto f = std::make_unique<Fixture>();
    f->settings = InstallSettings::defaults();
    f->settings.dataFolder = f->dir.filePath(QStringLiteral("data"));
    f->settings.workstationFolder = f->dir.filePath(QStringLiteral("ws"));
    f->settings.backend = backend;
    if (backend == db::Backend::Postgres) {
        // The server of the environment (as the test runner sets it).
        f->settings.server.host = qEnvironmentVariable("LUMIRO_TEST_PG_HOST");
        f->settings.server.port = qEnvironmentVariableIntValue("LUMIRO_TEST_PG_PORT");
        f->settings.server.user = qEnvironmentVariable("LUMIRO_TEST_PG_USER");
        f->settings.server.database = QStringLiteral("lumiro_bench");
        f->settings.databasePassword = qEnvironmentVariable("LUMIRO_TEST_PG_PASSWORD");
        auto admin = db::PostgresDatabase::connect({f->settings.server.host, f->settings.server.port,
                                                    QStringLiteral("postgres"), f->settings.server.user,
                                                    f->settings.databasePassword});
        // Connects to the postgres database so it can drop and recreate lumiro_bench, giving each
        // run an empty database; FORCE ends any sessions still attached.
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS lumiro_bench WITH (FORCE)"));
        admin->exec(QStringLiteral("CREATE DATABASE lumiro_bench"));
    }
    f->db = db::openDatabases(f->settings);
    return f;
}

void BM_Insert6000Notices(benchmark::State& state)
{
    // Argument 0 selects the embedded engine, 1 the server.
    const auto backend = state.range(0) == 0 ? db::Backend::Sqlite : db::Backend::Postgres;
    if (backend == db::Backend::Postgres && qEnvironmentVariable("LUMIRO_TEST_PG_HOST").isEmpty()) {
        state.SkipWithError("no server configured (LUMIRO_TEST_PG_*)");
        return;
    }
    auto f = openFixture(backend);
    double layerTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        insertThroughLayer(*f->db);
        const auto t1 = std::chrono::steady_clock::now();
        // Emptying the table between passes keeps each insert starting from an empty table,
        // because every pass reuses NAviso 1 to 6000. The deletes fall outside both timed spans.
        f->db->exec(QStringLiteral("DELETE FROM TAviso"));
        const auto t2 = std::chrono::steady_clock::now();
        if (backend == db::Backend::Sqlite)
            insertRawSqlite(static_cast<db::SqliteDatabase&>(*f->db).handle());
        else
            insertRawPostgres(static_cast<db::PostgresDatabase&>(*f->db).handle());
        const auto t3 = std::chrono::steady_clock::now();
        f->db->exec(QStringLiteral("DELETE FROM TAviso"));
        layerTotal += seconds(t0, t1);
        rawTotal += seconds(t2, t3);
        // Only the layer's time is reported as iteration time; the raw time appears in the
        // counters.
        state.SetIterationTime(seconds(t0, t1));
    }
    const double n = double(state.iterations());
    state.counters["layer_ms"] = layerTotal / n * 1000;
    state.counters["raw_ms"] = rawTotal / n * 1000;
    // For example, 300 ms through the layer against 100 ms raw gives 3; the value is 0 when no raw
    // time was recorded.
    state.counters["layer_to_raw"] = rawTotal > 0 ? layerTotal / rawTotal : 0;
    state.SetLabel(backend == db::Backend::Sqlite ? "sqlite" : "postgres");
}

} // namespace

// Manual time makes SetIterationTime the reported figure; each engine runs exactly three passes.
BENCHMARK(BM_Insert6000Notices)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
