/*
 * A grid model that reads a list query in blocks through a BlockReader, turning each database row
 * into cell texts with the given function. More blocks load when the view asks through
 * canFetchMore and fetchMore, or through readTo. Marks are kept by the trimmed text of column 0,
 * and an optional mark column shows them as "X".
 */
#include "BlockListModel.h"

#include <limits>

namespace lumiro::ui {

BlockListModel::BlockListModel(db::Database& db, RowTexts texts, QObject* parent)
    : BlockListModel(db, lists::ListQuery(QString(), QString()), std::move(texts), parent)
{
}

BlockListModel::BlockListModel(db::Database& db, lists::ListQuery query, RowTexts texts, QObject* parent)
    : GridModel(parent), db_(db), query_(std::move(query)), texts_(std::move(texts))
{
}

BlockListModel::~BlockListModel() = default;

void BlockListModel::list(lists::ListQuery query, const lists::SortOrder& order, int boldColumn)
{
    // The reader and its first block come first: a failure leaves the rows
    // shown as they are.
    const int size = blockSize_ > 0 ? blockSize_ : std::numeric_limits<int>::max();
    // Built and read before any member changes: if either throws, the rows, query and marks stay
    // as they were.
    auto reader = std::make_unique<lists::BlockReader>(db_, query, order, size);
    std::vector<QStringList> rows;
    for (const db::Row& r : reader->next())
        rows.push_back(texts_(r));
    query_ = std::move(query);
    reader_ = std::move(reader);
    failed_ = false;
    // A new listing drops every mark.
    marks_.clear();
    setRows(std::move(rows));
    setBoldColumn(boldColumn);
    emit marksChanged();
}

void BlockListModel::setOrder(const lists::SortOrder& order, int boldColumn)
{
    // Reads the same query again from its first block in the new order; this also clears the
    // marks.
    list(query_, order, boldColumn);
}

const lists::SortOrder& BlockListModel::order() const
{
    // With no reader yet, an empty order is returned.
    static const lists::SortOrder none;
    return reader_ ? reader_->order() : none;
}

QString BlockListModel::text(int row, int column) const
{
    // The mark column's text comes from the marks, never from the stored cells; a negative
    // markColumn_ means no such column.
    if (column == markColumn_ && markColumn_ >= 0)
        return row >= 0 && row < rowCount() && marked(row) ? QStringLiteral("X") : QString();
    return GridModel::text(row, column);
}

int BlockListModel::blocksRead() const
{
    return reader_ ? reader_->blocksRead() : 0;
}

bool BlockListModel::atEnd() const
{
    // After a read failure the model counts as ended, so no more blocks are requested.
    return !reader_ || failed_ || reader_->atEnd();
}

void BlockListModel::readTo(int row)
{
    // Fetches block after block until `row` exists or nothing is left; a row past the end stops at
    // the end.
    while (row >= rowCount() && !atEnd())
        fetchMore({});
}

bool BlockListModel::marked(int row) const
{
    // Rows with the same trimmed code share one mark.
    return row >= 0 && row < rowCount() && marks_.marked(GridModel::text(row, 0).trimmed());
}

void BlockListModel::setMarked(int row, bool marked)
{
    if (row < 0 || row >= rowCount())
        return;
    marks_.setMarked(GridModel::text(row, 0).trimmed(), marked);
    if (markColumn_ >= 0)
        emit dataChanged(index(row, markColumn_), index(row, markColumn_));
    emit marksChanged();
}

void BlockListModel::applyMarks(marks::Command command, int from, int to)
{
    QStringList range;
    // Only these three commands use the row range; any other command gets an empty range.
    if (rowCount() > 0 && (command == marks::Command::Selecionar || command == marks::Command::LimparSeleccao
                           || command == marks::Command::InverterSeleccao)) {
        // The bounds are ordered and clamped to the rows read: from 7 to 2 with five rows gives
        // rows 2 to 4.
        const int first = std::clamp(std::min(from, to), 0, rowCount() - 1);
        const int last = std::clamp(std::max(from, to), 0, rowCount() - 1);
        for (int r = first; r <= last; ++r)
            range << GridModel::text(r, 0).trimmed();
    }
    marks_.apply(command, range);
    // The whole mark column is repainted, since a command may change the marks of any row.
    marksShown();
    emit marksChanged();
}

void BlockListModel::marksShown()
{
    if (markColumn_ >= 0 && rowCount() > 0)
        emit dataChanged(index(0, markColumn_), index(rowCount() - 1, markColumn_));
}

bool BlockListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd();
}

void BlockListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<QStringList> rows;
    try {
        // A database error discards this block's rows, sets failed_ and emits readFailed; other
        // exceptions propagate to the caller.
        for (const db::Row& r : reader_->next())
            rows.push_back(texts_(r));
    } catch (const db::DbError& e) {
        failed_ = true;
        emit readFailed(e);
        return;
    }
    appendRows(std::move(rows));
}

} // namespace lumiro::ui
