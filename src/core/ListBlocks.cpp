#include "ListBlocks.h"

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
    if (order_.columns.isEmpty())
        throw std::invalid_argument("a list order needs at least its key");
}

std::vector<db::Row> BlockReader::next()
{
    // A block is full unless the list ends with it: the rows without a
    // place fill up the last block of the others.
    std::vector<db::Row> rows;
    while (phase_ != Phase::Done && int(rows.size()) < blockSize_) {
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
    // The columns that may be empty: all but the key.
    const QStringList valued = order_.columns.mid(0, order_.columns.size() - 1);
    const QStringList columns = phase_ == Phase::Valued ? order_.columns : QStringList{order_.columns.last()};

    ListQuery q = query_;
    QStringList aliases;
    for (int i = 0; i < int(columns.size()); ++i)
        aliases << columns[i] + QStringLiteral(" AS ") + orderAlias(i);
    q.alsoSelect(aliases.join(QStringLiteral(", ")));
    q.nulls(valued, phase_ == Phase::Unvalued);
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
        // This part of the list is over: the rows without a place, if any
        // column may lack a value, and then the end.
        phase_ = phase_ == Phase::Valued && !valued.isEmpty() ? Phase::Unvalued : Phase::Done;
        last_.clear();
    }
    return rows;
}

} // namespace lumiro::lists
