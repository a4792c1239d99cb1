// Benchmarks of the fraction current account on the large database of a
// management firm: the current account of one fraction over the firm's
// years and of its whole condominium (every fraction), each as the listing
// makes it (read in one read transaction, its rows and their values laid
// out), beside a raw read of the same notices, payment lines and credits in
// the same run (`raw_ms`, and the ratio `to_raw`). The layout of the report
// in pages, as the preview and the PDF need it, is timed apart.
//
//   lumiro_listing_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench. The goals: one fraction
// within 100 ms, a condominium of 30 fractions within 300 ms, both within
// three times the raw read.
//
// The current-account window is timed the same way: opened (its lists
// filled) and shown, then its fractions grid filled for the condominium,
// beside raw reads of the same rows (the active condominiums, the names of
// users, third parties, payers and headings; the condominium's fractions
// with their zones and payers). The goals: opened within 300 ms, the grid
// within 20 ms, both within twice the raw reads.
//
// The current account of a payer charged in two condominiums over the firm's
// years, and the detailed current account of a year's processings of the
// condominium with the most notices, are timed beside raw reads of their
// notices, payment lines and credits. The goals: the payer within 100 ms,
// the processings within 300 ms, both within three times the raw read.
//
// The values outstanding of the whole firm (report 100) and the ageing of
// every active condominium without dates (report 5) are timed the same way,
// rows read and values laid out, beside raw reads of the same notices,
// lines and credits. The goals: each within 2 s and three times the raw read.
//
// For these four, `read_ms` is the reading of the rows and `values_ms` the
// values laid out from them (a processing's account lays out its values as
// it reads); the report laid out in pages is timed apart, once
// (`layout_ms`, `pages`). `cpu_to_raw` is the same ratio as `to_raw` on the
// processor time of the benchmark's thread (steady when other programs load
// the machine; on the server engine it leaves out the server's own work).
#include "BenchFirm.h"

#include "listings/AccountFigures.h"
#include "listings/DebtAgeing.h"
#include "listings/FractionAccount.h"
#include "listings/OutstandingValues.h"
#include "listings/PayerAccount.h"
#include "listings/ProcessingAccount.h"
#include "listings/ui/CurrentAccountsWindow.h"

#include "core/Session.h"
#include "core/db/DatabaseOpener.h"
#include "core/report/StandardValues.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/report/ReportPresenter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    QString condominio;        // the condominium with the most notices
    QStringList fraccoes;      // its fractions
    QString fraccao;           // its fraction with the most notices
    std::int64_t pagador = 0;  // a payer charged in two condominiums, with the most notices
    int exercicio = 0;         // the condominium's exercise with the most processings
    std::vector<std::int64_t> processamentos;   // up to twelve of them
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

listings::FractionAccountRequest request(const Firm& f, bool whole)
{
    listings::FractionAccountRequest r;
    r.condominio = f.condominio;
    r.fraccoes = whole ? f.fraccoes : QStringList{f.fraccao};
    r.listagem = listings::AccountListing::ContaCorrente;
    r.detalhada = true;
    return r;
}

// The listing: its rows read and its values laid out.
report::BuiltReport listing(Firm& f, const listings::FractionAccountRequest& r, std::size_t& rows)
{
    const listings::ListingOutcome outcome =
        listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
            return listings::listaContaCorrenteFraccoes(d, r, c);
        });
    const auto& report = std::get<listings::ListingReport>(outcome);
    rows = report.tabela1.rows.size();
    return listings::builtReport(report, {listings::asRows(report.tabela1), {}}, 0);
}

// The same documents read raw: the notices, their payment lines, the credits.
std::size_t rawRead(Firm& f, const listings::FractionAccountRequest& r)
{
    db::Database& db = f.session.db();
    std::size_t n = 0;
    db::Params params{f.condominio};
    const QString in = listings::inCodes(QStringLiteral("a.CodFraccao"), r.fraccoes, params);
    auto count = [&n](const db::Row& row) {
        benchmark::DoNotOptimize(row.size());
        ++n;
        return true;
    };
    db.forEach(QStringLiteral("SELECT a.CodAviso, a.CodFraccao, a.DtEmissao, a.CodPagador, a.Debito, a.Valor, a.NAviso, "
                              "a.Descricao FROM TAviso a WHERE a.CodCondominio = ? AND ") + in,
               params, count);
    db.forEach(QStringLiteral("SELECT l.CodDoc, l.Valor FROM TLinhasRecibo l INNER JOIN TAviso a ON l.CodDoc = a.CodAviso "
                              "WHERE l.TipoDoc = 'A' AND a.CodCondominio = ? AND ") + in,
               params, count);
    db.forEach(QStringLiteral("SELECT a.CodCredito, a.Valor, a.Credito FROM TCredito a WHERE a.CodCondominio = ? AND ") + in,
               params, count);
    return n;
}

