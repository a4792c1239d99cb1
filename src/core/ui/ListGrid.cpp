/*
 * Builds a DataGrid from a lists::Columns table and reads its rows through a BlockListModel. The
 * table supplies the columns, the orders, the mark column and the totals. relist starts a new list
 * and sets its totals to come. readTotals then reads them at once when the first block already
 * ends the list, or later from an AfterFirstScreen callback, and emits totalled either way.
 * totalsState_ makes readTotals run its query at most once per list, and relist and clear cancel a
 * pending callback first. Failures from the model and from the totals both go through readFailed.
 */
#include "ListGrid.h"

#include "core/ui/AfterFirstScreen.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MarkColumn.h"

#include <utility>

namespace lumiro::ui {

std::vector<DataGrid::Column> ListGrid::gridColumns(const Session& session, const lists::Columns& table)
{
    std::vector<DataGrid::Column> out;
    for (const lists::Column& c : table.columns) {
        // A date column shows a whole date whatever width it was given.
        const QString fits = c.fits.isEmpty() && c.cell == lists::Cell::Date ? DataGrid::dateSample() : c.fits;
        // A zero caption id gives an empty caption instead of a text lookup.
        out.emplace_back(c.caption ? session.text(c.caption).trimmed() : QString(), c.width, c.alignment, fits);
    }
    return out;
}

// The model's row-text lambda captures `table` by reference, as table_ does, so the table must
// outlive the grid.
ListGrid::ListGrid(Session& session, const lists::Columns& table, QWidget* parent)
    : DataGrid(gridColumns(session, table),
               new BlockListModel(session.db(), [&table](const db::Row& r) { return table.texts(r); }), parent)
    , session_(session)
    , table_(table)
    , blocks_(static_cast<BlockListModel*>(gridModel()))
    , afterScreen_(new AfterFirstScreen(this))
{
    std::vector<bool> orders;
    for (int c = 0; c < int(table.columns.size()); ++c)
        orders.push_back(table.orders(c));
    setOrdering(orders);
    setSortColumn(table.sortColumn);
    // A negative mark column means none; marks_ then stays null.
    if (const int mark = table.markColumn(); mark >= 0) {
        blocks_->setMarkColumn(mark);
        marks_ = new MarkColumn(this, mark, session.languageOffset, false);
    }
    connect(blocks_, &BlockListModel::readFailed, this, &ListGrid::readFailed);
    // A header click only sets the flag; the next relist then selects the first row instead of the
    // kept key.
    connect(this, &DataGrid::sortRequested, this, [this] { reordered_ = true; });
}

void ListGrid::relist(const lists::ListQuery& query, const QString& keepKey)
{
    // Taken before list() replaces the rows; it bounds how far the new list is read to find
    // keepKey.
    const int keptRow = currentRow();
    // Example: after a label click reordered_ is true; exchange clears it, and this relist skips
    // the key search and selects row 0.
    const bool reordered = std::exchange(reordered_, false);
    blocks_->list(query, table_.order(sortColumn(), query), sortColumn());
    listed_ = true;
    // One zero total per total column; with no total columns there is nothing to read, so the
    // state goes straight to Read.
    totals_.assign(table_.totalColumns().size(), Money());
    totalsState_ = totals_.empty() ? TotalsState::Read : TotalsState::ToCome;
    // A list that ends within its first block adds up no more rows than it
    // just read: its totals come with it. Otherwise they are read once its
    // first screen is painted; totals asked for a list since read again are
    // dropped with it.
    afterScreen_->cancel();
    if (blocks_->atEnd())
        readTotals();
    else if (totalsState_ == TotalsState::ToCome)
        afterScreen_->post([this] { readTotals(); });
    setHorizontalScrollBarPolicy(blocks_->rowCount() == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    int row = -1;
    if (!keepKey.isEmpty() && !reordered) {
        // Reads only up to the old row index (0 when none was current), so finding the key never
        // reads the whole list.
        blocks_->readTo(std::max(keptRow, 0));
        row = rowOfKey(keepKey);
    }
    // A row of -1 (no key, a reordered list, or a key not found) selects row 0.
    selectRow(std::max(row, 0));
    emit relisted();
}

void ListGrid::clear()
{
    reordered_ = false;
    blocks_->setRows({});
    listed_ = false;
    totals_.assign(table_.totalColumns().size(), Money());
    totalsState_ = TotalsState::Read;
    afterScreen_->cancel();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    emit relisted();
    emit totalled();
}

void ListGrid::readFailed(const db::DbError& error)
{
    // A report set by setReadFailure replaces the default reporter.
    if (readFailure_)
        readFailure_(error);
    else
        trataErro(this, session_, readLocation_, error);
}

const std::vector<Money>& ListGrid::totals()
{
    // Before the first screen this reads the totals now; once they are read or failed it returns
    // the stored values.
    readTotals();
    return totals_;
}

void ListGrid::readTotals()
{
    if (totalsState_ != TotalsState::ToCome)
        return;
    try {
        totals_ = table_.totals(session_.db(), query());
        totalsState_ = TotalsState::Read;
    } catch (const db::DbError& e) {
        // totals_ keeps the zeros relist set, and Failed stops another attempt for this list;
        // totalled is emitted before the failure is reported.
        totalsState_ = TotalsState::Failed;
        emit totalled();
        readFailed(e);
        return;
    }
    emit totalled();
}

QStringList ListGrid::keys() const
{
    if (!listed_)
        return {};
    return table_.keys(session_.db(), query(), sortColumn());
}

QStringList ListGrid::markedKeys() const
{
    if (!listed_)
        return {};
    const marks::KeyMarks& marks = blocks_->marks();
    QStringList out;
    // Once every row was marked, marks cover rows not read yet, so every key of the list is read
    // and filtered; otherwise only the rows read so far are scanned.
    if (marks.everyRow()) {
        for (const QString& key : keys())
            if (marks.marked(key))
                out << key;
        return out;
    }
    for (int r = 0; r < blocks_->rowCount(); ++r)
        if (blocks_->marked(r))
            out << keyAt(r);
    return out;
}

QString ListGrid::totalText(int column) const
{
    if (!totalsRead())
        return {};
    const std::vector<int> columns = table_.totalColumns();
    // totals_[i] belongs to columns[i]. Example: total columns {4, 6} and column 6 gives the text
    // of totals_[1].
    for (std::size_t i = 0; i < columns.size() && i < totals_.size(); ++i)
        if (columns[i] == column)
            return table_.text(column, db::Value(totals_[i]));
    return {};
}

} // namespace lumiro::ui
