#pragma once

#include "core/ListBlocks.h"
#include "core/ListQuery.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <optional>
#include <vector>

// A list's columns in one table: for each column its caption, width and
// alignment, the expression it shows and how, the order a click on its
// label asks for and whether the list totals it; for the list its tables,
// its key and the fields its filter offers. The list's query, the grid's
// columns, the orders and the texts of its rows all come from the table.
// Each order a list offers has an index on its columns ending with the key,
// led by the column the list is always filtered by (core/db/SchemaTables.cpp),
// so that a block read anywhere in the list costs the same; memo columns are
// not indexed.
namespace lumiro::lists {

// How a column shows the value it selects; a missing value shows empty.
enum class Cell {
    Text,        // as stored
    Trimmed,     // without blanks around it
    OneLine,     // each line break one blank (oneLine)
    Integer,     // a whole number
    Date,        // dd-mm-yyyy
    Amount,      // rounded half away from zero to cents, "1234,50"
    TypedAmount, // rounded half to even to cents, as typed: "12,5", "100"
    Mark,        // the mark column: "X" on a marked row; it selects nothing
};

struct Column {
    int caption = 0;  // the label's text id; 0 for none
    int width = 0;    // pixels; 0 hides the column
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString select{}; // the expression the column shows
    Cell cell = Cell::Text;
    // What a click on the label orders by, before the list's key (an order
    // that ends with the key as it is); none: the label does not order.
    QStringList order{};
    bool descending = false;
    bool total = false; // the list shows the sum of the column over every row of its filter
    QString fits{};     // a value the column shows whole
    // The cell's text when the list words the value itself.
    std::function<QString(const db::Value&)> text{};
    // A cell made of several values (a date and its time, a code and its
    // name): the further expressions read after `select`, and the cell's
    // text of them all, `select`'s value first.
    QStringList alsoReads{};
    std::function<QString(const std::vector<db::Value>&)> textOf{};
};

class Columns {
public:
    QString from{};                    // the tables, with their joins
    // The joins after them that only bring a column to show (the totals
    // read the rows without them).
    std::vector<Lookup> lookups{};
    QStringList key{};                 // the key's expressions in key order; column 0 shows the first
    std::vector<Column> columns{};     // column 0: the key, hidden
    std::vector<FilterField> fields{}; // the filter's field combo, in order
    int sortColumn = 1;              // the label bold when the list opens
    bool distinct = false;           // each row once (a join that repeats rows)

    // Every column's expression from the tables, without filter or order.
    ListQuery query() const;
    // With the filter's field tested (no field: every row).
    ListQuery query(const Filter& filter) const;
    // The order of a column's label ending with the key; a column whose
    // label does not order gives the opening column's order. With a query,
    // the columns that tell its rows apart follow the key (uniqueBy).
    SortOrder order(int column) const;
    SortOrder order(int column, const ListQuery& query) const;
    bool orders(int column) const;
    // The texts of a row read by query(), one per column.
    QStringList texts(const db::Row& row) const;
    QString text(int column, const db::Value& value) const;
    // -1 without a mark column.
    int markColumn() const;
    std::vector<int> totalColumns() const;

    // The totals of the total columns over every row of `query`, by one
    // aggregate query without the lookups that only show; in the order of
    // totalColumns().
    std::vector<Money> totals(db::Database& db, const ListQuery& query) const;
    // The keys (column 0) of every row of `query` in the order of
    // `column`'s label, reading the keys alone.
    QStringList keys(db::Database& db, const ListQuery& query, int column) const;
    // The texts of every row of `query` in that order, read whole.
    std::vector<QStringList> rows(db::Database& db, const ListQuery& query, int column) const;

private:
    QStringList selected() const;
};

} // namespace lumiro::lists
