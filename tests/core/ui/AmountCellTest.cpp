// Keys typed into a grid's amount column: which cell they reach, where Enter
// goes, and what is left to the grid. The key rule itself is the cells'
// table test (tests/app/AmountCellsTest).
#include "core/ui/AmountCell.h"
#include "core/ui/DataGrid.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using lumiro::AmountColumn;
using lumiro::ui::AmountCell;
using lumiro::ui::DataGrid;

namespace {

constexpr int kAmount = 1;

struct Grid {
    Grid()
    {
        grid.setRows({{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QString()}, {QStringLiteral("c"), QString()}});
    }
    void at(int row, int column) { grid.setCurrentIndex(grid.gridModel()->index(row, column)); }
    QString amount(int row) const { return grid.text(row, kAmount); }
    int row() const { return grid.currentIndex().row(); }
    DataGrid grid{{{QStringLiteral("Nome"), 80}, {QStringLiteral("Valor"), 80}}};
};

} // namespace

TEST(AmountCellTest, EnterMovesDownAndTheLastRowHasItsOwnRule)
{
    Grid g;
    std::vector<int> lastRowEnters;
    auto* cell = new AmountCell(&g.grid, {.column = kAmount,
                                          .rule = AmountColumn{},
                                          .enterOnLastRow = [&](int row) { lastRowEnters.push_back(row); }});
    QSignalSpy typed(cell, &AmountCell::typed);
    g.at(0, kAmount);
    QTest::keyClicks(&g.grid, QStringLiteral("1.5x"));
    EXPECT_EQ(g.amount(0), QStringLiteral("1,5"));
    EXPECT_EQ(typed.count(), 3); // the refused "x" changed nothing
    QTest::keyClick(&g.grid, Qt::Key_Return);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.grid.currentIndex().column(), kAmount);
    QTest::keyClick(&g.grid, Qt::Key_Enter);
    QTest::keyClick(&g.grid, Qt::Key_Return);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(lastRowEnters, std::vector<int>{2});
    // Arrows still move about the grid, Backspace of an empty cell does nothing.
    QTest::keyClick(&g.grid, Qt::Key_Up);
    EXPECT_EQ(g.row(), 1);
    QTest::keyClick(&g.grid, Qt::Key_Backspace);
    EXPECT_EQ(typed.count(), 3);

    // A column that leaves Enter to the window does not move.
    Grid w;
    new AmountCell(&w.grid, {.column = kAmount, .rule = AmountColumn{.enterMovesDown = false}});
    w.at(0, kAmount);
    QTest::keyClick(&w.grid, Qt::Key_Return);
    EXPECT_EQ(w.row(), 0);
}

TEST(AmountCellTest, KeysReachTheCellOnlyWhereTheGridTakesThem)
{
    // Only in the amount column, only on rows that take keys, only while on.
    Grid g;
    auto* cell = new AmountCell(&g.grid, {.column = kAmount, .rule = {}, .takesKeys = [](int row) { return row != 1; }});
    g.at(0, 0);
    QTest::keyClicks(&g.grid, QStringLiteral("7"));
    g.at(1, kAmount);
    QTest::keyClicks(&g.grid, QStringLiteral("7"));
    cell->setEnabled(false);
    g.at(2, kAmount);
    QTest::keyClicks(&g.grid, QStringLiteral("7"));
    EXPECT_EQ(g.grid.gridModel()->rows(),
              (std::vector<QStringList>{{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QString()},
                                        {QStringLiteral("c"), QString()}}));

    // Whatever the current column, where the grid says so.
    Grid any;
    new AmountCell(&any.grid, {.column = kAmount, .rule = {}, .anyColumn = true});
    any.at(1, 0);
    QTest::keyClicks(&any.grid, QStringLiteral("42"));
    EXPECT_EQ(any.amount(1), QStringLiteral("42"));
}
