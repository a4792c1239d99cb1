#pragma once

#include "core/ListBlocks.h"
#include "core/db/DbError.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The grid model of a list too long to read at once (notices, receipts,
// movements of a firm's years): it holds the rows read so far, reads the
// first block when the list is opened or sorted, and the next blocks as the
// view scrolls down (canFetchMore/fetchMore). Rows are texts, the key in
// column 0, as in the other grids; the bold header label is the sort state.
namespace lumiro::ui {

class BlockListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The texts of one row of the query, the key first.
    using RowTexts = std::function<QStringList(const db::Row&)>;

    // `query` holds the list's select, tables and filters, without order.
    BlockListModel(db::Database& db, lists::ListQuery query, RowTexts texts, QObject* parent = nullptr);
    ~BlockListModel() override;

    void setHeaders(const QStringList& headers);
    void setAlignments(std::vector<Qt::Alignment> alignments);
    void setBlockSize(int rows) { blockSize_ = std::max(1, rows); }

    // Reads the list again in `order`, from its start: the rows shown are
    // dropped and only the first block is read. `boldColumn` is the label
    // that asked for the order.
    void setOrder(const lists::SortOrder& order, int boldColumn = -1);
    int boldColumn() const { return bold_; }

    QString text(int row, int column) const;
    // Blocks read since the last order was set.
    int blocksRead() const;
    bool atEnd() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // Reads the next block. A failure of the engine ends the reading (the
    // rows shown stay) and is announced by readFailed: the view asks for
    // rows from its own events, where nothing may be thrown.
    void fetchMore(const QModelIndex& parent) override;

signals:
    void readFailed(const lumiro::db::DbError& error);

private:
    db::Database& db_;
    lists::ListQuery query_;
    RowTexts texts_;
    int blockSize_ = 200;
    std::unique_ptr<lists::BlockReader> reader_;
    QStringList headers_;
    std::vector<Qt::Alignment> alignments_;
    std::vector<QStringList> rows_;
    int bold_ = -1;
    bool failed_ = false;
};

} // namespace lumiro::ui
