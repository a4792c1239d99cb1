// Benchmarks of a list read block by block on the large database of a
// management firm: every notice of every condominium (about 700,000 at full
// scale) with the notice ledger's columns, in the grid model that reads a
// block when the list opens and the next ones as it scrolls.
//
//   lumiro_list_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                     [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench; a firm made beforehand by
// lumiro_generate is given with --data-folder (SQLite) or --server-database
// (PostgreSQL).
#include "BenchFirm.h"

#include "core/Dates.h"
#include "core/ListBlocks.h"
#include "core/db/DatabaseOpener.h"
#include "core/ui/BlockListModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

std::map<db::Backend, std::unique_ptr<bench::BenchDatabase>> databases;

// The notices with their fraction, charge run and payer, as the notice
// ledger shows them, of every condominium.
lists::ListQuery noticeList()
{
    return lists::ListQuery(
        QStringLiteral("a.CodAviso, a.CodCondominio, a.NAviso, a.DtEmissao, a.CodFraccao, p.Descricao, g.Nome, "
                       "a.Valor, a.Debito"),
        QStringLiteral("TAviso a JOIN TPagador g ON g.CodPagador = a.CodPagador "
                       "JOIN TProcessamento p ON p.CodProcessamento = a.CodProc"));
}

QStringList noticeTexts(const db::Row& r)
{
    return {r.text(u"CodAviso"),    r.text(u"CodCondominio"),
            r.text(u"NAviso"),      dates::format(r.date(u"DtEmissao")),
            r.text(u"CodFraccao"),  r.text(u"Descricao"),
            r.text(u"Nome"),        r.money(u"Valor").format(),
            r.money(u"Debito").format()};
}

const lists::SortOrder kByNumber{{QStringLiteral("a.CodCondominio"), QStringLiteral("a.NAviso"), QStringLiteral("a.CodAviso")}, false};
const lists::SortOrder kNewestFirst{{QStringLiteral("a.DtEmissao"), QStringLiteral("a.CodAviso")}, true};
const lists::SortOrder kByNumberDescending{{QStringLiteral("a.NAviso"), QStringLiteral("a.CodAviso")}, true};

std::unique_ptr<ui::BlockListModel> newModel(db::Database& db)
{
    auto model = std::make_unique<ui::BlockListModel>(db, noticeList(), noticeTexts);
    model->setHeaders({QString(), QStringLiteral("Condomínio"), QStringLiteral("Aviso"), QStringLiteral("Data"),
                       QStringLiteral("Fracção"), QStringLiteral("Processamento"), QStringLiteral("Condómino"),
                       QStringLiteral("Valor"), QStringLiteral("Em débito")});
    return model;
}

template <typename Body>
void registerBenchmark(const std::string& name, db::Backend backend, Body body)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    benchmark::RegisterBenchmark((name + "/" + engine).c_str(), [backend, body](benchmark::State& state) {
        body(*databases.at(backend), state);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void registerAll(db::Backend backend)
{
    // Opening the list: the first block in the list's first order.
    registerBenchmark("notices_first_screen", backend, [](bench::BenchDatabase& d, benchmark::State& state) {
        for (auto _ : state) {
            auto model = newModel(d.connection());
            model->setOrder(kByNumber, 1);
            benchmark::DoNotOptimize(model->rowCount());
        }
    });
    // A click on a header label: the list read again from its start in
    // another order.
    auto resort = [](const lists::SortOrder& order, int column) {
        return [order, column](bench::BenchDatabase& d, benchmark::State& state) {
            auto model = newModel(d.connection());
            model->setOrder(kByNumber, 1);
            for (auto _ : state) {
                model->setOrder(order, column);
                benchmark::DoNotOptimize(model->rowCount());
            }
        };
    };
    registerBenchmark("notices_resort_newest_first", backend, resort(kNewestFirst, 3));
    registerBenchmark("notices_resort_number_descending", backend, resort(kByNumberDescending, 2));
    // Scrolling: each next block, ever deeper into the list.
    registerBenchmark("notices_next_block", backend, [](bench::BenchDatabase& d, benchmark::State& state) {
        auto model = newModel(d.connection());
        model->setOrder(kNewestFirst, 3);
        for (auto _ : state) {
            if (!model->canFetchMore({}))
                model->setOrder(kNewestFirst, 3);
            model->fetchMore({});
        }
        state.counters["rows"] = model->rowCount();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Config config;
    if (!bench::readConfig(argc, argv, config))
        return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    int status = 0;
    try {
        for (const db::Backend backend : {db::Backend::Sqlite, db::Backend::Postgres}) {
            if (backend == db::Backend::Sqlite ? !config.sqlite : !config.postgres)
                continue;
            databases[backend] = std::make_unique<bench::BenchDatabase>(backend, config);
            const std::int64_t notices = databases[backend]->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso")).toInt();
            std::printf("[%s] %lld notices\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                        static_cast<long long>(notices));
            registerAll(backend);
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
    databases.clear();
    benchmark::Shutdown();
    return status;
}
