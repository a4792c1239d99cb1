// The condominium list with 2,000 condominiums: the list query and the grid
// model filled from it, when the window opens (code order) and on a re-sort
// by a header label (name order, all states).
#include "condominiums/CondominiumList.h"
#include "core/InstallSettings.h"
#include "core/db/DatabaseOpener.h"
#include "core/ui/DataGrid.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace lumiro;
using condominiums::CondominiumList;

namespace {

constexpr int kCondominiums = 2000;

// Owns the temporary folder and the database opened in it; members are destroyed in reverse order,
// so the database is closed before the folder is removed.
struct Firm {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

// Built on the first call by the static initializer and shared by both benchmarks, so the 2,000
// rows are inserted once per run, outside every timed loop.
Firm& firm()
{
    static std::unique_ptr<Firm> f = [] {
        auto f = std::make_unique<Firm>();
        InstallSettings settings = InstallSettings::defaults();
        settings.dataFolder = f->dir.filePath(QStringLiteral("data"));
        settings.workstationFolder = f->dir.filePath(QStringLiteral("ws"));
        f->db = db::openDatabases(settings);
        db::Transaction tx(*f->db);
        for (int i = 0; i < kCondominiums; ++i) {
            // The code is i in base 36, zero-padded to four characters and upper-cased: i = 1295
            // gives "zz", then "00ZZ".
            const QString code = QStringLiteral("%1").arg(i, 4, 36, QLatin1Char('0')).toUpper();
            // The name number (i * 7919) % 2000 takes each value 0..1999 once, since 7919 shares
            // no factor with 2000 (i = 1 gives 1919), so name order differs from code order;
            // Estado cycles 1, 2, 3.
            f->db->exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado, Exercicio, NZonas, "
                                       "NFraccoes, Permilagem, Morada, NContribuinte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {code, QStringLiteral("Edifício %1 da Rua %2").arg((i * 7919) % kCondominiums).arg(i % 97),
                         QString::number(i % 3 + 1), 2024, i % 5 + 1, i % 40 + 4, Money::fromUnits(1000),
                         QStringLiteral("Rua %1, Lisboa").arg(i), QStringLiteral("5%1").arg(i, 8, 10, QLatin1Char('0'))});
        }
        tx.commit();
        return f;
    }();
    return *f;
}

// The model is made once; each iteration searches again and replaces its rows, and the rows
// counter keeps the count of the last iteration.
void fill(benchmark::State& state, CondominiumList::Sort sort, CondominiumList::States states)
{
    Firm& f = firm();
    ui::GridModel model;
    model.setHeaders({QString(), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Zonas"),
                      QStringLiteral("Fracções"), QStringLiteral("Permil."), QStringLiteral("Exerc."),
                      QStringLiteral("Estado")});
    const CondominiumList::Filter filter;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto lines = CondominiumList::search(*f.db, filter, states, sort, 0);
        std::vector<QStringList> grid;
        grid.reserve(lines.size());
        for (const auto& l : lines)
            grid.push_back({l.code, l.code, l.nome, l.nZonas, l.nFraccoes, l.permilagem, l.exercicio, l.estado});
        model.setRows(std::move(grid));
        rows = std::size_t(model.rowCount());
    }
    state.counters["rows"] = double(rows);
}

void BM_CondominiumListOpen(benchmark::State& state)
{
    fill(state, CondominiumList::Sort::Codigo, CondominiumList::States{});
}

void BM_CondominiumListResortAllStates(benchmark::State& state)
{
    // All three flags are set, where the opening benchmark passes an empty States.
    fill(state, CondominiumList::Sort::Nome, CondominiumList::States{true, true, true});
}

} // namespace

BENCHMARK(BM_CondominiumListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CondominiumListResortAllStates)->Unit(benchmark::kMillisecond);
