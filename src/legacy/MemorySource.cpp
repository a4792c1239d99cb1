#include "legacy/MemorySource.h"

#include <stdexcept>

namespace lumiro::legacy {

MemorySource& MemorySource::table(File file, const QString& name, std::vector<SourceColumn> columns)
{
    std::erase_if(tables_, [&](const Stored& s) { return s.file == file && s.table.name == name; });
    tables_.push_back({file, {name, std::move(columns)}, {}});
    return *this;
}

MemorySource& MemorySource::row(RawRow values)
{
    if (tables_.empty() || values.size() != tables_.back().table.columns.size())
        throw std::invalid_argument("MemorySource::row: one value per column of the last table");
    tables_.back().rows.push_back(std::move(values));
    return *this;
}

MemorySource& MemorySource::row(std::initializer_list<std::optional<const char*>> values)
{
    RawRow raw;
    for (const auto& v : values)
        raw.push_back(v ? RawValue(QByteArray(*v)) : RawValue());
    return row(std::move(raw));
}

std::vector<SourceTable> MemorySource::tables(File file)
{
    std::vector<SourceTable> out;
    for (const Stored& s : tables_)
        if (s.file == file)
            out.push_back(s.table);
    return out;
}

void MemorySource::rows(File file, const QString& table, const std::function<bool(const RawRow&)>& onRow)
{
    for (const Stored& s : tables_)
        if (s.file == file && s.table.name == table) {
            for (const RawRow& r : s.rows)
                if (!onRow(r))
                    return;
            return;
        }
}

} // namespace lumiro::legacy
