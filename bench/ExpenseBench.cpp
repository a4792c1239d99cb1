// Benchmarks of the expense list and the transfer orders on the large
// database of a management firm: the first screen of the expense list with
// no filter (the window, its first block over every active condominium's
// expenses and the total of the whole filter), beside reading the same list
// whole in the same run (`whole_ms`, `to_whole`); and report 101 of 200
// marked expenses of the condominium with the most, built and written to a
// PDF file.
//
//   lumiro_expense_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The goals: the first screen within 100 ms, the report within 2 s.
#include "BenchFirm.h"

#include "expenses/ExpenseList.h"
#include "expenses/TransferOrders.h"
#include "expenses/ui/ExpenseListWindow.h"

#include "core/Session.h"
#include "core/db/DatabaseOpener.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    report::ReportRegistry reports;
    QString largest;          // the condominium with the most expenses
    QStringList marked;       // 200 of its expenses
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

void registerAll(db::Backend backend)
{
    registerBenchmark("expenses_first_screen", backend, [](Firm& f, benchmark::State& state) {
        double total = 0;
        int rows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            expenses::ui::ExpenseListWindow w(f.session, nullptr, false, rights::RightsRow{true, true, true, true});
            w.show();
            w.verCommand()->trigger();
            QApplication::processEvents();
            const double ms = milliseconds(t);
            rows = w.grid()->rowCount();
            state.SetIterationTime(ms / 1000);
            total += ms;
        }
        QElapsedTimer t;
        t.start();
        const expenses::ExpenseList list(false);
        const std::vector<QStringList> all = list.table().rows(f.session.db(), list.query({}), -1);
        const double whole = milliseconds(t);
        state.counters["rows_read"] = rows;
        state.counters["expenses"] = double(all.size());
        state.counters["whole_ms"] = whole;
        state.counters["to_whole"] = whole > 0 ? total / double(state.iterations()) / whole : 0;
    });
    registerBenchmark("transfer_orders_200", backend, [](Firm& f, benchmark::State& state) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ordens.pdf"));
        std::size_t lines = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const auto presented = ui::report::buildReport(nullptr, f.session, expenses::kTransferOrders,
                                                           expenses::TransferOrdersOptions{f.largest, f.marked});
            if (!presented)
                throw std::runtime_error("report 101 was not built");
            ui::report::reportPresenter().writePdf(f.session, *presented, pdf);
            state.SetIterationTime(milliseconds(t) / 1000);
            if (const auto* l = presented->built.values.findList(QStringLiteral("linhas")))
                lines = l->size();
        }
        state.counters["lines"] = double(lines);
    });
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    expenses::registerReports(f.reports);
    f.session.reports = &f.reports;
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TDespesa WHERE E = ? "
                                                    "AND CodFornecedor IS NOT NULL GROUP BY CodCondominio "
                                                    "ORDER BY COUNT(*) DESC, CodCondominio")
                                         + db.dialect().limit(1),
                                     {false});
    if (!largest)
        throw std::runtime_error("the firm has no expenses");
    f.largest = largest->text(u"CodCondominio");
    db.forEach(QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodCondominio = ? AND E = ? "
                              "AND CodFornecedor IS NOT NULL ORDER BY CodDespesa DESC")
                   + db.dialect().limit(200),
               {f.largest, false}, [&f](const db::Row& r) {
                   f.marked << QString::number(r.integer(u"CodDespesa"));
                   return true;
               });
    std::printf("[%s] condominium %s: %lld expenses, %lld marked\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                qPrintable(f.largest), static_cast<long long>(largest->integer(u"n")),
                static_cast<long long>(f.marked.size()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
