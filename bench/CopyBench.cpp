// Benchmark of the copy of a condominium on the generated firm: the
// condominium with most fractions (its current budget and active policy
// included) copied under a new code, beside raw inserts of the same rows
// through the engine's own API (one prepared statement per table, one
// transaction) in the same run and database.
//
//   lumiro_copy_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                     [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// Options as lumiro_startup_bench. Each iteration copies, reads back the rows
// the copy wrote, removes them, inserts the same rows raw and removes them
// again. Counters: copy_ms, raw_ms, copy_to_raw, rows.
#include "BenchFirm.h"

#include "maintenance/CondominiumCopy.h"

#include "core/Money.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"

// Defined before the SQLCipher header is included, so the header declares its codec functions.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

using namespace lumiro;

namespace {

using bench::Config;
using bench::FirmSession;

// One firm per engine, filled by prepare through runFirmBenchmarks and cleared before the
// benchmark library shuts down.
std::map<db::Backend, std::unique_ptr<FirmSession>> firms;
// The code the copy is written under; it is also the one parameter bound to every condition in
// kPlaces.
const QString kCode = QStringLiteral("BNCH");

// The rows of one table the copy wrote, every column but the table's
// auto-numbered key.
struct Written {
    QString table;
    QStringList columns;
    std::vector<db::Params> rows;
};

// Where the copy's rows are, table by table: a condition on the new code.
struct Place {
    const char* table;
    const char* where;
};
// Parents come before the tables that name them: readCopy and the raw inserts follow this order,
// and removeCopy walks it backwards.
const Place kPlaces[] = {
    {"TContador", "CodCondominio = ?"},
    {"TCondominio", "CodCondominio = ?"},
    {"TZona", "CodCondominio = ?"},
    {"TFraccao", "CodCondominio = ?"},
    {"TContCond", "CodCondominio = ?"},
    {"TContaCondom", "CodCondominio = ?"},
    {"TAssembleia", "CodCondominio = ?"},
    {"TOrcamento", "CodCondominio = ?"},
    {"TOrcFraccao", "CodOrcamento IN (SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?)"},
    {"TOrcFraccaoFR", "CodOrcamento IN (SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?)"},
    {"TOrcRubrica", "CodOrcamento IN (SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?)"},
    {"TOrcZona", "CodOrcamento IN (SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?)"},
    {"TSeguro", "CodCondominio = ?"},
    {"TActSeguro", "CodSeguro IN (SELECT CodSeguro FROM TSeguro WHERE CodCondominio = ?)"},
    {"TOrcSegFrac", "CodCondominio = ?"},
};

// Each name in kPlaces must be a table of the schema, since the table's pointer is used without a
// check.
std::vector<Written> readCopy(db::Database& db)
{
    std::vector<Written> out;
    for (const Place& p : kPlaces) {
        const db::schema::Table* t = db::schema::table(QString::fromLatin1(p.table));
        Written w;
        w.table = t->name;
        for (const db::schema::Column& c : t->columns)
            if (c.type != db::schema::Type::AutoNumber)
                w.columns << c.name;
        db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                       .arg(w.columns.join(QStringLiteral(", ")), w.table, QString::fromLatin1(p.where)),
                   {kCode}, [&w](const db::Row& r) {
                       db::Params values;
                       // Values keep the order of w.columns, which insertSql reuses, so value i
                       // fills placeholder i + 1.
                       for (int i = 0; i < r.size(); ++i)
                           values.push_back(r.at(i));
                       w.rows.push_back(std::move(values));
                       return true;
                   });
        out.push_back(std::move(w));
    }
    return out;
}

// Removes the copy's rows: the dependent rows first, while their parents
// still name them.
void removeCopy(db::Database& db)
{
    // All the deletes share one transaction.
    db::Transaction tx(db);
    for (auto p = std::rbegin(kPlaces); p != std::rend(kPlaces); ++p)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QString::fromLatin1(p->table), QString::fromLatin1(p->where)),
                {kCode});
    tx.commit();
}

