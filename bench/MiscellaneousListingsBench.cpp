// Benchmarks of the miscellaneous-listings window on the large database of a
// management firm: the window opened (its lists filled) and shown, beside
// raw reads of the same rows (the active condominiums, the users, headings,
// litigation states and general-use accounts); and a month's cheque
// deposit of every condominium (report 59, its rows read and its values laid
// out), beside raw reads of the same receipts, credits and revenues in the
// same run (`raw_ms`, and the ratio `to_raw`).
//
//   lumiro_miscellaneous_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                              [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The cash map (report 25) is timed the same way: a month of every
// condominium, a year of the condominium with the most receipts, and the
// default run with no day ticked (every document of the firm's years),
// beside raw reads of the same receipts, credits, revenues and expenses.
//
// The summary tables (report 88) by processing type are timed the same way:
// the quota table of the condominium with the most fractions and the expense
// table (every heading of the firm) of the condominium with the most
// expenses, each over the period of its latest budget with documents (the
// next exercise's budget is ready before any of its months is billed),
// beside raw reads of the
// same notices, documents and rows. The goals: each within 300 ms and three
// times the raw reads.
//
// `cpu_to_raw` is the same ratio as `to_raw` on the processor time of the
// benchmark's thread, for the cash map and the summary tables (steady when
// other programs load the machine; on the server engine it leaves out the
// server's own work).
//
// Beside the window, two floors made and shown the same way in the same
// loop: the empty frame of a window of that kind (`frame_ms`) and a bare
// top-level widget holding one label (`bare_widget_ms`), what the platform
// costs for any window at all; `raw_to_bare` is the raw read over the bare
// widget (below 1/3, no window can open within three times the raw read).
//
// The options are those of lumiro_startup_bench. The goals: the window and
// the deposit within 300 ms, the month's map within 1 s, the condominium's
// year within 300 ms, each within three times the raw reads; the run with no
// day is reported.
#include "BenchFirm.h"

#include "listings/CashMap.h"
#include "listings/ChequeDeposit.h"
#include "listings/SummaryTables.h"
#include "listings/ui/MiscellaneousWindow.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/ui/ProgramStyle.h"
#include "core/ui/WorkWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    QDate desde;   // the month with the most cheques received
    QDate ate;
    QString condominio;   // the condominium with the most receipts
    int ano = 0;          // and the year of its latest receipt
    struct Exercise {
        QString condominio;
        QString exercicio;
        QDate inicio, fim;
    };
    Exercise quotas;      // the condominium with the most fractions, its latest budget
    Exercise despesas;    // the condominium with the most expenses, its latest budget
};

// The condominium's latest budget whose period holds documents: the one
// begun by `lastDay` (the day of its latest notice or expense). The next
// exercise's budget is ready before any of its months is billed, and a table
// of that period would be a table of noughts beside a raw read of nothing.
Firm::Exercise latestBudget(db::Database& db, const QString& condominio, const QDate& lastDay)
{
    const auto b = db.queryOne(QStringLiteral("SELECT Periodo, DtInicio, DtFim FROM TOrcamento WHERE CodCondominio = ? "
                                              "AND DtInicio IS NOT NULL AND DtFim IS NOT NULL AND DtInicio <= ? "
                                              "ORDER BY DtInicio DESC")
                                   + db.dialect().limit(1),
                               {condominio, lastDay});
    if (!b)
        throw std::runtime_error("the condominium has no budget with documents");
    return {condominio, b->text(u"Periodo"), b->date(u"DtInicio"), b->date(u"DtFim")};
}

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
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

