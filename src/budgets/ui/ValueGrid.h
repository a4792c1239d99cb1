#pragma once

#include "core/ui/DataGrid.h"

namespace lumiro::budgets::ui {

// A budget grid with one column of values the user may type (the zone
// grids of the heading and reserve-fund windows, the grids of the manual
// splits): while typing is on, a digit or "," (a "." stands for it) is
// appended to the current row's value, "-" only into an empty cell where
// allowed, Backspace takes the last character, Enter moves to the next row
// (not past the last); other keys do nothing. The keys go to the value
// column whatever the current column, or only while it is current.
class ValueGrid : public lumiro::ui::DataGrid {
    Q_OBJECT
public:
    ValueGrid(const std::vector<Column>& columns, int valueColumn, QWidget* parent = nullptr);

    int valueColumn() const { return valueColumn_; }
    void setTyping(bool on) { typing_ = on; }
    void setMinusAllowed(bool on) { minusAllowed_ = on; }
    void setOnlyInValueColumn(bool on) { onlyInValueColumn_ = on; }
    // The value column's cells, top to bottom, and back.
    QStringList values() const;
    void setValues(const QStringList& values);
    void setValue(int row, const QString& text);
    QString value(int row) const { return text(row, valueColumn_); }

signals:
    // A key changed the value of `row`.
    void valueTyped(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int valueColumn_;
    bool typing_ = false;
    bool minusAllowed_ = false;
    bool onlyInValueColumn_ = false;
};

} // namespace lumiro::budgets::ui
