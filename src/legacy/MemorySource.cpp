/*
 * Holds legacy tables and their rows in memory in the shape Source expects, and builds such a pair
 * from a database of this program. Each Stored entry keeps its file, its table definition and its
 * rows in the order they were added. table() replaces any entry with the same file and name and
 * appends the new one, and row() always appends to the last table added, so every table must be
 * followed by its own rows. of() walks every schema table except the change marks and declares it,
 * then reads its rows. Each row can be altered by `adjust`, is then converted to the text the
 * library would produce, and is finally shown to `onRow`.
 */
#include "legacy/MemorySource.h"

#include <QStringList>

#include <stdexcept>

namespace lumiro::legacy {

namespace {

namespace schema = db::schema;

// Integer and AutoNumber both become Long, and Date and DateTime both become DateTime. A value
// outside the listed enumerators falls through to Other.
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

// A stored value as the reading library gives it.
RawValue libraryForm(const db::Value& v, schema::Type t)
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

} // namespace

MemorySource MemorySource::of(db::Database& db, const RowStep& adjust, const RowStep& onRow)
{
    MemorySource pair;
    for (const schema::Table& t : schema::tables()) {
        // The change mark table is left out of the pair.
        if (t.name == schema::changeMarkTable)
            continue;
        std::vector<SourceColumn> columns;
        QStringList names;
        for (const schema::Column& c : t.columns) {
            columns.push_back({c.name, legacyType(c.type), c.size});
            // The SELECT lists the columns in schema order, so values[i] lines up with
            // t.columns[i] when the types are looked up below. `adjust` must therefore keep one
            // value per column in the same order.
            names << schema::sqlName(c.name);
        }
        // Tables of the Main store go to File::Main, and all others go to File::Accounts.
        pair.table(t.store == schema::Store::Main ? File::Main : File::Accounts, t.name, columns);
        db.forEach(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), t.qualifiedName()), {},
                   [&](const db::Row& r) {
                       db::Params values;
                       for (int i = 0; i < r.size(); ++i)
                           values.push_back(r.at(i));
                       if (adjust)
                           adjust(t, values);
                       RawRow row;
                       for (std::size_t i = 0; i < values.size(); ++i)
                           row.push_back(libraryForm(values[i], t.columns[i].type));
                       // The row lands in the table declared just above, which is the last one
                       // added.
                       pair.row(std::move(row));
                       // onRow receives the database values after `adjust`, not the converted
                       // bytes.
                       if (onRow)
                           onRow(t, values);
                       return true;
                   });
    }
    return pair;
}

MemorySource& MemorySource::table(File file, const QString& name, std::vector<SourceColumn> columns)
{
    // The replaced table is removed and the new one appended, so its earlier rows are dropped and
    // it becomes the last table.
    std::erase_if(tables_, [&](const Stored& s) { return s.file == file && s.table.name == name; });
    tables_.push_back({file, {name, std::move(columns)}, {}});
    return *this;
}

MemorySource& MemorySource::row(RawRow values)
{
    // For example, a table with three columns and a row of two values throws, as does any row
    // added before the first table.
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
    // table() keeps at most one entry per file and name, so the first match is the only one. An
    // unknown name calls nothing.
    for (const Stored& s : tables_)
        if (s.file == file && s.table.name == table) {
            for (const RawRow& r : s.rows)
                if (!onRow(r))
                    return;
            return;
        }
}

} // namespace lumiro::legacy
