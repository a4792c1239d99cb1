#pragma once

#include "core/Money.h"

#include <QChar>
#include <QString>

#include <optional>

namespace lumiro {

// A grid column whose amounts the user types one key at a time (the budget
// zone grids, a one-off processing's fractions, a payment run, the notices
// and credits of a receipt...). Each grid declares its column once; the grid
// (core/ui/AmountCell.h) and the logic that reads the cells use its three
// rules: the key rule, the text an amount is shown as, and the reading.
struct AmountColumn {
    // Where a typed "-" goes in.
    enum class Minus {
        Refused, // never
        Leading, // only into an empty cell
        Anywhere // appended like a digit (the cell is checked when read)
    };
    Minus minus = Minus::Refused;
    bool oneComma = false;       // a second comma typed is refused
    int maxLength = 0;           // characters a cell holds at most; 0: no limit
    int decimals = 4;            // an amount is read to this many decimals...
    Money::Rounding rounding = Money::Rounding::HalfEven; // ...rounded so
    int shownDecimals = -1;      // an amount is shown with these decimals; -1: the shortest text ("12,5")
    // Enter moves to the next row's cell (not past the last); otherwise it
    // is the window's.
    bool enterMovesDown = true;

    // The Backspace key, as afterKey takes it.
    static constexpr QChar kBackspace{u'\b'};

    // The cell after a key: a digit or "," is appended ("." is typed as
    // ","), a "-" as `minus` says; kBackspace takes the last character. A
    // key the cell does not take (a letter, a blank, a comma or digit past
    // the limits) gives nullopt: the cell is left as it is.
    std::optional<QString> afterKey(const QString& cell, QChar key) const;

    // An amount as the column shows it, decimal comma and no thousands
    // separator: "12,5", or "12,50" with two shownDecimals.
    QString shown(Money amount) const;

    // Reads a cell: blanks around ignored, an optional leading "-" (a cell
    // may show a negative amount the user could not type), digits and at
    // most one decimal comma ("." read as ","), rounded to `decimals` by
    // `rounding`. nullopt for anything else: empty, "X", ",", "1,2,3", "1-".
    std::optional<Money> read(const QString& text) const;
};

} // namespace lumiro
