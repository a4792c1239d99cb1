// Benchmark of the periodic run on the generated firm: the firm moves to its
// next exercise and bills January for every condominium (one notice per
// fraction: 190 x 30 + 10 x 100 = 6,700 at full scale), beside raw inserts of the same
// notice rows through the engine's own API, in the same run and database.
//
//   lumiro_processing_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                           [--data-folder=DIR] [--server-database=NAME]
//                           [--iterations=N] [--page-cache-mb=A,B,...] [benchmark flags]
//
// The options are those of lumiro_startup_bench (the scale defaults to 1, the
// full firm); a firm made beforehand by lumiro_generate is given with
// --data-folder (SQLite) or --server-database (PostgreSQL), and its
// condominiums are all made active (and put back as they were at the end).
// Each iteration times the run alone; then, untimed, checks that it billed
// one notice per fraction, reads its notice rows, takes the month back,
// inserts the same rows raw (timed) and takes them back. Counters, each the
// median over the iterations: run_ms, raw_ms, check_ms (the check after the
// run) and run_to_raw (the median of the iterations' own ratios).
// --page-cache-mb runs the SQLite benchmark once per page-cache size given
// (default: the installation setting); with
// --benchmark_repetitions and --benchmark_enable_random_interleaving the
// sizes are measured in alternation, in the same process.
#include "BenchFirm.h"

#include "processing/PeriodicRun.h"

#include "core/Session.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <libpq-fe.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace lumiro;

namespace {
// Names that other benchmarks of the folder also define.
namespace FILE_LOCAL {

const QStringList kNoticeColumns{
    QStringLiteral("NAviso"),   QStringLiteral("CodCondominio"), QStringLiteral("CodFraccao"), QStringLiteral("CodZona"),
    QStringLiteral("CodPagador"), QStringLiteral("CodProc"),     QStringLiteral("TipoProc"),   QStringLiteral("DtEmissao"),
    QStringLiteral("DtVencimento"), QStringLiteral("Mes"),       QStringLiteral("Ano"),        QStringLiteral("Valor"),
    QStringLiteral("Debito"),   QStringLiteral("Descricao"),     QStringLiteral("CriadoPor"),  QStringLiteral("CriadoEm")};

// One firm to bill: its session (the connection kept open, as the program
// keeps it).
class Firm {
public:
    Firm(db::Backend backend, const bench::Config& config)
        : data_(backend, config)
    {
        session_.install = data_.settings();
        session_.database = db::openDatabases(session_.install);
        session_.userCode = QStringLiteral("AM");
        // The next exercise: the newest budget's period. Each condominium's
        // state and exercise go back at the end.
        year_ = db().scalar(QStringLiteral("SELECT MAX(Periodo) FROM TOrcamento")).toText().toInt();
        db().forEach(QStringLiteral("SELECT Estado, Exercicio, CodCondominio FROM TCondominio"), {},
                     [this](const db::Row& r) {
                         found_.push_back({r.at(0), r.at(1), r.at(2)});
                         return true;
                     });
        db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '2', Exercicio = ?"), {year_});
        // What an interrupted benchmark may have left of the month.
        const db::Value left = db().scalar(QStringLiteral("SELECT MIN(CodProcessamento) FROM TProcessamento "
                                                          "WHERE Mes = 1 AND Ano = ?"),
                                           {year_});
        if (!left.isNull()) {
            const db::Value firstNotice = db().scalar(QStringLiteral("SELECT MIN(CodAviso) FROM TAviso WHERE CodProc >= ?"),
                                                      {left});
            takeBack(firstNotice.isNull() ? maxKey(QStringLiteral("CodAviso"), QStringLiteral("TAviso"))
                                          : firstNotice.toInt() - 1,
                     left.toInt() - 1);
        }
        fractions_ = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TFraccao")).toInt();
        db().forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio ORDER BY CodCondominio"), {},
                     [this](const db::Row& r) {
                         request_.lote.push_back({r.at(0).toText(), r.at(1).toText(), true});
                         return true;
                     });
        request_.mode = processing::RunMode::Batch;
        request_.mes = 1;
        request_.ano = year_;
        std::printf("[%s] billing %d-01 of %zu condominiums, %lld fractions\n",
                    backend == db::Backend::Sqlite ? "sqlite" : "postgres", year_, request_.lote.size(),
                    static_cast<long long>(fractions_));
        std::fflush(stdout);
    }

