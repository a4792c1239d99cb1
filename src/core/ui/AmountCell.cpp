/*
 * Filters the grid's key presses. It decides whether the current cell takes keys, makes Enter move
 * down, and passes Backspace or a printable character through the column's rule into the grid
 * model, then emits typed(row).
 */
#include "AmountCell.h"

#include "core/ui/DataGrid.h"

#include <QKeyEvent>

namespace lumiro::ui {

AmountCell::AmountCell(DataGrid* grid, Options options)
    : QObject(grid)
    , grid_(grid)
    , options_(std::move(options))
{
    // The grid is also the QObject parent, so the filter lives as long as the grid.
    grid->installEventFilter(this);
}

bool AmountCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<const QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool AmountCell::keyPressed(const QKeyEvent* key)
{
    const QModelIndex current = grid_->currentIndex();
    const int row = current.row();
    const int column = options_.column;
    // Returning false hands the key to the grid unchanged.
    if (!enabled_ || !current.isValid() || (!options_.anyColumn && current.column() != column)
        || (options_.takesKeys && !options_.takesKeys(row)))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!options_.rule.enterMovesDown)
            return false;
        // Moves to the amount column of the next row, even when anyColumn let the key come from
        // another column.
        if (row + 1 < grid_->rowCount())
            grid_->setCurrentIndex(grid_->gridModel()->index(row + 1, column));
        else if (options_.enterOnLastRow)
            options_.enterOnLastRow(row);
        // Enter is consumed even on the last row when no enterOnLastRow is given.
        return true;
    }
    QChar typedKey;
    if (key->key() == Qt::Key_Backspace)
        typedKey = AmountColumn::kBackspace;
    else if (key->text().size() == 1 && key->text().at(0).isPrint())
        typedKey = key->text().at(0);
    else
        return false; // moving about the grid
    const QString cell = grid_->text(row, column);
    // The rule may refuse (no value), and an unchanged text writes nothing and emits nothing; the
    // key is consumed either way.
    if (const std::optional<QString> after = options_.rule.afterKey(cell, typedKey); after && *after != cell) {
        grid_->gridModel()->setText(row, column, *after);
        emit typed(row);
    }
    return true;
}

} // namespace lumiro::ui
