/*
 * Extends DataGrid with an AmountCell editor bound to one value column. Typing starts disabled
 * until setTyping turns it on, and each typed key is re-emitted as valueTyped. values() and
 * setValues move the column's texts in row order.
 */
#include "ValueGrid.h"

#include "core/ui/AmountCell.h"

namespace lumiro::budgets::ui {

ValueGrid::ValueGrid(const std::vector<Column>& columns, int valueColumn, const AmountColumn& rule, bool anyColumn,
                     QWidget* parent)
    : DataGrid(columns, parent)
    , valueColumn_(valueColumn)
    , cell_(new lumiro::ui::AmountCell(this, {.column = valueColumn, .rule = rule, .anyColumn = anyColumn}))
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    cell_->setEnabled(false);
    connect(cell_, &lumiro::ui::AmountCell::typed, this, &ValueGrid::valueTyped);
}

void ValueGrid::setTyping(bool on)
{
    cell_->setEnabled(on);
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
    // Values beyond the row count are ignored, and rows without a value keep their text.
    for (int r = 0; r < rowCount() && r < values.size(); ++r)
        setValue(r, values[r]);
}

void ValueGrid::setValue(int row, const QString& text)
{
    gridModel()->setText(row, valueColumn_, text);
}

} // namespace lumiro::budgets::ui
