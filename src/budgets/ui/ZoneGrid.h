#pragma once

#include "budgets/BudgetSave.h"
#include "budgets/BudgetView.h"

#include "core/ui/DataGrid.h"

#include <QModelIndex>
#include <QStringList>

#include <vector>

class QAction;
class QMenu;

namespace lumiro::budgets::ui {

// The zone grid of the budget window ("Quadro1"): one row per zone with its
// per-mille, its budget by key, the months its budget quotas are charged
// in, its reserve fund with the fund's key and months, under a header of
// three rows whose equal neighbours merge. The months ("X" charged) change
// only in edit mode and only where the condominium's periodicity leaves
// them to the user: a double click toggles a cell, the pop-up menu
// ("MenuGrid") marks, clears or toggles the block dragged over.
class ZoneGrid : public lumiro::ui::DataGrid {
    Q_OBJECT
public:
    enum Column {
        Zona = 0,
        Permilagem = 1,
        ValProp = 2,
        ValEquit = 3,
        FirstBudgetMonth = 4,   // to 15
        ValorFR = 16,
        PagamentoFR = 17,
        FirstReserveMonth = 18, // to 29
        CodZona = 30,           // hidden: the row's zone
        ColumnCount = 31,
    };
    enum class BlockCommand { SeleccionarTudo, LimparTudo, InverterSeleccoes };

    ZoneGrid(int languageOffset, QWidget* parent = nullptr);

    static QString mark() { return QStringLiteral("X"); }

    void setZones(const std::vector<ZoneLine>& zones);
    void clearZones() { setRows({}); }
    // The headers of the twelve month columns of each part: the initials of
    // a budget's months, or "1" to "12" (empty list).
    void setMonthHeaders(const QStringList& initials);
    // The rows as the save writes them.
    std::vector<ZoneMarks> zoneMarks() const;
    std::int64_t zoneAt(int row) const;

    // Edit mode, and which parts' months the periodicities fix.
    void setEditing(bool editing, bool budgetFixed, bool reserveFixed);
    bool editing() const { return editing_; }
    // Whether a month cell takes a change now.
    bool monthEditable(int column) const;
    // A double click on a month cell.
    void toggle(int row, int column);
    // A command of the pop-up menu over the rows and columns between two
    // cells (in either order): only the month cells that take a change.
    void applyToBlock(BlockCommand command, const QModelIndex& from, const QModelIndex& to);

    QMenu* menu() const { return menu_; }
    // The block of the last drag: where the left button went down and the
    // last cell it went over.
    QModelIndex blockStart() const { return start_; }
    QModelIndex blockEnd() const { return end_; }

signals:
    // A double click on a zone's reserve fund.
    void reserveFundRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMark(int row, int column, bool marked);

    int languageOffset_;
    bool editing_ = false;
    bool budgetFixed_ = true;
    bool reserveFixed_ = true;
    QMenu* menu_ = nullptr;
    QModelIndex start_;
    QModelIndex end_;
    QModelIndex clicked_;
};

} // namespace lumiro::budgets::ui
