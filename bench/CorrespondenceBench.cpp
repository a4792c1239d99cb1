// Benchmarks of the collection letters per fraction on the large database of
// a management firm, in its condominium with the most fractions: the
// debtors grid filled for every due date with credits subtracted, and the
// letters of every listed fraction staged with their report values. Each
// reports beside its time a raw aggregate query of the same notices and
// credits in the same run and database (`raw_ms`) and their ratio
// (`to_raw`).
//
//   lumiro_correspondence_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                               [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The goals: the grid within 150 ms and 3 times the raw query; the letters
// within 1 s.
#include "BenchFirm.h"

#include "core/db/DatabaseOpener.h"
#include "correspondence/CollectionLetterReport.h"
#include "correspondence/DebtorRows.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {
namespace FILE_LOCAL {

struct Firm {
    std::unique_ptr<bench::BenchDatabase> database;
    QString condominium; // the one with the most fractions
    std::int64_t fractions = 0;
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

const char* engineName(db::Backend b)
{
    return b == db::Backend::Sqlite ? "sqlite" : "postgres";
}

Criteria gridCriteria(const Firm& f)
{
    Criteria c = Criteria::initial(QDate::currentDate());
    c.condominio1 = f.condominium;
    c.ate1 = QDate();
    c.incluirCreditos = true;
    return c;
}

// The same notices and credits read raw: one aggregate per table.
double rawMs(db::Database& db, const QString& condominium)
{
    QElapsedTimer t;
    t.start();
    std::int64_t rows = 0;
    db.forEach(QStringLiteral("SELECT CodFraccao, SUM(Debito) FROM TAviso WHERE CodCondominio = ? GROUP BY CodFraccao"),
               {condominium}, [&rows](const db::Row&) { return ++rows, true; });
    db.forEach(QStringLiteral("SELECT CodFraccao, CodPagador, SUM(Credito) FROM TCredito WHERE CodCondominio = ? "
                              "GROUP BY CodFraccao, CodPagador"),
               {condominium}, [&rows](const db::Row&) { return ++rows, true; });
    benchmark::DoNotOptimize(rows);
    return double(t.nsecsElapsed()) / 1e6;
}

void report(benchmark::State& state, double ms, double raw, std::int64_t iterations)
{
    state.counters["ms"] = ms / double(iterations);
    state.counters["raw_ms"] = raw / double(iterations);
    state.counters["to_raw"] = raw > 0 ? ms / raw : 0.0;
}

void grid(benchmark::State& state, db::Backend backend)
{
    Firm& f = *firms.at(backend);
    db::Database& db = f.database->connection();
    const Criteria c = gridCriteria(f);
    double ms = 0, raw = 0;
    std::int64_t n = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto rows = debtorRows(db, c, QDate::currentDate(), FractionSort::None);
        ms += double(t.nsecsElapsed()) / 1e6;
        listed = rows.size();
        raw += rawMs(db, f.condominium);
        ++n;
    }
    state.counters["rows"] = double(listed);
    report(state, ms, raw, n);
}

void letters(benchmark::State& state, db::Backend backend)
{
    Firm& f = *firms.at(backend);
    db::Database& db = f.database->connection();
    const Criteria c = gridCriteria(f);
    std::vector<MarkedFraction> marked;
    for (const DebtorRow& r : debtorRows(db, c, QDate::currentDate(), FractionSort::None))
        marked.push_back({r.fraction.codFraccao, r.fraction.descricao});
    const LetterRequest request = LetterRequest::of(c, marked);
    double ms = 0, raw = 0;
    std::int64_t n = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::vector<LetterLine> l = letterLines(db, request, 0);
        keepOwedLetters(l, request.agrupar);
        lines = l.size();
        const CollectionLetterOptions options{request.codCondominio, request.texto, request.agrupar, false, {},
                                              std::move(l)};
        benchmark::DoNotOptimize(collectionLetterValues(db, options, 0));
        ms += double(t.nsecsElapsed()) / 1e6;
        raw += rawMs(db, f.condominium);
        ++n;
    }
    state.counters["lines"] = double(lines);
    report(state, ms, raw, n);
}

void prepare(db::Backend backend, const bench::Config& config)
{
    auto f = std::make_unique<Firm>();
    f->database = std::make_unique<bench::BenchDatabase>(backend, config);
    db::Database& db = f->database->connection();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TFraccao "
                                                    "GROUP BY CodCondominio ORDER BY COUNT(*) DESC, CodCondominio")
                                     + db.dialect().limit(1));
    if (!largest)
        throw std::runtime_error("the firm has no fraction");
    f->condominium = largest->text(u"CodCondominio");
    f->fractions = largest->integer(u"n");
    std::printf("[%s] condominium %s: %lld fractions\n", engineName(backend), qPrintable(f->condominium),
                static_cast<long long>(f->fractions));
    std::fflush(stdout);
    firms[backend] = std::move(f);
}

} // namespace FILE_LOCAL
} // namespace

int main(int argc, char** argv)
{
    bench::Config config;
    return bench::runBenchmarks(
        argc, argv, config,
        [&config](db::Backend backend) {
            FILE_LOCAL::prepare(backend, config);
            const std::string engine = FILE_LOCAL::engineName(backend);
            benchmark::RegisterBenchmark(("DebtorGrid/" + engine).c_str(), FILE_LOCAL::grid, backend)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Letters/" + engine).c_str(), FILE_LOCAL::letters, backend)
                ->Unit(benchmark::kMillisecond);
        },
        {}, [] { FILE_LOCAL::firms.clear(); });
}
