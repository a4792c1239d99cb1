// Benchmarks of the notices ledger (frmAvisos) and the list of a
// condominium's documents (report 72) on the large database of a management
// firm, over its condominium with the most notices: the ledger's first
// screen in each of its seven orders (the list read from its start in the
// order of the label clicked, its first block shown and the totals of the
// whole filter), beside reading the same list whole into texts in the same
// run (`whole_ms`, `to_whole`); and report 72 of every document of that
// condominium (its years of notices, receipts and credits) built and laid
// out in pages, beside the raw reads of its rows (`raw_ms`, `to_raw`).
//
//   lumiro_ledger_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                       [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The goals: the first screen within 100 ms in every order, report 72
// within 3 s.
#include "BenchFirm.h"

#include "receivables/DocumentListReport.h"
#include "receivables/NoticeLedger.h"
#include "receivables/ui/NoticeLedgerWindow.h"

#include "core/Dates.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/ListGrid.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    report::ReportRegistry reports;
    QString largest;          // the condominium with the most notices
    std::int64_t notices = 0; // its notices
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

template <typename Body>
benchmark::internal::Benchmark* registerBenchmark(const std::string& name, db::Backend backend, Body body)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    return benchmark::RegisterBenchmark((name + "/" + engine).c_str(), [backend, body](benchmark::State& state) {
               body(*firms.at(backend), state);
           })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

// The ledger over the condominium, every notice ("ver todos"), listed.
std::unique_ptr<receivables::ui::NoticeLedgerWindow> ledgerOf(Firm& f)
{
    auto w = std::make_unique<receivables::ui::NoticeLedgerWindow>(f.session, nullptr,
                                                                   rights::RightsRow{true, true, true, true});
    w->resize(1000, 700);
    w->show();
    QComboBox* condominio = w->findChild<QComboBox*>(QStringLiteral("CmbCondominio"));
    condominio->setEditText(f.largest);
    w->findChild<QComboBox*>(QStringLiteral("cmbdebito"))->setCurrentIndex(1);
    if (!w->mostrarAvisos())
        throw std::runtime_error("the ledger did not list the condominium");
    QApplication::processEvents();
    return w;
}

// The raw reads of the report's rows: each table's documents of the
// condominium with the payer's name.
std::size_t rawDocuments(Firm& f)
{
    std::size_t rows = 0;
    db::Database& db = f.session.db();
    for (const char* sql :
         {"SELECT r.NRecibo, r.Data, r.Valor, g.Nome FROM TRecibo r LEFT JOIN TPagador g ON g.CodPagador = r.CodPagador "
          "WHERE r.CodCondominio = ?",
          "SELECT a.NAviso, a.DtEmissao, a.CodFraccao, a.Valor, a.Debito, a.Descricao, g.Nome FROM TAviso a "
          "LEFT JOIN TPagador g ON g.CodPagador = a.CodPagador WHERE a.CodCondominio = ?",
          "SELECT k.NCredito, k.Data, k.CodFraccao, k.Valor, k.Credito, g.Nome FROM TCredito k "
          "LEFT JOIN TPagador g ON g.CodPagador = k.CodPagador WHERE k.CodCondominio = ?"})
        db.forEach(QString::fromLatin1(sql), {f.largest}, [&](const db::Row&) {
            ++rows;
            return true;
        });
    return rows;
}

void registerAll(db::Backend backend)
{
    for (int column = receivables::LedgerNumero; column <= receivables::LedgerDebito; ++column) {
        const std::string name =
            "ledger_first_screen_" + receivables::noticeLedger().order(column).columns.first().section(QLatin1Char('.'), 1).toStdString();
        registerBenchmark(name, backend, [column](Firm& f, benchmark::State& state) {
            auto w = ledgerOf(f);
            QHeaderView* header = w->grid()->horizontalHeader();
            double total = 0;
            for (auto _ : state) {
                QElapsedTimer t;
                t.start();
                emit header->sectionClicked(column);
                QApplication::processEvents();
                const double ms = milliseconds(t);
                state.SetIterationTime(ms / 1000);
                total += ms;
            }
            QElapsedTimer t;
            t.start();
            const std::vector<QStringList> all =
                receivables::noticeLedger().rows(f.session.db(), w->grid()->query(), column);
            const double whole = milliseconds(t);
            state.counters["rows_read"] = w->grid()->rowCount();
            state.counters["blocks_read"] = w->grid()->listModel()->blocksRead();
            state.counters["notices"] = double(all.size());
            state.counters["whole_ms"] = whole;
            state.counters["to_whole"] = whole > 0 ? total / double(state.iterations()) / whole : 0;
        });
    }
    registerBenchmark("document_list_72", backend, [](Firm& f, benchmark::State& state) {
        double total = 0;
        int pages = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            receivables::DocumentListOptions o;
            o.condominio = f.largest;
            const auto presented = ui::report::buildReport(nullptr, f.session, receivables::kDocumentListReport, o);
            if (!presented)
                throw std::runtime_error("report 72 was not built");
            pages = ui::report::layOut(f.session, *presented)->pageCount();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
        }
        QElapsedTimer t;
        t.start();
        const std::size_t rows = rawDocuments(f);
        const double raw = milliseconds(t);
        state.counters["documents"] = double(rows);
        state.counters["pages"] = pages;
        state.counters["raw_ms"] = raw;
        state.counters["to_raw"] = raw > 0 ? total / double(state.iterations()) / raw : 0;
    });
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    receivables::registerDocumentList(f.reports);
    f.session.reports = &f.reports;
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TAviso "
                                                    "GROUP BY CodCondominio ORDER BY COUNT(*) DESC, CodCondominio")
                                     + db.dialect().limit(1));
    if (!largest)
        throw std::runtime_error("the firm has no notices");
    f.largest = largest->text(u"CodCondominio");
    f.notices = largest->integer(u"n");
    const auto span = db.queryOne(QStringLiteral("SELECT MIN(DtEmissao) AS de, MAX(DtEmissao) AS ate FROM TAviso "
                                                 "WHERE CodCondominio = ?"),
                                  {f.largest});
    std::printf("[%s] largest condominium %s: %lld notices from %s to %s\n",
                backend == db::Backend::Sqlite ? "sqlite" : "postgres", qPrintable(f.largest),
                static_cast<long long>(f.notices), qPrintable(dates::format(span->date(u"de"))),
                qPrintable(dates::format(span->date(u"ate"))));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