// The rows the window's lists show, read raw.
std::size_t rawLists(Firm& f)
{
    std::size_t n = 0;
    auto count = [&n](const db::Row& row) {
        benchmark::DoNotOptimize(row.size());
        ++n;
        return true;
    };
    db::Database& db = f.session.db();
    db.forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE Estado = '2' ORDER BY CodCondominio"), {},
               count);
    for (const char* table : {"TUtilizador", "TFornecedor", "TPagador", "TRubrica"})
        db.forEach(QStringLiteral("SELECT Nome FROM %1 ORDER BY Nome").arg(QLatin1String(table)), {}, count);
    return n;
}

// The fractions of the grid, read raw.
std::size_t rawFractions(Firm& f)
{
    std::size_t n = 0;
    f.session.db().forEach(
        QStringLiteral("SELECT z.Nome, t.CodFraccao, t.Nome, p.Nome, i.Nome FROM TFraccao t "
                       "LEFT JOIN TZona z ON t.CodZona = z.CodZona LEFT JOIN TPagador p ON t.CodProprietario = p.CodPagador "
                       "LEFT JOIN TPagador i ON t.CodInquilino = i.CodPagador WHERE t.CodCondominio = ? ORDER BY t.CodFraccao"),
        {f.condominio}, [&n](const db::Row& row) {
            benchmark::DoNotOptimize(row.size());
            ++n;
            return true;
        });
    return n;
}

void registerWindow(db::Backend backend, const std::string& engine)
{
    const std::string name = "current_accounts_window/" + engine;
    benchmark::RegisterBenchmark(name.c_str(), [backend](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        double open = 0;
        double fill = 0;
        double rawOpen = 0;
        double rawFill = 0;
        int rows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            auto window = std::make_unique<listings::ui::CurrentAccountsWindow>(f.session);
            window->show();
            QCoreApplication::processEvents();
            const double openMs = milliseconds(t);
            lumiro::ui::CondominiumBox* box = nullptr;
            for (auto* b : window->findChildren<lumiro::ui::CondominiumBox*>())
                if (b->combo()->objectName() == QLatin1String("cmbCondominio"))
                    box = b;
            QElapsedTimer g;
            g.start();
            box->choose(f.condominio);
            const double fillMs = milliseconds(g);
            rows = window->findChild<lumiro::ui::DataGrid*>(QStringLiteral("Quadro"))->rowCount();
            state.SetIterationTime((openMs + fillMs) / 1000);
            open += openMs;
            fill += fillMs;
            window.reset();
            QElapsedTimer r;
            r.start();
            benchmark::DoNotOptimize(rawLists(f));
            rawOpen += milliseconds(r);
            QElapsedTimer s;
            s.start();
            benchmark::DoNotOptimize(rawFractions(f));
            rawFill += milliseconds(s);
        }
        const double n = double(state.iterations());
        state.counters["open_ms"] = open / n;
        state.counters["fill_ms"] = fill / n;
        state.counters["raw_open_ms"] = rawOpen / n;
        state.counters["raw_fill_ms"] = rawFill / n;
        state.counters["open_to_raw"] = rawOpen > 0 ? open / rawOpen : 0;
        state.counters["fill_to_raw"] = rawFill > 0 ? fill / rawFill : 0;
        state.counters["fractions"] = rows;
        if (rows != int(f.fraccoes.size()))
            state.SkipWithError("the grid does not hold the condominium's fractions");
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

// The report laid out in pages as report `number`, as the preview and the
// PDF need it, timed once into the counters `layout_ms` and `pages`.
void layOutPages(benchmark::State& state, Firm& f, int number, report::BuiltReport built)
{
    ui::report::PresentedReport presented;
    presented.number = number;
    presented.built = std::move(built);
    report::addStandardValues(f.session.db(), presented.built, {});
    QElapsedTimer p;
    p.start();
    const auto paged = ui::report::layOut(f.session, presented);
    state.counters["layout_ms"] = milliseconds(p);
    state.counters["pages"] = paged ? double(paged->pageCount()) : 0;
}

// A listing run: the rows it printed, its report, and the time of its
// reading and of its values laid out from the rows.
struct Listed {
    std::size_t rows = 0;
    report::BuiltReport built;
    double readMs = 0;
    double valuesMs = 0;
};

// The report of `outcome` with its values laid out from its work rows (the
// second work table too with `criterios`), timed into `out`.
void layOutValues(const listings::ListingOutcome& outcome, bool criterios, Listed& out)
{
    const auto* report = std::get_if<listings::ListingReport>(&outcome);
    if (!report)
        return;
    QElapsedTimer t;
    t.start();
    out.built = listings::builtReport(
        *report, {listings::asRows(report->tabela1), criterios ? listings::asRows(report->criterios) : std::vector<db::Row>{}},
        0);
    out.valuesMs = milliseconds(t);
    out.rows = std::size_t(out.built.values.text(QStringLiteral("contagem")).toInt());
}

// The rows of a listing read, and its values laid out.
template <typename Request>
Listed listed(Firm& f, const Request& r,
              listings::ListingOutcome (*listing)(db::Database&, const Request&, const listings::ListingContext&))
{
    Listed out;
    QElapsedTimer t;
    t.start();
    const listings::ListingOutcome outcome =
        listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
            return listing(d, r, c);
        });
    out.readMs = milliseconds(t);
    layOutValues(outcome, false, out);
    return out;
}