// The rows of the window's lists, read raw.
std::size_t rawLists(Firm& f)
{
    db::Database& db = f.session.db();
    return countRows(db, QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE Estado = '2' ORDER BY CodCondominio"),
                     {})
        + countRows(db, QStringLiteral("SELECT CodUtilizador, Nome FROM TUtilizador ORDER BY Nome"), {})
        + countRows(db, QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica ORDER BY Nome"), {})
        + countRows(db, QStringLiteral("SELECT Nome FROM TEstadoContenc ORDER BY Nome"), {})
        + countRows(db, QStringLiteral("SELECT CodConta, Banco, Conta FROM contas.TConta WHERE CodTipoConta = 4"), {});
}

// The month's cheques, read raw with the names the slip prints.
std::size_t rawDeposit(Firm& f)
{
    db::Database& db = f.session.db();
    std::size_t n = 0;
    for (const char* table : {"TRecibo", "TCredito"})
        n += countRows(db,
                       QStringLiteral("SELECT D.CodCondominio, D.NDocumento, D.Banco, D.Valor, K.Nome, P.Nome FROM %1 D "
                                      "LEFT JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                                      "LEFT JOIN TPagador P ON D.CodPagador = P.CodPagador "
                                      "WHERE D.TipoDoc = 'C' AND D.Data >= ? AND D.Data <= ?")
                           .arg(QLatin1String(table)),
                       {f.desde, f.ate});
    n += countRows(db,
                   QStringLiteral("SELECT D.CodCondominio, D.NDocPagam, D.Valor, K.Nome, F.Nome FROM TDespesa D "
                                  "LEFT JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                                  "LEFT JOIN TFornecedor F ON D.CodFornecedor = F.CodFornecedor "
                                  "WHERE D.FormPagam = 'C' AND D.E = ? AND D.DtPag >= ? AND D.DtPag <= ?"),
                   {true, f.desde, f.ate});
    return n;
}

// The documents of a cash map, read raw with the names its rows print:
// receipts and credits by their date, revenues and expenses by the day paid.
std::size_t rawCashMap(Firm& f, const QString& condominio, const std::optional<QDate>& de, const std::optional<QDate>& ate)
{
    db::Database& db = f.session.db();
    auto where = [&](const QString& dateColumn, db::Params& params) {
        QString w = QStringLiteral(" WHERE 1 = 1");
        if (!condominio.isEmpty()) {
            w += QStringLiteral(" AND D.CodCondominio = ?");
            params.emplace_back(condominio);
        }
        if (de) {
            w += QStringLiteral(" AND ") + dateColumn + QStringLiteral(" >= ?");
            params.emplace_back(*de);
        }
        if (ate) {
            w += QStringLiteral(" AND ") + dateColumn + QStringLiteral(" <= ?");
            params.emplace_back(*ate);
        }
        return w;
    };
    std::size_t n = 0;
    for (const char* table : {"TRecibo", "TCredito"}) {
        db::Params params;
        const QString w = where(QStringLiteral("D.Data"), params);
        n += countRows(db,
                       QStringLiteral("SELECT D.TipoDoc, D.CodCondominio, P.Nome, D.Banco, D.NDocumento, D.Valor, D.Data FROM %1 D "
                                      "LEFT JOIN TPagador P ON D.CodPagador = P.CodPagador")
                               .arg(QLatin1String(table))
                           + w,
                       params);
    }
    db::Params params;
    const QString w = where(QStringLiteral("D.DtPag"), params);
    n += countRows(db,
                   QStringLiteral("SELECT D.FormPagam, D.CodCondominio, F.Nome, C.Banco, D.NDocumento, D.NDocPagam, D.Valor, "
                                  "D.DtDesp, D.DtPag FROM TDespesa D LEFT JOIN TFornecedor F ON D.CodFornecedor = F.CodFornecedor "
                                  "LEFT JOIN contas.TConta C ON D.CodContaBancaria = C.CodConta")
                       + w + QStringLiteral(" AND D.DtPag IS NOT NULL"),
                   params);
    return n;
}

void registerCashMap(db::Backend backend, const std::string& name, const std::function<listings::CashMapRequest(Firm&)>& request)
{
    benchmark::RegisterBenchmark(name.c_str(), [backend, request](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        const listings::CashMapRequest r = request(f);
        double total = 0;
        double raw = 0;
        std::size_t rows = 0;
        std::size_t rawRows = 0;
        double cpu = 0;
        double rawCpu = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const double c0 = bench::threadMilliseconds();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return listings::listaMapaCaixa(d, r, c);
                });
            const auto& report = std::get<listings::ListingReport>(outcome);
            const report::BuiltReport built = listings::builtReport(
                report, {listings::asRows(report.tabela1), listings::asRows(report.criterios)}, 0);
            rows = std::size_t(built.values.text(QStringLiteral("contagem")).toInt());
            const double c1 = bench::threadMilliseconds();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
            cpu += c1 - c0;
            QElapsedTimer u;
            u.start();
            rawRows = rawCashMap(f, r.condominio, r.period.start, r.period.end);
            rawCpu += bench::threadMilliseconds() - c1;
            raw += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(rows);
        state.counters["raw_rows"] = double(rawRows);
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? total / raw : 0;
        state.counters["cpu_to_raw"] = rawCpu > 0 ? cpu / rawCpu : 0;
        if (rows == 0 || rows != rawRows)
            state.SkipWithError("the map does not list the documents read raw");
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerSummary(db::Backend backend, const std::string& name, bool quotas)
{
    benchmark::RegisterBenchmark(name.c_str(), [backend, quotas](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        const Firm::Exercise& e = quotas ? f.quotas : f.despesas;
        listings::SummaryTableRequest r;
        r.condominio = e.condominio;
        r.exercicio = e.exercicio;
        r.inicio = e.inicio.toString(QStringLiteral("dd-MM-yyyy"));
        r.fim = e.fim.toString(QStringLiteral("dd-MM-yyyy"));
        r.tabela = quotas ? listings::SummaryTable::QuotasLiquidadas : listings::SummaryTable::Despesas;
        r.porTipo = true;
        const QDate from(e.inicio.year(), e.inicio.month(), 1);
        const QDate until = from.addMonths(12);
        double total = 0;
        double raw = 0;
        double cpu = 0;
        double rawCpu = 0;
        std::size_t rows = 0;
        std::size_t rawRows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const double c0 = bench::threadMilliseconds();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return listings::listaQuadroResumo(d, r, c);
                });
            const auto& report = std::get<listings::ListingReport>(outcome);
            const report::BuiltReport built = listings::builtReport(report, {listings::asRows(report.tabela1), {}}, 0);
            rows = built.values.findList(QStringLiteral("linhas"))->size();
            const double c1 = bench::threadMilliseconds();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
            cpu += c1 - c0;
            QElapsedTimer u;
            u.start();
            db::Database& db = f.session.db();
            if (quotas) {
                rawRows = (countRows(db, QStringLiteral("SELECT CodFraccao, TipoProc, DtEmissao, Valor, Debito FROM TAviso "
                                                                      "WHERE CodCondominio = ? AND DtEmissao >= ? AND DtEmissao < ?"),
                                                   {e.condominio, from, until})
                                         + countRows(db, QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ?"),
                                                     {e.condominio}));
            } else {
                rawRows = (countRows(db, QStringLiteral("SELECT CodRubrica, TipoProc, DtDesp, Valor FROM TDespesa "
                                                                      "WHERE CodCondominio = ? AND E = ? AND DtDesp >= ? AND DtDesp < ?"),
                                                   {e.condominio, false, from, until})
                                         + countRows(db, QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica"), {}));
            }
            rawCpu += bench::threadMilliseconds() - c1;
            raw += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(rows);
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? total / raw : 0;
        state.counters["cpu_to_raw"] = rawCpu > 0 ? cpu / rawCpu : 0;
        state.counters["raw_rows"] = double(rawRows);
        if (rows == 0)
            state.SkipWithError("the table printed nothing");
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

// The least a window of that kind costs to open: the same frame (its two
// commands and its six tabs) with no control on any page and no list read,
// made and shown the same way.
class EmptyFrame : public lumiro::ui::WorkWindow {
public:
    explicit EmptyFrame(Session& session)
        : WorkWindow(session,
                     {.objectName = QStringLiteral("l_frmValGerais"),
                      .captionText = txt::ListagensDiversas,
                      .commands = {{txt::Imprimir, QStringLiteral("Imprimir")}, {txt::Limpar, QStringLiteral("Limpar")}}})
    {
        auto* tabs = new QTabWidget(this);
        for (int text : {txt::MapaDeCaixa, txt::DepositoDeCheques, txt::FraccoesEmContencioso, txt::RubricasOrcamentadas,
                         txt::DeclaracaoDeIRS})
            tabs->addTab(new QWidget(tabs), session.text(text));
        addRow(tabs, 1);
    }
};

// The least any window costs: a top-level widget with one label.
std::unique_ptr<QWidget> bareWidget()
{
    auto window = std::make_unique<QWidget>();
    new QLabel(QStringLiteral("Listagens diversas"), window.get());
    return window;
}

// Makes, shows and paints a window: the milliseconds it took, and those of
// the benchmark's thread.
struct Opened {
    double ms = 0;
    double cpu = 0;
};
template <typename Make>
Opened openedIn(Make make)
{
    const double c = bench::threadMilliseconds();
    QElapsedTimer t;
    t.start();
    auto window = make();
    window->show();
    QCoreApplication::processEvents();
    return {milliseconds(t), bench::threadMilliseconds() - c};
}

void registerWindow(db::Backend backend, const std::string& engine)
{
    const std::string name = "miscellaneous_window/" + engine;
    benchmark::RegisterBenchmark(name.c_str(), [backend](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        double open = 0;
        double raw = 0;
        double frame = 0;
        double cpu = 0;
        double frameCpu = 0;
        double bare = 0;
        double bareCpu = 0;
        for (auto _ : state) {
            const Opened opened =
                openedIn([&] { return std::make_unique<listings::ui::MiscellaneousWindow>(f.session); });
            state.SetIterationTime(opened.ms / 1000);
            open += opened.ms;
            cpu += opened.cpu;
            QElapsedTimer r;
            r.start();
            benchmark::DoNotOptimize(rawLists(f));
            raw += milliseconds(r);
            const Opened empty = openedIn([&] { return std::make_unique<EmptyFrame>(f.session); });
            frame += empty.ms;
            frameCpu += empty.cpu;
            const Opened bareOne = openedIn(bareWidget);
            bare += bareOne.ms;
            bareCpu += bareOne.cpu;
        }
        const double n = double(state.iterations());
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? open / raw : 0;
        state.counters["cpu_ms"] = cpu / n;
        state.counters["frame_ms"] = frame / n;
        state.counters["to_frame"] = frame > 0 ? open / frame : 0;
        state.counters["cpu_to_frame"] = frameCpu > 0 ? cpu / frameCpu : 0;
        state.counters["bare_widget_ms"] = bare / n;
        state.counters["bare_cpu_ms"] = bareCpu / n;
        state.counters["raw_to_bare"] = bare > 0 ? raw / bare : 0;
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerDeposit(db::Backend backend, const std::string& engine)
{
    const std::string name = "cheque_deposit_month/" + engine;
    benchmark::RegisterBenchmark(name.c_str(), [backend](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        listings::ChequeDepositRequest r;
        r.period = {f.desde, f.ate};
        double total = 0;
        double raw = 0;
        std::size_t rows = 0;
        std::size_t rawRows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return listings::listaDepositoCheques(d, r, c);
                });
            const auto* report = std::get_if<listings::ListingReport>(&outcome);
            if (report) {
                const report::BuiltReport built =
                    listings::builtReport(*report, {{}, listings::asRows(report->criterios)}, 0);
                rows = std::size_t(built.values.text(QStringLiteral("contagem")).toInt());
            }
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
            QElapsedTimer u;
            u.start();
            rawRows = rawDeposit(f);
            raw += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(rows);
        state.counters["raw_rows"] = double(rawRows);
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? total / raw : 0;
        if (rows == 0 || rows != rawRows)
            state.SkipWithError("the slip does not list the month's cheques");
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    registerWindow(backend, engine);
    registerDeposit(backend, engine);
    registerCashMap(backend, "cash_map_month/" + engine, [](Firm& f) {
        listings::CashMapRequest r;
        r.period = {f.desde, f.ate};
        return r;
    });
    registerCashMap(backend, "cash_map_condominium_year/" + engine, [](Firm& f) {
        listings::CashMapRequest r;
        r.condominio = f.condominio;
        r.period = {QDate(f.ano, 1, 1), QDate(f.ano, 12, 31)};
        return r;
    });
    registerCashMap(backend, "cash_map_no_day/" + engine, [](Firm&) { return listings::CashMapRequest{}; });
    registerSummary(backend, "summary_quotas_by_type/" + engine, true);
    registerSummary(backend, "summary_expenses_by_type/" + engine, false);
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    // The month of the latest cheque received.
    const db::Value last = db.scalar(QStringLiteral("SELECT MAX(Data) FROM TRecibo WHERE TipoDoc = 'C'"));
    if (last.isNull())
        throw std::runtime_error("the firm has no cheques");
    const QDate day = last.toDate();
    f.desde = QDate(day.year(), day.month(), 1);
    f.ate = f.desde.addMonths(1).addDays(-1);
    f.condominio = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TRecibo GROUP BY CodCondominio "
                                              "ORDER BY COUNT(*) DESC, CodCondominio")
                               + db.dialect().limit(1))
                       ->text(u"CodCondominio");
    f.ano = db.scalar(QStringLiteral("SELECT MAX(Data) FROM TRecibo WHERE CodCondominio = ?"), {f.condominio})
                .toDate()
                .year();
    const QString quotas = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TFraccao GROUP BY CodCondominio "
                                                      "ORDER BY COUNT(*) DESC, CodCondominio")
                                       + db.dialect().limit(1))
                               ->text(u"CodCondominio");
    f.quotas = latestBudget(db, quotas,
                            db.scalar(QStringLiteral("SELECT MAX(DtEmissao) FROM TAviso WHERE CodCondominio = ?"), {quotas})
                                .toDate());
    const QString despesas = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TDespesa GROUP BY CodCondominio "
                                                        "ORDER BY COUNT(*) DESC, CodCondominio")
                                         + db.dialect().limit(1))
                                 ->text(u"CodCondominio");
    f.despesas = latestBudget(
        db, despesas,
        db.scalar(QStringLiteral("SELECT MAX(DtDesp) FROM TDespesa WHERE CodCondominio = ? AND E = ?"), {despesas, false})
            .toDate());
    std::printf("[%s] cheques of %s to %s; summary tables of %s (%s) and %s (%s)\n",
                backend == db::Backend::Sqlite ? "sqlite" : "postgres", qPrintable(f.desde.toString(Qt::ISODate)),
                qPrintable(f.ate.toString(Qt::ISODate)), qPrintable(f.quotas.condominio), qPrintable(f.quotas.exercicio),
                qPrintable(f.despesas.condominio), qPrintable(f.despesas.exercicio));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    lumiro::ui::installProgramStyle();
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
