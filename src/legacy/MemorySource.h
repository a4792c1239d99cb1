#pragma once

#include "legacy/Source.h"

#include <QHash>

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