std::size_t countRows(db::Database& db, const QString& sql, const db::Params& params)
{
    std::size_t n = 0;
    db.forEach(sql, params, [&n](const db::Row& row) {
        benchmark::DoNotOptimize(row.size());
        ++n;
        return true;
    });
    return n;
}

// The payer's notices, their payment lines and the payer's credits, read raw.
std::size_t rawPayer(Firm& f)
{
    db::Database& db = f.session.db();
    return countRows(db, QStringLiteral("SELECT CodAviso, CodFraccao, CodCondominio, DtEmissao, Debito, Valor, NAviso, "
                                        "Descricao FROM TAviso WHERE CodPagador = ?"),
                     {f.pagador})
        + countRows(db, QStringLiteral("SELECT l.CodDoc, l.Valor FROM TLinhasRecibo l INNER JOIN TRecibo r ON "
                                       "l.CodRecibo = r.CodRecibo INNER JOIN TAviso a ON l.CodDoc = a.CodAviso "
                                       "WHERE l.TipoDoc = 'A' AND a.CodPagador = ?"),
                    {f.pagador})
        + countRows(db, QStringLiteral("SELECT CodCredito, Valor, Credito FROM TCredito WHERE CodPagador = ?"), {f.pagador});
}

// The processings' notices and their payment lines, read raw.
std::size_t rawProcessings(Firm& f)
{
    db::Params params;
    const QString in = listings::inCodes(QStringLiteral("a.CodProc"), f.processamentos, params);
    db::Database& db = f.session.db();
    return countRows(db, QStringLiteral("SELECT a.CodAviso, a.CodFraccao, a.CodPagador, a.NAviso, a.Descricao, a.Valor, "
                                        "a.Debito FROM TAviso a WHERE ") + in,
                     params)
        + countRows(db, QStringLiteral("SELECT l.CodDoc, l.Valor, r.NRecibo, r.Data FROM TLinhasRecibo l INNER JOIN TRecibo r "
                                       "ON l.CodRecibo = r.CodRecibo INNER JOIN TAviso a ON l.CodDoc = a.CodAviso "
                                       "WHERE l.TipoDoc = 'A' AND ") + in,
                    params);
}

// The notices still owing and the credits with a balance, read raw.
std::size_t rawOutstanding(Firm& f)
{
    db::Database& db = f.session.db();
    return countRows(db, QStringLiteral("SELECT a.CodAviso, a.CodCondominio, a.CodFraccao, a.CodPagador, a.Descricao, "
                                        "a.DtEmissao, a.DtVencimento, a.Debito, p.Nome FROM TAviso a INNER JOIN TPagador p "
                                        "ON a.CodPagador = p.CodPagador WHERE a.Debito <> 0"),
                     {})
        + countRows(db, QStringLiteral("SELECT CodCredito, CodCondominio, CodFraccao, CodPagador, Descricao, Data, Credito "
                                       "FROM TCredito WHERE Credito <> 0"),
                    {});
}

