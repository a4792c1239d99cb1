#pragma once

#include "core/ListQuery.h"
#include "core/db/Database.h"

#include <QStringList>

#include <vector>

namespace lumiro::lists {

// An order of a list: its columns compared in turn, all ascending or all
// descending, the last one the list's key, so that every row has a place of
// its own. Fixed expressions of the program only.
struct SortOrder {
    QStringList columns;
    bool descending = false;
};

// Reads a list block by block in its order, as a grid needs the rows (the
// first screen, then more as it scrolls), never the whole list at once.
//
// Each block starts right after the last row read: the values of the
// order's columns in that row are bound ("(a, b) > (?, ?)"), so a block
// costs the same at the start and at the end of a list of any length, given
// an index on the order's columns. A row with no value in one of the
// order's columns has no place in that order: such rows come after all the
// others, in key order.
class BlockReader {
public:
    // `query` holds the list's select, tables and filters, without order.
    BlockReader(db::Database& db, ListQuery query, SortOrder order, int blockSize = 200);

    // The next rows in order: a full block, or what is left of the list
    // (then atEnd()); empty at the end. Each row carries the select's
    // columns first.
    std::vector<db::Row> next();
    bool atEnd() const { return phase_ == Phase::Done; }
    int blocksRead() const { return blocks_; }
    int blockSize() const { return blockSize_; }
    const SortOrder& order() const { return order_; }

private:
    enum class Phase { Valued, Unvalued, Done };
    std::vector<db::Row> read(int limit);

    db::Database& db_;
    ListQuery query_;
    SortOrder order_;
    int blockSize_;
    Phase phase_ = Phase::Valued;
    db::Params last_;           // the order's values of the last row read; empty before the first
    int blocks_ = 0;
};

} // namespace lumiro::lists
