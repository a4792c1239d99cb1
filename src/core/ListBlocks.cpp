#include "ListBlocks.h"

#include <limits>
#include <stdexcept>

namespace lumiro::lists {

namespace {

// The order's values are read back under names of their own, after the
// select's columns.
QString orderAlias(int i)
{
    return QStringLiteral("lumiro_ordem_%1").arg(i);
}

// The most keys a block's rows are looked up by at once.
constexpr int kMostKeys = 1000;

// Whether the order of `query`'s blocks is better read without the lookups
// that only show. An order through a lookup's column passes over every row
// of the filter, joined and sorted, before its first block: then only the
// lookups it needs are joined for that, and the others to the block's rows
// alone, found by their keys. An order of the list's own columns walks an
// index and stops at the block's end: one query serves it.
bool ordersWithoutLookups(db::Database& db, const ListQuery& query, const SortOrder& order, int limit)
{
    if (order.keyColumns != 1 || limit > kMostKeys)
        return false;
    const QString probe = order.columns.join(QStringLiteral(", "));
    const QString ordered = query.narrowed(probe).sql(db.dialect());
    const QString filtered = query.narrowed(order.key().first()).withSelect(probe).sql(db.dialect());
    return ordered != filtered && ordered != query.withSelect(probe).sql(db.dialect());
}

} // namespace

BlockReader::BlockReader(db::Database& db, ListQuery query, SortOrder order, int blockSize)
    : db_(db), query_(std::move(query)), order_(std::move(order)), blockSize_(std::max(1, blockSize))
{
    if (order_.keyColumns < 1 || order_.columns.size() < order_.keyColumns)
        throw std::invalid_argument("a list order needs at least its key");
    if (order_.valued().size() > 8)
        throw std::invalid_argument("a list order of too many columns");
}

std::vector<db::Row> BlockReader::next()
{
    // A block is full unless the list ends with it: the next part of the
    // list fills up the last block of the one before.
    std::vector<db::Row> rows;
    while (!atEnd() && int(rows.size()) < blockSize_) {
        std::vector<db::Row> more = read(blockSize_ - int(rows.size()));
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    if (!rows.empty())
        ++blocks_;
    return rows;
}

std::vector<db::Row> BlockReader::read(int limit)
{
    const QString direction = order_.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QStringList valued = order_.valued();
    const int n = int(valued.size());

    QStringList columns;
    std::vector<bool> without;
    for (int i = 0; i < n; ++i) {
        without.push_back((part_ >> (n - 1 - i)) & 1);
        if (!without.back())
            columns << valued[i];
    }
    columns += order_.key();
    QStringList aliases;
    for (int i = 0; i < int(columns.size()); ++i)
        aliases << columns[i] + QStringLiteral(" AS ") + orderAlias(i);
    const QString selected = aliases.join(QStringLiteral(", "));
    const QString orderBy = columns.join(direction + QStringLiteral(", ")) + direction;

    ListQuery q = query_;
    for (int i = 0; i < n; ++i)
        q.nulls({valued[i]}, without[std::size_t(i)]);
    const bool byKeys = ordersWithoutLookups(db_, query_, order_, limit);
    if (byKeys)
        q = q.narrowed(selected);
    else
        q.alsoSelect(selected);
    if (!last_.empty())
        q.after(columns, last_, order_.descending);
    q.orderBy(orderBy);
    q.limit(limit);

    std::vector<db::Row> rows = db_.query(q.sql(db_.dialect()), q.params());
    const int read = int(rows.size());
    if (!rows.empty()) {
        const db::Row& lastRow = rows.back();
        last_.clear();
        for (int i = 0; i < int(columns.size()); ++i)
            last_.push_back(lastRow.at(lastRow.size() - int(columns.size()) + i));
    }
    if (byKeys && !rows.empty()) {
        // The block's rows with their lookups, by the keys just read.
        db::Params keys;
        for (const db::Row& r : rows)
            keys.push_back(r.at(r.size() - 1));
        const QStringList marks(qsizetype(keys.size()), QStringLiteral("?"));
        ListQuery block = query_;
        block.alsoSelect(selected);
        block.where(order_.key().first() + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    keys);
        block.orderBy(orderBy);
        // The same rows again: an engine that walks the order's index stops
        // at the last of them.
        block.limit(int(keys.size()));
        rows = db_.query(block.sql(db_.dialect()), block.params());
    }
    if (read < limit) {
        // This part of the list is over: the next one, or the end.
        ++part_;
        last_.clear();
    }
    return rows;
}

std::vector<db::Row> readAll(db::Database& db, const ListQuery& query, const SortOrder& order)
{
    // One block for each part of the list.
    BlockReader reader(db, query, order, std::numeric_limits<int>::max());
    std::vector<db::Row> rows;
    for (std::vector<db::Row> block = reader.next(); !block.empty(); block = reader.next())
        rows.insert(rows.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    return rows;
}

} // namespace lumiro::lists
