// Benchmarks of the movements window on long bank accounts of a generated
// firm: the real window, an account chosen, its first screen (the first
// block of movements read and the window painted) and then its four figures
// (book balance, reconciled total, balance at a day, total of the rows
// listed), each beside a raw read of the same run: the first block read by
// its bare query, and the account's movements summed once by a bare SUM.
//
//   lumiro_movements_bench [--long-accounts=N,N...] [--scale=S] [--seed=N]
//                          [--engine=sqlite|postgres|both] [--data-folder=DIR]
//                          [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench; the firm it generates gets
// one account of general use for each count of --long-accounts (default
// 50000,200000; none with an empty list), as lumiro_generate --long-accounts
// does. The benchmarks take the firm's longest accounts, as many as the list
// names (one when it is empty). The goals: the first
// screen within 100 ms, the figures within 100 ms more, at 50,000 and at
// 200,000 movements in one account. Each benchmark also reports the
// processor time of the program's thread (`cpu_ms`), which a loaded machine
// disturbs less than the wall time.
#include "BenchFirm.h"

#include "banking/Movements.h"
#include "banking/ui/MovementsWindow.h"
#include "core/Session.h"
#include "core/ui/ProgramStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Account {
    std::int64_t code = 0;
    std::int64_t movements = 0;
};

struct Firm : bench::FirmSession {
    std::vector<Account> accounts; // the longest, shortest first
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The first block as the grid reads it, by its bare query.
double rawBlock(db::Database& db, const Account& a)
{
    QElapsedTimer t;
    t.start();
    const auto rows = db.query(QStringLiteral("SELECT nid, DataMov, DataValor, Aplicacao, Descricao, COALESCE(Valor, 0), "
                                              "Aplicacao FROM contas.TMovimentos WHERE nidConta = ? AND DataMov >= ? "
                                              "AND DataMov <= ? ORDER BY DataMov DESC, nid DESC")
                                   + db.dialect().limit(200),
                               {a.code, banking::Movements::firstDay(), QDate(2999, 12, 31)});
    benchmark::DoNotOptimize(rows.size());
    return milliseconds(t);
}

// The account's movements summed once.
Money rawSum(db::Database& db, const Account& a, double* ms)
{
    QElapsedTimer t;
    t.start();
    const Money sum = db.scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos WHERE nidConta = ?"), {a.code})
                          .toMoney();
    *ms = milliseconds(t);
    return sum;
}

// The movements window with the account chosen as the user chooses it: the
// first screen (the window painted) and the figures that follow it.
struct Opening {
    double firstScreen = 0;
    double figures = 0;
    double firstScreenCpu = 0;
    double figuresCpu = 0;
    QString bookBalance;
};

Opening choose(banking::ui::MovementsWindow& w, const Account& a)
{
    auto* banco = w.findChild<QComboBox*>(QStringLiteral("cmbBanco"));
    banco->setCurrentIndex(banco->findData(QVariant::fromValue(a.code)));
    bool shown = false;
    const QMetaObject::Connection c =
        QObject::connect(&w, &banking::ui::MovementsWindow::figuresShown, [&shown] { shown = true; });
    Opening o;
    QElapsedTimer t;
    const double cpu0 = bench::threadMilliseconds();
    t.start();
    emit banco->activated(banco->currentIndex());
    w.repaint();
    o.firstScreen = milliseconds(t);
    const double cpu1 = bench::threadMilliseconds();
    o.firstScreenCpu = cpu1 - cpu0;
    if (shown) {
        // Figures read before the first screen came with its whole wait.
        o.figures = o.firstScreen;
        o.figuresCpu = o.firstScreenCpu;
    } else {
        while (!shown)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        o.figures = milliseconds(t) - o.firstScreen;
        o.figuresCpu = bench::threadMilliseconds() - cpu1;
    }
    QObject::disconnect(c);
    o.bookBalance = w.findChild<QLabel*>(QStringLiteral("lblSaldoContabilistico"))->text();
    return o;
}

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    for (std::size_t i = 0; i < firms.at(backend)->accounts.size(); ++i) {
        const std::string size = std::to_string(firms.at(backend)->accounts[i].movements);
        // Each benchmark's time is one part of choosing the account: the first
        // screen, or the figures after it.
        for (const bool figures : {false, true}) {
            const std::string name =
                std::string(figures ? "movements_figures/" : "movements_first_screen/") + size + "/" + engine;
            benchmark::RegisterBenchmark(name.c_str(), [backend, i, figures](benchmark::State& state) {
                Firm& f = *firms.at(backend);
                const Account& a = f.accounts[i];
                banking::ui::MovementsWindow w(f.session, rights::RightsRow{true, true, true, true});
                w.resize(820, 620);
                w.show();
                QApplication::processEvents();
                double total = 0;
                double cpu = 0;
                Opening last;
                for (auto _ : state) {
                    last = choose(w, a);
                    const double ms = figures ? last.figures : last.firstScreen;
                    state.SetIterationTime(ms / 1000);
                    total += ms;
                    cpu += figures ? last.figuresCpu : last.firstScreenCpu;
                }
                double sumMs = 0;
                const Money sum = rawSum(f.session.db(), a, &sumMs);
                if (last.bookBalance != banking::Movements::amountText(sum)) {
                    state.SkipWithError("the book balance shown is not the sum of the account's movements");
                    return;
                }
                const double n = double(state.iterations());
                const double raw = figures ? sumMs : rawBlock(f.session.db(), a);
                state.counters["movements"] = double(a.movements);
                state.counters["cpu_ms"] = cpu / n;
                state.counters[figures ? "raw_sum_ms" : "raw_block_ms"] = raw;
                state.counters["to_raw"] = raw > 0 ? total / n / raw : 0;
            })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
        }
    }
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    const int wanted = std::max<int>(1, int(config.longAccounts.size()));
    for (const db::Row& r : db.query(QStringLiteral("SELECT nidConta, COUNT(*) AS n FROM contas.TMovimentos "
                                                    "GROUP BY nidConta ORDER BY COUNT(*) DESC, nidConta")
                                     + db.dialect().limit(wanted)))
        f.accounts.insert(f.accounts.begin(), {r.integer(u"nidConta"), r.integer(u"n")});
    if (f.accounts.empty())
        throw std::runtime_error("the firm has no bank movements");
    for (const Account& a : f.accounts)
        std::printf("[%s] account %lld: %lld movements\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                    static_cast<long long>(a.code), static_cast<long long>(a.movements));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    ui::installProgramStyle();
    bench::Config config;
    config.longAccounts = {50000, 200000};
    return bench::runBenchmarks(
        argc, argv, config,
        [&config](db::Backend backend) {
            auto firm = std::make_unique<Firm>();
            prepare(*firm, backend, config);
            firms[backend] = std::move(firm);
        },
        [] {
            for (const auto& entry : firms)
                registerAll(entry.first);
        },
        [] { firms.clear(); });
}
