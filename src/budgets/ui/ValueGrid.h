#pragma once

#include "core/AmountColumn.h"
#include "core/ui/DataGrid.h"

namespace lumiro::ui {
class AmountCell;
}

namespace lumiro::budgets::ui {

// A budget grid with one column of amounts the user may type (the zone
// grids of the heading and reserve-fund windows, the grids of the manual
// splits), typed by the column's key rule while typing is on. The keys go
// to the value column whatever the current column (`anyColumn`), or only
// while it is current.
class ValueGrid : public lumiro::ui::DataGrid {
    Q_OBJECT
public:
    ValueGrid(const std::vector<Column>& columns, int valueColumn, const AmountColumn& rule, bool anyColumn,
              QWidget* parent = nullptr);

    int valueColumn() const { return valueColumn_; }
    void setTyping(bool on);
    // The value column's cells, top to bottom, and back.
    QStringList values() const;
    void setValues(const QStringList& values);
    void setValue(int row, const QString& text);
    QString value(int row) const { return text(row, valueColumn_); }

signals:
    // A key changed the value of `row`.
    void valueTyped(int row);

private:
    int valueColumn_;
    lumiro::ui::AmountCell* cell_;
};

} // namespace lumiro::budgets::ui
