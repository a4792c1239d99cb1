#pragma once

#include "core/ListQuery.h"
#include "core/db/Database.h"

#include <QStringList>

#include <vector>

namespace lumiro::lists {

// An order of a list: its columns compared in turn, all ascending or all
// descending, the last `keyColumns` of them the list's key, so that every
// row has a place of its own. Fixed expressions of the program only.
struct SortOrder {
    QStringList columns;
    bool descending = false;
    int keyColumns = 1;

    // The columns before the key: those that may hold no value.
    QStringList valued() const { return columns.mid(0, columns.size() - keyColumns); }
    QStringList key() const { return columns.mid(columns.size() - keyColumns); }
    bool operator==(const SortOrder&) const = default;
};

// Reads a list block by block in its order, as a grid needs the rows (the
// first screen, then more as it scrolls), never the whole list at once.
//
// Each block starts right after the last row read: the values of the
// order's columns in that row are bound ("(a, b) > (?, ?)"), so a block
// costs the same at the start and at the end of a list of any length, given
// an index on the order's columns. A column with no value sorts after every
// value, whichever the direction: the rows with a value in every column of
// the order come first, then those without a value in the last column
// before the key, and so on, each part in the order of the columns that have
// a value, ties in key order.
class BlockReader {
public:
    // `query` holds the list's select, tables and filters, without order.
    BlockReader(db::Database& db, ListQuery query, SortOrder order, int blockSize = 200);

    // The next rows in order: a full block, or what is left of the list
    // (then atEnd()); empty at the end. Each row carries the select's
    // columns first.
    std::vector<db::Row> next();
    bool atEnd() const { return part_ >= parts(); }
    int blocksRead() const { return blocks_; }
    int blockSize() const { return blockSize_; }
    const SortOrder& order() const { return order_; }

private:
    // The parts of the list by the columns without a value: part p leaves
    // out the valued column i when bit (n - 1 - i) of p is set.
    int parts() const { return 1 << order_.valued().size(); }
    std::vector<db::Row> read(int limit);

    db::Database& db_;
    ListQuery query_;
    SortOrder order_;
    int blockSize_;
    int part_ = 0;
    db::Params last_;           // the order's values of the last row read; empty before the first
    int blocks_ = 0;
};

// Every row of a list in `order`, read block by block: for a list that is
// read whole (its keys handed over, a test).
std::vector<db::Row> readAll(db::Database& db, const ListQuery& query, const SortOrder& order);

} // namespace lumiro::lists