// The notices due up to today, their payment lines and the credits, read raw.
std::size_t rawAgeing(Firm& f)
{
    db::Database& db = f.session.db();
    const QDate today = QDate::currentDate();
    return countRows(db, QStringLiteral("SELECT CodAviso, CodFraccao, CodCondominio, DtVencimento, CodPagador, Debito, Valor, "
                                        "NAviso, Descricao FROM TAviso WHERE Debito <> 0 AND DtVencimento <= ?"),
                     {today})
        + countRows(db, QStringLiteral("SELECT l.CodDoc, l.Valor FROM TLinhasRecibo l INNER JOIN TAviso a ON l.CodDoc = "
                                       "a.CodAviso WHERE l.TipoDoc = 'A' AND a.Debito <> 0 AND a.DtVencimento <= ?"),
                    {today})
        + countRows(db, QStringLiteral("SELECT CodCredito, Credito FROM TCredito WHERE Data <= ?"), {today});
}

// A listing whose rows are its second work table, read and its values laid out.
Listed listedCriterios(Firm& f, const listings::Listing& listing)
{
    Listed out;
    QElapsedTimer t;
    t.start();
    const listings::ListingOutcome outcome = listings::readListing(f.session.db(), {}, listing);
    out.readMs = milliseconds(t);
    layOutValues(outcome, true, out);
    return out;
}

