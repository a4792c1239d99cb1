#include "ValueGrid.h"

#include "budgets/ZoneSplit.h"

#include <QKeyEvent>

namespace lumiro::budgets::ui {

ValueGrid::ValueGrid(const std::vector<Column>& columns, int valueColumn, QWidget* parent)
    : DataGrid(columns, parent)
    , valueColumn_(valueColumn)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

QStringList ValueGrid::values() const
{
    QStringList out;
    for (int r = 0; r < rowCount(); ++r)
        out << value(r);
    return out;
}

void ValueGrid::setValues(const QStringList& values)
{
    for (int r = 0; r < rowCount() && r < values.size(); ++r)
        setValue(r, values[r]);
}

void ValueGrid::setValue(int row, const QString& text)
{
    gridModel()->setText(row, valueColumn_, text);
}

void ValueGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (!typing_ || !current.isValid() || (onlyInValueColumn_ && current.column() != valueColumn_)) {
        DataGrid::keyPressEvent(event);
        return;
    }
    const int row = current.row();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (row + 1 < rowCount())
            setCurrentIndex(gridModel()->index(row + 1, valueColumn_));
        return;
    }
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString typed = event->text();
    if (!backspace && typed.size() != 1) {
        DataGrid::keyPressEvent(event);
        return;
    }
    if (const std::optional<QString> cell =
            typedIntoCell(value(row), backspace ? QChar() : typed.at(0), backspace, minusAllowed_)) {
        setValue(row, *cell);
        emit valueTyped(row);
    }
}

} // namespace lumiro::budgets::ui
