// Benchmark of the import of a legacy pair: the generated firm's rows, given
// through the source seam in the forms the reading library gives, written
// into a new data folder, beside raw inserts of the same rows into a new
// data folder in the same run.
//
//   lumiro_import_bench [--scale=S] [--seed=N] [--data-folder=DIR] [benchmark flags]
//
// The import writes the files of a data folder: the embedded engine only.
// Counters: import_ms (the whole import: the new folder, the rows converted
// and checked, the users' passwords hashed, the rename), raw_ms (a new folder
// and the same rows inserted as values, in one transaction), import_to_raw,
// passwords_ms (hashing as many passwords as the firm has users, which the
// raw inserts do not), import_to_raw_without_passwords and rows. It fails when an import refuses the firm or writes another
// number of rows.
#include "BenchFirm.h"

#include "core/db/DatabaseOpener.h"
#include "core/db/RowWrite.h"
#include "core/db/Schema.h"
#include "legacy/FolderImport.h"
#include "legacy/MemorySource.h"
#include "shell/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace lumiro;

namespace {

namespace schema = db::schema;

// The firm as a legacy pair at the last version, and the same rows as values.
struct Pair {
    legacy::MemorySource source;
    struct Table {
        const schema::Table* table;
        QStringList columns;
        std::vector<db::Params> rows;
    };
    std::vector<Table> raw;
    std::int64_t rows = 0;
    std::int64_t users = 0; // with a password to hash
};

std::unique_ptr<Pair> pairOf(db::Database& firm)
{
    auto pair = std::make_unique<Pair>();
    const auto adjust = [](const schema::Table& t, db::Params& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const QString& column = t.columns[i].name;
            // The legacy program kept passwords in clear.
            if (t.name == QLatin1String("TUtilizador") && column == QLatin1String("Senha"))
                row[i] = QStringLiteral("senha");
            if (t.name == QLatin1String("TSetup") && column == QLatin1String("AppVer"))
                row[i] = schema::appVersion();
        }
    };
    // Every table the pair holds, also one without rows: the raw inserts
    // empty it as the import's new folder has it.
    for (const schema::Table& t : schema::tables()) {
        if (t.name == schema::changeMarkTable)
            continue;
        Pair::Table raw{&t, {}, {}};
        for (const schema::Column& c : t.columns)
            raw.columns << c.name;
        pair->raw.push_back(std::move(raw));
    }
    const auto keep = [&pair](const schema::Table& t, db::Params& row) {
        for (Pair::Table& raw : pair->raw)
            if (raw.table == &t)
                raw.rows.push_back(row);
        if (t.name == QLatin1String("TUtilizador"))
            ++pair->users;
        ++pair->rows;
    };
    pair->source = legacy::MemorySource::of(firm, adjust, keep);
    return pair;
}

std::unique_ptr<bench::BenchDatabase> firm;
std::unique_ptr<Pair> pair;

void rawInserts(const InstallSettings& settings)
{
    auto db = db::openDatabases(settings);
    db::Transaction tx(*db);
    for (const Pair::Table& t : pair->raw) {
        db->exec(QStringLiteral("DELETE FROM %1").arg(t.table->qualifiedName()));
        for (std::size_t i = 0; i < t.rows.size(); i += 200)
            db::insertRows(*db, t.table->qualifiedName(), t.columns,
                           std::vector<db::Params>(t.rows.begin() + std::ptrdiff_t(i),
                                                   t.rows.begin() + std::ptrdiff_t(std::min(i + 200, t.rows.size()))));
    }
    tx.commit();
}

void importBenchmark(benchmark::State& state)
{
    double importMs = 0;
    double rawMs = 0;
    double passwordsMs = 0;
    int n = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        InstallSettings settings = firm->settings();
        settings.dataFolder = QDir(dir.path()).filePath(QStringLiteral("importada"));
        QElapsedTimer clock;
        clock.start();
        const legacy::ImportReport report = legacy::importIntoNewFolder(pair->source, settings);
        importMs += double(clock.nsecsElapsed()) / 1e6;
        std::int64_t imported = 0;
        for (const auto& r : report.rows)
            imported += r.rows;
        if (imported != pair->rows)
            throw std::runtime_error("the import wrote another number of rows");

        settings.dataFolder = QDir(dir.path()).filePath(QStringLiteral("crua"));
        clock.restart();
        rawInserts(settings);
        rawMs += double(clock.nsecsElapsed()) / 1e6;

        // The users' passwords, hashed by the import (the raw inserts store
        // them as they are): their share of the import's time.
        clock.restart();
        for (std::int64_t u = 0; u < pair->users; ++u)
            benchmark::DoNotOptimize(shell::password::hash(QStringLiteral("senha")));
        passwordsMs += double(clock.nsecsElapsed()) / 1e6;
        ++n;
    }
    state.counters["import_ms"] = importMs / n;
    state.counters["raw_ms"] = rawMs / n;
    state.counters["import_to_raw"] = importMs / rawMs;
    state.counters["passwords_ms"] = passwordsMs / n;
    state.counters["import_to_raw_without_passwords"] = (importMs - passwordsMs) / rawMs;
    state.counters["rows"] = double(pair->rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Config config;
    return bench::runBenchmarks(
        argc, argv, config,
        [&config](db::Backend backend) {
            if (backend != db::Backend::Sqlite)
                return;
            firm = std::make_unique<bench::BenchDatabase>(backend, config);
            pair = pairOf(firm->connection());
            benchmark::RegisterBenchmark("import_pair/sqlite", importBenchmark)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
        },
        {}, [] {
            pair.reset();
            firm.reset();
        });
}