// A listing timed beside its raw read: its rows read (`read_ms`) and its
// values laid out (`values_ms`) in each iteration; the report laid out in
// pages as report `number`, as the preview and the PDF need it, timed apart
// once (`layout_ms`, `pages`).
void registerBeside(const std::string& name, db::Backend backend, int number, const std::function<Listed(Firm&)>& run,
                    const std::function<std::size_t(Firm&)>& raw)
{
    benchmark::RegisterBenchmark(name.c_str(), [backend, number, run, raw](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        double total = 0;
        double read = 0;
        double values = 0;
        double rawTotal = 0;
        Listed last;
        std::size_t rawRows = 0;
        double cpu = 0;
        double rawCpu = 0;
        for (auto _ : state) {
            // The previous run's report is freed before the clock starts: a
            // listing's time is that of making its report, not of dropping the last one.
            last = Listed();
            QElapsedTimer t;
            t.start();
            const double c0 = bench::threadMilliseconds();
            last = run(f);
            const double c1 = bench::threadMilliseconds();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
            cpu += c1 - c0;
            read += last.readMs;
            values += last.valuesMs;
            QElapsedTimer u;
            u.start();
            rawRows = raw(f);
            rawCpu += bench::threadMilliseconds() - c1;
            rawTotal += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(last.rows);
        state.counters["raw_rows"] = double(rawRows);
        state.counters["read_ms"] = read / n;
        state.counters["values_ms"] = values / n;
        state.counters["raw_ms"] = rawTotal / n;
        state.counters["to_raw"] = rawTotal > 0 ? total / rawTotal : 0;
        state.counters["cpu_to_raw"] = rawCpu > 0 ? cpu / rawCpu : 0;
        if (last.rows == 0) {
            state.SkipWithError("the listing printed nothing");
            return;
        }
        layOutPages(state, f, number, std::move(last.built));
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerPayerAndProcessings(db::Backend backend, const std::string& engine)
{
    registerBeside(
        "payer_account/" + engine, backend, 37,
        [](Firm& f) {
            listings::PayerAccountRequest r;
            r.pagador = f.pagador;
            r.detalhada = true;
            r.excluirInactivos = false;
            return listed(f, r, &listings::listaContaCorrenteCondomino);
        },
        rawPayer);
    registerBeside(
        "processing_account/" + engine, backend, 34,
        [](Firm& f) {
            listings::ProcessingAccountRequest r;
            r.condominio = f.condominio;
            r.exercicio = f.exercicio;
            r.processamentos = f.processamentos;
            r.detalhada = true;
            return listed(f, r, &listings::listaContaCorrenteProcessamentos);
        },
        rawProcessings);
    registerBeside(
        "outstanding_values/" + engine, backend, 100,
        [](Firm& f) {
            return listedCriterios(f, [](db::Database& d, const listings::ListingContext& c) {
                return listings::listaValoresPorLiquidar(d, {}, c);
            });
        },
        rawOutstanding);
    registerBeside(
        "debt_ageing/" + engine, backend, 5,
        [](Firm& f) {
            return listedCriterios(f, [](db::Database& d, const listings::ListingContext& c) {
                return listings::verAntiguidadeDividas(d, {}, c);
            });
        },
        rawAgeing);
}

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    for (const bool whole : {false, true}) {
        const std::string name = std::string(whole ? "condominium_account/" : "fraction_account/") + engine;
        benchmark::RegisterBenchmark(name.c_str(), [backend, whole](benchmark::State& state) {
            Firm& f = *firms.at(backend);
            const listings::FractionAccountRequest r = request(f, whole);
            double total = 0;
            double raw = 0;
            std::size_t rows = 0;
            std::size_t rawRows = 0;
            for (auto _ : state) {
                QElapsedTimer t;
                t.start();
                const report::BuiltReport built = listing(f, r, rows);
                benchmark::DoNotOptimize(built.values.textNames().size());
                const double ms = milliseconds(t);
                state.SetIterationTime(ms / 1000);
                total += ms;
                QElapsedTimer u;
                u.start();
                rawRows = rawRead(f, r);
                raw += milliseconds(u);
            }
            const double n = double(state.iterations());
            state.counters["rows"] = double(rows);
            state.counters["raw_rows"] = double(rawRows);
            state.counters["raw_ms"] = raw / n;
            state.counters["to_raw"] = raw > 0 ? total / raw : 0;
            layOutPages(state, f, 35, listing(f, r, rows));
        })->Unit(benchmark::kMillisecond)->UseManualTime();
    }
    registerWindow(backend, engine);
    registerPayerAndProcessings(backend, engine);
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TAviso "
                                                    "GROUP BY CodCondominio ORDER BY COUNT(*) DESC, CodCondominio")
                                     + db.dialect().limit(1));
    if (!largest)
        throw std::runtime_error("the firm has no notices");
    f.condominio = largest->text(u"CodCondominio");
    for (const db::Row& r : db.query(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
                                     {f.condominio}))
        f.fraccoes << r.text(u"CodFraccao");
    f.fraccao = db.queryOne(QStringLiteral("SELECT CodFraccao FROM TAviso WHERE CodCondominio = ? AND CodFraccao IS NOT NULL "
                                           "GROUP BY CodFraccao ORDER BY COUNT(*) DESC, CodFraccao")
                                + db.dialect().limit(1),
                            {f.condominio})
                    ->text(u"CodFraccao");
    // A payer charged in two condominiums (else any), with the most notices.
    auto payer = db.queryOne(QStringLiteral("SELECT CodPagador FROM TAviso GROUP BY CodPagador "
                                            "HAVING COUNT(DISTINCT CodCondominio) > 1 ORDER BY COUNT(*) DESC, CodPagador")
                             + db.dialect().limit(1));
    if (!payer)
        payer = db.queryOne(QStringLiteral("SELECT CodPagador FROM TAviso GROUP BY CodPagador ORDER BY COUNT(*) DESC, CodPagador")
                            + db.dialect().limit(1));
    f.pagador = payer ? payer->integer(u"CodPagador") : 0;
    const auto year = db.queryOne(QStringLiteral("SELECT Exercicio FROM TProcessamento WHERE CodCondominio = ? "
                                                 "GROUP BY Exercicio ORDER BY COUNT(*) DESC, Exercicio DESC")
                                      + db.dialect().limit(1),
                                  {f.condominio});
    f.exercicio = year ? year->text(u"Exercicio").toInt() : 0;
    for (const db::Row& r : db.query(QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE CodCondominio = ? "
                                                    "AND Exercicio = ? ORDER BY CodProcessamento")
                                         + db.dialect().limit(12),
                                     {f.condominio, QString::number(f.exercicio)}))
        f.processamentos.push_back(r.integer(u"CodProcessamento"));
    std::printf("[%s] payer %lld; exercise %d: %lld processings\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                static_cast<long long>(f.pagador), f.exercicio, static_cast<long long>(f.processamentos.size()));
    std::printf("[%s] condominium %s: %lld fractions\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                qPrintable(f.condominio), static_cast<long long>(f.fraccoes.size()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