// For three columns A, B, C of table T this gives "INSERT INTO T (A, B, C) VALUES (?, ?, ?)".
QString insertSql(const Written& w)
{
    QStringList marks;
    for (qsizetype i = 0; i < w.columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(w.table, w.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

void insertRawSqlite(sqlite3* h, const std::vector<Written>& copy)
{
    // BEGIN IMMEDIATE takes the write lock at the start; the codes returned by the BEGIN and the
    // COMMIT are not checked.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Written& w : copy) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = insertSql(w).toUtf8();
        // One statement per table, reset and rebound for every row.
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        for (const db::Params& row : w.rows) {
            for (int i = 0; i < int(row.size()); ++i) {
                const db::Value& v = row[std::size_t(i)];
                // Integer is tested before real, and any other value is bound as text; SQLite
                // numbers its parameters from 1.
                if (v.isNull())
                    sqlite3_bind_null(st, i + 1);
                else if (v.isInteger())
                    sqlite3_bind_int64(st, i + 1, v.toInt());
                else if (v.isReal())
                    sqlite3_bind_double(st, i + 1, v.toReal());
                else {
                    const QByteArray text = v.toText().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is gone by the
                    // time the statement is stepped.
                    sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                }
            }
            // An insert that succeeds ends in SQLITE_DONE; anything else throws with the
            // connection's message.
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(h));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void insertRawPostgres(PGconn* c, const std::vector<Written>& copy)
{
    PQclear(PQexec(c, "BEGIN"));
    for (const Written& w : copy) {
        // libpq's PQprepare takes $n parameters rather than ?, so the text goes through
        // numberPlaceholders first.
        const QByteArray sql = db::PostgresDatabase::numberPlaceholders(insertSql(w)).toUtf8();
        const int n = int(w.columns.size());
        // Null types let the server infer each parameter's type; the name is deallocated after the
        // table so the next table can prepare under it.
        PQclear(PQprepare(c, "bench_copy", sql.constData(), n, nullptr));
        for (const db::Params& row : w.rows) {
            // `texts` keeps each value's UTF-8 bytes alive until PQexecPrepared; a null value
            // passes a null pointer, which libpq sends as SQL NULL, and every value goes in text
            // format.
            std::vector<QByteArray> texts(static_cast<std::size_t>(n));
            std::vector<const char*> values(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const db::Value& v = row[std::size_t(i)];
                texts[std::size_t(i)] = v.toText().toUtf8();
                values[std::size_t(i)] = v.isNull() ? nullptr : texts[std::size_t(i)].constData();
            }
            PGresult* r = PQexecPrepared(c, "bench_copy", n, values.data(), nullptr, nullptr, 0);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                throw std::runtime_error(PQerrorMessage(c));
        }
        PQclear(PQexec(c, "DEALLOCATE bench_copy"));
    }
    PQclear(PQexec(c, "COMMIT"));
}

// The condominium with most fractions.
QString largest(db::Database& db)
{
    // Ties on the count go to the lower code, so each call in a run picks the same condominium.
    return db.scalar(QStringLiteral("SELECT CodCondominio FROM TFraccao GROUP BY CodCondominio "
                                    "ORDER BY count(*) DESC, CodCondominio")).toText();
}

void registerCopy(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    benchmark::RegisterBenchmark(("copy_condominium/" + engine).c_str(), [backend](benchmark::State& state) {
        Session& s = firms.at(backend)->session;
        db::Database& db = *s.database;
        // The source is found once, before timing starts.
        const QString source = largest(db);
        double copyMs = 0;
        double rawMs = 0;
        std::size_t rows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            // Only the copy falls inside copyMs; reading back and removing happen between the two
            // timers and count in neither.
            const maintenance::CopyOutcome o = maintenance::copyCondominium(s, source, kCode, {});
            copyMs += double(t.nsecsElapsed()) / 1e6;
            if (!o.done)
                throw std::runtime_error("copy failed: " + o.message(s).toStdString());
            const std::vector<Written> copy = readCopy(db);
            // The copy's rows are removed before the raw insert, so the raw rows can be written
            // under kCode again.
            removeCopy(db);
            // Reset each iteration, so the counter gives one copy's rows.
            rows = 0;
            for (const Written& w : copy)
                rows += w.rows.size();
            t.restart();
            if (backend == db::Backend::Sqlite)
                insertRawSqlite(static_cast<db::SqliteDatabase&>(db).handle(), copy);
            else
                insertRawPostgres(static_cast<db::PostgresDatabase&>(db).handle(), copy);
            rawMs += double(t.nsecsElapsed()) / 1e6;
            // Removing the raw rows lets the next iteration's copy start from the same state.
            removeCopy(db);
        }
        const double n = double(state.iterations());
        state.counters["copy_ms"] = copyMs / n;
        state.counters["raw_ms"] = rawMs / n;
        // Guards against a division by zero when no raw time was measured.
        state.counters["copy_to_raw"] = rawMs > 0 ? copyMs / rawMs : 0;
        state.counters["rows"] = double(rows);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The generated firm insures nothing: the largest condominium gets an active
// policy with an insurer, its active update and a share for each of its
// fractions, as a policy of the program leaves them.
void insure(db::Database& db, const QString& code)
{
    // A condominium that already has a policy is left as it is, so a firm kept across runs is not
    // insured twice.
    if (db.queryOne(QStringLiteral("SELECT CodSeguro FROM TSeguro WHERE CodCondominio = ?"), {code}))
        return;
    db::Transaction tx(db);
    // Each insert answers the generated key of the named column, which the next insert references.
    const std::int64_t insurer = db.insert(QStringLiteral("INSERT INTO TCompanhia (Nome) VALUES ('Seguradora')"), {},
                                           QStringLiteral("CodCompanhia"));
    const std::int64_t policy = db.insert(
        QStringLiteral("INSERT INTO TSeguro (CodCondominio, NApolice, CodCompanhia, Activa) VALUES (?, 'AP-1', ?, ?)"),
        {code, insurer, true}, QStringLiteral("CodSeguro"));
    const std::int64_t update =
        db.insert(QStringLiteral("INSERT INTO TActSeguro (CodSeguro, Capital, Premio, Activo) VALUES (?, ?, ?, ?)"),
                  {policy, Money::fromUnits(1000000), Money::fromUnits(1500), true}, QStringLiteral("CodActSeguro"));
    // One INSERT ... SELECT gives every fraction of the condominium its share row.
    db.exec(QStringLiteral("INSERT INTO TOrcSegFrac (CodCondominio, CodFraccao, CodActSeguro, CodZona, CodSeguro, "
                           "Capital, Premio) SELECT CodCondominio, CodFraccao, ?, CodZona, ?, ?, ? FROM TFraccao "
                           "WHERE CodCondominio = ?"),
            {update, policy, Money::fromUnits(10000), Money::fromCents(1525), code});
    tx.commit();
}

void prepare(FirmSession& firm, db::Backend backend, const Config& config)
{
    firm.open(backend, config);
    firm.session.userLevel = 5;
    // Runs after the firm is opened and before any benchmark, on the same condominium that largest
    // picks when timing, because insuring adds no fractions.
    insure(*firm.session.database, largest(*firm.session.database));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The copy is the only registration, run once for each engine's firm.
    return bench::runFirmBenchmarks<FirmSession>(argc, argv, firms, prepare, {registerCopy});
}
