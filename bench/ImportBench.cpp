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
using legacy::LegacyType;

LegacyType legacyType(schema::Type t)
{
    switch (t) {
    case schema::Type::Text: return LegacyType::Text;
    case schema::Type::Memo: return LegacyType::Memo;
    case schema::Type::Integer:
    case schema::Type::AutoNumber: return LegacyType::Long;
    case schema::Type::Money: return LegacyType::Currency;
    case schema::Type::Boolean: return LegacyType::Boolean;
    case schema::Type::Date:
    case schema::Type::DateTime: return LegacyType::DateTime;
    case schema::Type::Real: return LegacyType::Double;
    case schema::Type::Blob: return LegacyType::Binary;
    }
    return LegacyType::Other;
}

// A stored value as the reading library writes it.
legacy::RawValue libraryForm(const db::Value& v, schema::Type t)
{
    if (v.isNull())
        return std::nullopt;
    switch (t) {
    case schema::Type::Text:
    case schema::Type::Memo: return v.toText().toUtf8();
    case schema::Type::Integer:
    case schema::Type::AutoNumber: return QByteArray::number(qlonglong(v.toInt()));
    case schema::Type::Money: return v.toMoney().toPlainString().toLatin1();
    case schema::Type::Boolean: return QByteArray(v.toBool() ? "1" : "0");
    case schema::Type::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1();
    case schema::Type::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    case schema::Type::Real: return QByteArray::number(v.toReal(), 'g', 17);
    case schema::Type::Blob: return v.toBlob();
    }
    return std::nullopt;
}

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
    for (const schema::Table& t : schema::tables()) {
        if (t.name == schema::changeMarkTable)
            continue;
        std::vector<legacy::SourceColumn> columns;
        QStringList names;
        for (const schema::Column& c : t.columns) {
            columns.push_back({c.name, legacyType(c.type), c.size});
            names << schema::sqlName(c.name);
        }
        const auto file = t.store == schema::Store::Main ? legacy::Source::File::Main : legacy::Source::File::Accounts;
        pair->source.table(file, t.name, columns);
        Pair::Table raw{&t, {}, {}};
        for (const schema::Column& c : t.columns)
            raw.columns << c.name;
        firm.forEach(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), t.qualifiedName()), {},
                     [&](const db::Row& row) {
                         legacy::RawRow values;
                         db::Params params;
                         for (int i = 0; i < row.size(); ++i) {
                             const schema::Column& c = t.columns[std::size_t(i)];
                             db::Value v = row.at(i);
                             // The legacy program kept passwords in clear.
                             if (t.name == QLatin1String("TUtilizador") && c.name == QLatin1String("Senha"))
                                 v = QStringLiteral("senha");
                             if (t.name == QLatin1String("TSetup") && c.name == QLatin1String("AppVer"))
                                 v = schema::appVersion();
                             values.push_back(libraryForm(v, c.type));
                             params.push_back(v);
                         }
                         if (t.name == QLatin1String("TUtilizador"))
                             ++pair->users;
                         pair->source.row(std::move(values));
                         raw.rows.push_back(std::move(params));
                         ++pair->rows;
                         return true;
                     });
        pair->raw.push_back(std::move(raw));
    }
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
