#pragma once

#include "core/AmountColumn.h"

#include <QObject>

#include <functional>

class QKeyEvent;

namespace lumiro::ui {

class DataGrid;

// The typing of a grid's amount column (core/AmountColumn.h): while the
// current cell is in that column (or anywhere in the row, where the grid
// says so) and its row takes keys, a printable key goes through the
// column's key rule into the cell, Backspace takes the last character, and
// Enter moves to the next row's cell (on the last row it runs
// `enterOnLastRow`, when given) unless the column leaves Enter to the
// window. Other keys (arrows, Tab) move about the grid as usual. The cell's
// text lives in the grid; typed() tells the window which row changed.
class AmountCell : public QObject {
    Q_OBJECT
public:
    struct Options {
        int column = 0;      // the amount column
        AmountColumn rule;   // its key rule
        bool anyColumn = false; // keys reach the amount column whatever the current column
        std::function<bool(int row)> takesKeys = {};      // whether the row's cell takes keys now; empty: always
        std::function<void(int row)> enterOnLastRow = {}; // Enter on the last row; empty: nothing
    };

    // The cell belongs to `grid`.
    AmountCell(DataGrid* grid, Options options);

    const AmountColumn& rule() const { return options_.rule; }
    // Whether typing is on at all (a window that types only in some modes).
    void setEnabled(bool on) { enabled_ = on; }

signals:
    // A key changed the amount of `row`.
    void typed(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(const QKeyEvent* key);

    DataGrid* grid_;
    Options options_;
    bool enabled_ = true;
};

} // namespace lumiro::ui
