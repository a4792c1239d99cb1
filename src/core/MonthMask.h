#pragma once

#include "core/db/RowWrite.h"
#include "core/db/Value.h"

#include <QString>
#include <QStringList>

#include <array>

namespace lumiro {

// Twelve months, each marked or not: the months in which a charge is billed.
// A budget zone's months are stored as twelve characters, "S" for a billed
// month and "N" for another (TOrcZona.MesesOrc, MesesFR), the first standing
// for the first month of the budget's period and each next one for the
// month after. A policy's billing months are stored as twelve Boolean
// columns named after the months, January first (TSeguro).
class MonthMask {
public:
    static constexpr int kMonths = 12;

    MonthMask() = default;
    // The months marked, the first month first.
    explicit MonthMask(const std::array<bool, kMonths>& marks) : marks_(marks) {}

    // A stored text: a month is marked by "S"; any other character, and a
    // character missing from a shorter text, leaves it unmarked.
    static MonthMask fromText(const QString& text);
    // The stored text: twelve "S" or "N".
    QString text() const;

    // The names of the twelve month columns, January first ("Janeiro", ...,
    // "Marco", ..., "Dezembro").
    static const QStringList& columnNames();
    // The mask of a row holding the twelve month columns.
    static MonthMask fromColumns(const db::Row& row);
    // The twelve month columns with their values, for a write.
    db::Columns columns() const;

    // Month `index` (0 the first month) marked or not.
    bool operator[](int index) const { return marks_[std::size_t(index)]; }
    void set(int index, bool marked) { marks_[std::size_t(index)] = marked; }
    // The months marked.
    int count() const;
    bool any() const { return count() > 0; }
    auto begin() const { return marks_.begin(); }
    auto end() const { return marks_.end(); }

    // Where the month at `position` (1 the first month, to 12) stands among
    // the months marked: whether it is marked, how many months are marked
    // in all (n), and its rank among them (k: the months marked up to it).
    struct Position {
        bool marked = false;
        int months = 0;
        int rank = 0;
    };
    Position position(int position) const;

    bool operator==(const MonthMask&) const = default;

private:
    std::array<bool, kMonths> marks_{};
};

} // namespace lumiro
