#pragma once

#include "core/Session.h"
#include "correspondence/DebtorRows.h"
#include "correspondence/FractionRows.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
} // namespace lumiro::ui

namespace lumiro::correspondence::ui {

// A fraction grid of the correspondence window: one row per fraction of a
// condominium (zone, fraction, description, owner, tenant; the debtors grid
// adds the amount owed), each with its mark. Every fill marks every row; a
// double click toggles a row and the pop-up menu marks, clears or inverts a
// dragged range or every row. Clicking a label makes it bold and asks the
// window to fill the grid again in its order; the mark label sorts the rows
// on their marks after the fill. Each row keeps its fraction's stored code
// and payer codes for the operations.
class FractionGrid : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Fractions,  // circulars, declaration: 1600, 750, 1500, 3000, 3000, 600 twips
        Registered, // registered mail: 1395, 540, 1500, 2040, 2040, 405 twips, mark titled "Sel"
        Debtors,    // collection letters: the amount before the mark
    };
    FractionGrid(QWidget* parent, Session& session, Kind kind, const QString& name);

    lumiro::ui::DataGrid* grid() const { return grid_; }
    lumiro::ui::MarkColumn* marks() const { return marks_; }
    // The order the bold label asks for.
    FractionSort sort() const;

    void setFractions(std::vector<FractionRow> rows);
    void setDebtors(const std::vector<DebtorRow>& rows);
    void clear() { setFractions({}); }

    int rowCount() const { return int(rows_.size()); }
    const FractionRow& fraction(int row) const { return rows_.at(std::size_t(row)); }
    const std::vector<FractionRow>& fractions() const { return rows_; }
    std::vector<bool> marked() const;
    void setMarks(const std::vector<bool>& marks);
    // The marked rows' fractions, in grid order.
    std::vector<FractionRow> markedFractions() const;

signals:
    // A label was clicked: fill the grid again in its order.
    void sortRequested();

private:
    void show(std::vector<QStringList> texts);
    int markColumn() const;

    Session& session_;
    Kind kind_;
    lumiro::ui::DataGrid* grid_ = nullptr;
    lumiro::ui::MarkColumn* marks_ = nullptr;
    std::vector<FractionRow> rows_;
};

} // namespace lumiro::correspondence::ui
