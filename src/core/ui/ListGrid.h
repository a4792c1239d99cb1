#pragma once

#include "core/ListColumns.h"
#include "core/Session.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/DataGrid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lumiro::ui {

class AfterFirstScreen;
class MarkColumn;

// The grid of a list declared by its column table (lists::Columns): its
// columns, captions and widths, the labels that order it, its mark column
// and its totals come from the table, and its rows are read block by block
// (BlockListModel) in the order of the bold label. A failure while the view
// reads on goes to the error reporter with the grid's read location, the
// rows shown kept.
class ListGrid : public DataGrid {
    Q_OBJECT
public:
    ListGrid(Session& session, const lists::Columns& table, QWidget* parent = nullptr);

    const lists::Columns& table() const { return table_; }
    BlockListModel* listModel() const { return blocks_; }
    // Rows per block; BlockListModel::kWhole reads the list whole.
    void setBlockSize(int rows) { blocks_->setBlockSize(rows); }
    void setReadLocation(const QString& location) { readLocation_ = location; }
    // A window that reports a failed query its own way reports a failure
    // while the grid reads on the same way.
    void setReadFailure(std::function<void(const db::DbError&)> report) { readFailure_ = std::move(report); }

    // Reads the list of `query` from its start in the order of the bold
    // label: the rows and the marks are the new list's; its totals follow
    // once the first block is shown (totalled), or come with it when the
    // list ends within that block. The row of `keepKey` stays current when
    // it is found up to the row it was on, else the first row; after a
    // click on a label, the first row. An engine failure is thrown, the
    // rows shown kept.
    void relist(const lists::ListQuery& query, const QString& keepKey = {});
    // Empties the grid (no list chosen).
    void clear();
    const lists::ListQuery& query() const { return blocks_->query(); }
    bool listed() const { return listed_; }

    // Every key of the list in its order, the keys alone read.
    QStringList keys() const;
    // The keys of the marked rows in the list's order: those of the rows
    // read, or, once every row was marked, every key of the list but the
    // rows unmarked since.
    QStringList markedKeys() const;
    MarkColumn* markColumn() const { return marks_; }

    // The totals of the table's total columns over the whole list. They
    // are read after the first screen, from the event loop, so that a long
    // list shows its rows first; asked for before that, they are read at
    // once. A failure to read them goes where a failure to read on goes,
    // and leaves them zero.
    const std::vector<Money>& totals();
    // Whether the totals of the list shown are read (not still to come,
    // and not failed).
    bool totalsRead() const { return totalsState_ == TotalsState::Read; }
    // The text of a column's total: empty for a column without one, and
    // while the totals are not read.
    QString totalText(int column) const;

signals:
    // The list was read again from its start: new rows, its totals to come.
    void relisted();
    // The totals changed: read for the list shown, or emptied with it.
    void totalled();

private:
    enum class TotalsState { Read, ToCome, Failed };

    static std::vector<DataGrid::Column> gridColumns(const Session& session, const lists::Columns& table);
    void readFailed(const db::DbError& error);
    void readTotals();

    Session& session_;
    const lists::Columns& table_;
    BlockListModel* blocks_;
    MarkColumn* marks_ = nullptr;
    QString readLocation_;
    std::function<void(const db::DbError&)> readFailure_;
    bool reordered_ = false; // a label was clicked: the next list shows its first row
    std::vector<Money> totals_;
    TotalsState totalsState_ = TotalsState::Read;
    AfterFirstScreen* afterScreen_; // reads the totals once the first screen is painted
    bool listed_ = false;
};

} // namespace lumiro::ui
