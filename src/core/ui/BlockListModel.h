#pragma once

#include "core/ListBlocks.h"
#include "core/Marks.h"
#include "core/db/DbError.h"
#include "core/ui/DataGrid.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The grid model of a list read block by block (lists of documents of a
// firm's years, and by default every list window): it holds the rows read so
// far, reads the first block when the list is opened or sorted, and the next
// blocks as the view scrolls down (canFetchMore/fetchMore). Rows are texts,
// the key in column 0, as in the other grids; the bold header label is the
// sort state. Its mark column shows the marks kept by key (marks::KeyMarks):
// a mark survives further reading, and a new list clears them.
namespace lumiro::ui {

class BlockListModel : public GridModel {
    Q_OBJECT
public:
    // The texts of one row of the query, the key first.
    using RowTexts = std::function<QStringList(const db::Row&)>;
    // A block size that reads the whole list at once (a short list).
    static constexpr int kWhole = 0;

    BlockListModel(db::Database& db, RowTexts texts, QObject* parent = nullptr);
    // `query` holds the list's select, tables and filters, without order.
    BlockListModel(db::Database& db, lists::ListQuery query, RowTexts texts, QObject* parent = nullptr);
    ~BlockListModel() override;

    // Rows per block; kWhole (or less) reads the list whole.
    void setBlockSize(int rows) { blockSize_ = rows; }
    int blockSize() const { return blockSize_; }

    // Reads the list of `query` from its start in `order`: the rows shown
    // and the marks are dropped and only the first block is read.
    // `boldColumn` is the label that asked for the order. An engine failure
    // is thrown, and then the rows shown stay.
    void list(lists::ListQuery query, const lists::SortOrder& order, int boldColumn = -1);
    // The same list in another order.
    void setOrder(const lists::SortOrder& order, int boldColumn = -1);
    const lists::ListQuery& query() const { return query_; }
    const lists::SortOrder& order() const;

    QString text(int row, int column) const override;
    // Blocks read since the list was last read from its start.
    int blocksRead() const;
    bool atEnd() const;
    void readTo(int row) override;

    // The mark column (-1: none).
    void setMarkColumn(int column) { markColumn_ = column; }
    int markColumn() const { return markColumn_; }
    const marks::KeyMarks& marks() const { return marks_; }
    bool marked(int row) const;
    void setMarked(int row, bool marked);
    // A command of the mark menu on the read rows `from` to `to` (either
    // order), or on the whole list, read or not.
    void applyMarks(marks::Command command, int from, int to);

    bool canFetchMore(const QModelIndex& parent) const override;
    // Reads the next block. A failure of the engine ends the reading (the
    // rows shown stay) and is announced by readFailed: the view asks for
    // rows from its own events, where nothing may be thrown.
    void fetchMore(const QModelIndex& parent) override;

signals:
    void readFailed(const lumiro::db::DbError& error);
    void marksChanged();

private:
    void marksShown();

    db::Database& db_;
    lists::ListQuery query_;
    RowTexts texts_;
    int blockSize_ = 200;
    std::unique_ptr<lists::BlockReader> reader_;
    bool failed_ = false;
    int markColumn_ = -1;
    marks::KeyMarks marks_;
};

} // namespace lumiro::ui