    // The firm as it was found: a benchmark that follows finds it in its
    // exercise.
    ~Firm()
    {
        try {
            db::Transaction tx(db());
            for (const db::Params& row : found_)
                db().exec(QStringLiteral("UPDATE TCondominio SET Estado = ?, Exercicio = ? WHERE CodCondominio = ?"), row);
            tx.commit();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the condominiums' exercises were not put back: %s\n", e.what());
        }
    }
    Firm(const Firm&) = delete;
    Firm& operator=(const Firm&) = delete;

    db::Database& db() { return session_.db(); }

    // The newest notice and processing before the month is billed: what
    // is above them is taken back.
    struct Mark {
        std::int64_t aviso = 0;
        std::int64_t processamento = 0;
    };
    Mark mark()
    {
        return {maxKey(QStringLiteral("CodAviso"), QStringLiteral("TAviso")),
                maxKey(QStringLiteral("CodProcessamento"), QStringLiteral("TProcessamento"))};
    }

    // The run, as the processing window starts it.
    processing::RunResult bill()
    {
        processing::InsuranceStep noInsurance;
        processing::PeriodicRun run(session_, noInsurance);
        return run.run(request_, [](const processing::RunQuestion&) { return true; });
    }

    // One notice per fraction, as the run reports it and as stored.
    void check(const processing::RunResult& r, const Mark& before)
    {
        std::int64_t reported = 0;
        for (const processing::BatchGridRow& row : r.lote)
            reported += row.avisos.value_or(0);
        const std::int64_t written = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodAviso > ?"),
                                                 {before.aviso})
                                         .toInt();
        if (r.estado != processing::Processado || written != fractions_ || reported != fractions_)
            throw std::runtime_error("the run billed " + std::to_string(written) + " notices (reported "
                                     + std::to_string(reported) + "), expected " + std::to_string(fractions_));
    }

    // The notice rows written after the mark, as they were written.
    std::vector<db::Params> noticeRows(const Mark& before)
    {
        std::vector<db::Params> rows;
        db().forEach(QStringLiteral("SELECT %1 FROM TAviso WHERE CodAviso > ? ORDER BY CodAviso")
                         .arg(kNoticeColumns.join(QStringLiteral(", "))),
                     {before.aviso}, [&rows](const db::Row& r) {
                         db::Params p;
                         for (int i = 0; i < r.size(); ++i)
                             p.push_back(r.at(i));
                         rows.push_back(std::move(p));
                         return true;
                     });
        return rows;
    }

    // Takes back what was written after the mark: the notices, the
    // processings and the counters.
    void takeBack(const Mark& before) { takeBack(before.aviso, before.processamento); }

private:
    std::int64_t maxKey(const QString& column, const QString& table)
    {
        return db().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(column, table)).toInt();
    }

    void takeBack(std::int64_t aviso, std::int64_t processamento)
    {
        db::Transaction tx(db());
        db().exec(QStringLiteral("DELETE FROM TAviso WHERE CodAviso > ?"), {aviso});
        db().exec(QStringLiteral("DELETE FROM TProcessamento WHERE CodProcessamento > ?"), {processamento});
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = (SELECT COALESCE(MAX(a.NAviso), 0) FROM TAviso a "
                                 "WHERE a.CodCondominio = TContador.CodCondominio)"));
        tx.commit();
        // The server keeps the deleted rows until a vacuum: without one, every
        // iteration would write into tables and indexes grown by the last.
        if (db().backend() == db::Backend::Postgres)
            PQclear(PQexec(static_cast<db::PostgresDatabase&>(db()).handle(),
                           "VACUUM ANALYZE TAviso, TProcessamento, TContador"));
    }

    bench::BenchDatabase data_;
    Session session_;
    std::vector<db::Params> found_;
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

double milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void monthlyBatch(benchmark::State& state, db::Backend backend, int pageCacheMb)
{
    Firm& firm = *firms.at(backend);
    if (pageCacheMb > 0) {
        auto& sqlite = static_cast<db::SqliteDatabase&>(firm.db());
        sqlite.setPageCache(QStringLiteral("main"), pageCacheMb);
        sqlite.setPageCache(db::schema::accountsSchema, pageCacheMb);
    }
    std::vector<double> run, raw, check, ratio;
    std::size_t notices = 0;
    for (auto _ : state) {
        const Firm::Mark before = firm.mark();
        auto t0 = std::chrono::steady_clock::now();
        const processing::RunResult result = firm.bill();
        auto t1 = std::chrono::steady_clock::now();
        run.push_back(milliseconds(t0, t1));
        state.SetIterationTime(run.back() / 1000);

        t0 = std::chrono::steady_clock::now();
        firm.check(result, before);
        t1 = std::chrono::steady_clock::now();
        check.push_back(milliseconds(t0, t1));
        const std::vector<db::Params> rows = firm.noticeRows(before);
        notices = rows.size();
        firm.takeBack(before);

        t0 = std::chrono::steady_clock::now();
        if (backend == db::Backend::Sqlite)
            insertRawSqlite(static_cast<db::SqliteDatabase&>(firm.db()).handle(), rows);
        else
            insertRawPostgres(static_cast<db::PostgresDatabase&>(firm.db()).handle(), rows);
        t1 = std::chrono::steady_clock::now();
        raw.push_back(milliseconds(t0, t1));
        ratio.push_back(raw.back() > 0 ? run.back() / raw.back() : 0);
        firm.takeBack(before);
    }
    state.counters["notices"] = double(notices);
    state.counters["run_ms"] = median(run);
    state.counters["raw_ms"] = median(raw);
    state.counters["check_ms"] = median(check);
    state.counters["run_to_raw"] = median(ratio);
    state.SetLabel(backend == db::Backend::Sqlite ? "sqlite" : "postgres");
}

// Takes --iterations=N (5 when absent) and --page-cache-mb=A,B,... out of
// the arguments.
int readIterations(int& argc, char** argv, std::vector<int>& pageCaches)
{
    int iterations = 5;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--iterations=", 13) == 0) {
            iterations = std::max(1, std::atoi(argv[i] + 13));
        } else if (std::strncmp(argv[i], "--page-cache-mb=", 16) == 0) {
            for (const QString& size : QString::fromLocal8Bit(argv[i] + 16).split(QLatin1Char(',')))
                pageCaches.push_back(std::max(1, size.toInt()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return iterations;
}

} // namespace FILE_LOCAL
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Config config;
    config.scale = 1.0;
    std::vector<int> pageCaches;
    const int iterations = FILE_LOCAL::readIterations(argc, argv, pageCaches);
    if (pageCaches.empty())
        pageCaches.push_back(0);
    return bench::runBenchmarks(
        argc, argv, config,
        [&config, &pageCaches, iterations](db::Backend backend) {
            FILE_LOCAL::firms[backend] = std::make_unique<FILE_LOCAL::Firm>(backend, config);
            for (const int mb : backend == db::Backend::Sqlite ? pageCaches : std::vector<int>{0}) {
                std::string name = backend == db::Backend::Sqlite ? "periodic_run/sqlite" : "periodic_run/postgres";
                if (mb > 0)
                    name += "/cache_mb:" + std::to_string(mb);
                benchmark::RegisterBenchmark(name.c_str(), [backend, mb](benchmark::State& state) {
                    FILE_LOCAL::monthlyBatch(state, backend, mb);
                })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(iterations);
            }
        },
        {}, [] { FILE_LOCAL::firms.clear(); });
}
