#pragma once

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "legacy/Source.h"

#include <QHash>

#include <functional>

namespace lumiro::legacy {

// A legacy pair held in memory: tables with their columns and rows, as the
// reading library would give them. Tests, the benchmark and the crash test
// build their pairs with it.
class MemorySource : public Source {
public:
    // Adds (or replaces) a table; its rows follow with addRow().
    MemorySource& table(File file, const QString& name, std::vector<SourceColumn> columns);
    // A row of the last table added, one value per column ("" is an empty
    // text, nullopt is Null).
    MemorySource& row(RawRow values);
    // Convenience: texts as given (nullopt for Null).
    MemorySource& row(std::initializer_list<std::optional<const char*>> values);

    // A database of this program as a legacy pair of the last version: every
    // table with its columns and rows (the change marks aside), each value
    // as the reading library gives it from a legacy file. `adjust` may
    // change a row's values first (the older program kept passwords in
    // clear); `onRow` sees each row as it went into the pair.
    using RowStep = std::function<void(const db::schema::Table&, db::Params& row)>;
    static MemorySource of(db::Database& db, const RowStep& adjust = {}, const RowStep& onRow = {});

    std::vector<SourceTable> tables(File file) override;
    void rows(File file, const QString& table, const std::function<bool(const RawRow&)>& onRow) override;

private:
    struct Stored {
        File file;
        SourceTable table;
        std::vector<RawRow> rows;
    };
    std::vector<Stored> tables_;
};

} // namespace lumiro::legacy
