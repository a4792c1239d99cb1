/*
 * Builds a list's queries, orders and cell texts from the Columns table. selected() lays out each
 * column's select followed by its alsoReads, skipping the mark column, and texts() walks a row in
 * exactly that layout, so the two must change together. order() appends the key to a column's
 * order unless the order already ends with it, and the overload with a query adds the query's ties
 * as further key columns. totals() runs one aggregate over the narrowed query, while keys() and
 * rows() read every row through readAll in that order.
 */
#include "ListColumns.h"

#include "core/Dates.h"

namespace lumiro::lists {

// Example: a key column "k", a date column with alsoReads ["t"], then a mark column gives ["k",
// "d", "t"], the positions texts() reads back.
QStringList Columns::selected() const
{
    QStringList out;
    for (const Column& c : columns)
        if (c.cell != Cell::Mark)
            out << c.select << c.alsoReads;
    return out;
}

ListQuery Columns::query() const
{
    ListQuery q(selected().join(QStringLiteral(", ")), from);
    for (const Lookup& l : lookups)
        q.lookup(l);
    if (distinct)
        q.distinct();
    return q;
}

ListQuery Columns::query(const Filter& filter) const
{
    ListQuery q = query();
    // An absent field, a negative index or one past the field combo leaves the query unfiltered:
    // every row.
    if (filter.field && *filter.field >= 0 && *filter.field < int(fields.size()))
        q.filter(fields[std::size_t(*filter.field)], filter.condition, filter.value);
    return q;
}

bool Columns::orders(int column) const
{
    return column >= 0 && column < int(columns.size()) && !columns[std::size_t(column)].order.isEmpty();
}

SortOrder Columns::order(int column) const
{
    // A column that does not order falls back to sortColumn, then to column 0; if neither orders,
    // the columns stay empty and the order is the key alone.
    if (!orders(column))
        column = orders(sortColumn) ? sortColumn : 0;
    SortOrder o;
    o.keyColumns = int(key.size());
    if (orders(column)) {
        const Column& c = columns[std::size_t(column)];
        o.columns = c.order;
        o.descending = c.descending;
    }
    // An order that ends with the key already keeps it as it is.
    if (o.columns.size() < key.size() || o.columns.mid(o.columns.size() - key.size()) != key)
        o.columns += key;
    return o;
}

SortOrder Columns::order(int column, const ListQuery& query) const
{
    SortOrder o = order(column);
    // The ties count as key columns, so SortOrder::valued() never includes them.
    o.columns += query.ties();
    o.keyColumns += int(query.ties().size());
    return o;
}

QString Columns::text(int column, const db::Value& value) const
{
    const Column& c = columns.at(std::size_t(column));
    // A column's own text function wins over its cell kind, even for a missing value.
    if (c.text)
        return c.text(value);
    // Only the text kinds pass a missing value on to toText; every other kind shows it empty.
    if (value.isNull() && c.cell != Cell::Text && c.cell != Cell::Trimmed && c.cell != Cell::OneLine)
        return {};
    switch (c.cell) {
    case Cell::Text: return value.toText();
    case Cell::Trimmed: return value.toText().trimmed();
    case Cell::OneLine: return oneLine(value.toText());
    case Cell::Integer: return QString::number(value.toInt());
    case Cell::Date: return dates::format(value.toDate());
    case Cell::Amount: return value.toMoney().roundHalfAway(2).format(2, false);
    case Cell::TypedAmount: return value.toMoney().roundHalfEven(2).asTyped();
    case Cell::Mark: break;
    }
    return {};
}

QStringList Columns::texts(const db::Row& row) const
{
    QStringList out;
    // `i` is the position in the row. It advances once per selected expression and never for the
    // mark column, which selects nothing.
    int i = 0;
    for (int c = 0; c < int(columns.size()); ++c) {
        const Column& column = columns[std::size_t(c)];
        if (column.cell == Cell::Mark) {
            out << QString();
        } else if (column.textOf) {
            std::vector<db::Value> values;
            // `n <= size` gives the select's value plus one value per alsoReads entry.
            for (int n = 0; n <= int(column.alsoReads.size()); ++n)
                values.push_back(row.at(i++));
            out << column.textOf(values);
        } else {
            out << text(c, row.at(i++));
            // Skips the extra values that this column selects but does not word. Example row [k,
            // d, t, a]: i goes 0, 1, 3, 3, 4.
            i += int(column.alsoReads.size());
        }
    }
    return out;
}

int Columns::markColumn() const
{
    for (int c = 0; c < int(columns.size()); ++c)
        if (columns[std::size_t(c)].cell == Cell::Mark)
            return c;
    return -1;
}

std::vector<int> Columns::totalColumns() const
{
    std::vector<int> out;
    for (int c = 0; c < int(columns.size()); ++c)
        if (columns[std::size_t(c)].total)
            out.push_back(c);
    return out;
}

std::vector<Money> Columns::totals(db::Database& db, const ListQuery& query) const
{
    const std::vector<int> totalled = totalColumns();
    if (totalled.empty())
        return {};
    QStringList sums;
    for (int c : totalled)
        sums << QStringLiteral("SUM(%1)").arg(columns[std::size_t(c)].select);
    // The narrowed query has no order or limit and keeps only the lookups its filters need, so it
    // yields one row of sums.
    const ListQuery q = query.narrowed(sums.join(QStringLiteral(", ")));
    const std::optional<db::Row> row = db.queryOne(q.sql(db.dialect()), q.params());
    std::vector<Money> out;
    for (int i = 0; i < int(totalled.size()); ++i)
        out.push_back(row ? row->at(i).toMoney() : Money());
    return out;
}

QStringList Columns::keys(db::Database& db, const ListQuery& query, int column) const
{
    QStringList out;
    // Reads only column 0's expression, but orders the rows as the full list would be ordered.
    for (const db::Row& r : readAll(db, query.withSelect(columns.front().select), order(column, query)))
        out << text(0, r.at(0)).trimmed();
    return out;
}

std::vector<QStringList> Columns::rows(db::Database& db, const ListQuery& query, int column) const
{
    std::vector<QStringList> out;
    for (const db::Row& r : readAll(db, query, order(column, query)))
        out.push_back(texts(r));
    return out;
}

} // namespace lumiro::lists
