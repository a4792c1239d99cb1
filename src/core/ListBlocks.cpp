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

    ListQuery q = query_;
    QStringList columns;
    for (int i = 0; i < n; ++i) {
        const bool without = (part_ >> (n - 1 - i)) & 1;
        q.nulls({valued[i]}, without);
        if (!without)
            columns << valued[i];
    }
    columns += order_.key();

    QStringList aliases;
    for (int i = 0; i < int(columns.size()); ++i)
        aliases << columns[i] + QStringLiteral(" AS ") + orderAlias(i);
    q.alsoSelect(aliases.join(QStringLiteral(", ")));
    if (!last_.empty())
        q.after(columns, last_, order_.descending);
    q.orderBy(columns.join(direction + QStringLiteral(", ")) + direction);
    q.limit(limit);

    std::vector<db::Row> rows = db_.query(q.sql(db_.dialect()), q.params());
    if (!rows.empty()) {
        const db::Row& lastRow = rows.back();
        last_.clear();
        for (int i = 0; i < int(columns.size()); ++i)
            last_.push_back(lastRow.at(lastRow.size() - int(columns.size()) + i));
    }
    if (int(rows.size()) < limit) {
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
