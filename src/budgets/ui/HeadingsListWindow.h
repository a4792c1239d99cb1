#pragma once

#include "budgets/BudgetContext.h"

#include "core/Rights.h"
#include "core/Session.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QToolBar;

namespace lumiro::ui {
class DataGrid;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::budgets::ui {

// frmOrcRubrica, "Rubricas Orçamentadas": the headings of the budget shown
// by zone, the heading's value in each zone's column. For the condominium's
// current exercise its toolbar inserts, alters (the heading of the current
// row) and deletes (from every zone) a heading, each by the user's rights,
// and a double click on a value opens that heading's split over the zone's
// fractions. Closing it rebuilds the reserve fund of a condominium whose
// fund is a percentage of the budget, then the budget window shows the
// budget again. Opened modally by the budget window's "Rubricas".
class HeadingsListWindow : public QDialog {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar, Eliminar };
    // Grid columns: the heading's key (hidden), its name, then one per zone.
    enum Column { CodRubrica = 0, Nome = 1, FirstZone = 2 };

    HeadingsListWindow(Session& session, BudgetContext* context, lumiro::ui::WindowRegistry* registry,
                       std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    lumiro::ui::DataGrid* grid() const { return quadro_; }
    QAction* command(Command c) const { return commands_[std::size_t(c)]; }
    QToolBar* toolbar() const { return manutencao_; }

    // Parametrizar_quadro: the grid filled again.
    void parametrizarQuadro();
    void inserir();
    void alterar();
    void eliminar();
    // A double click on a cell.
    void cellDoubleClicked(int row, int column);

protected:
    void done(int result) override;

private:
    // The heading of the current row when the current cell is a zone's.
    std::int64_t headingOfZoneCell() const;
    void openHeading(std::int64_t codRubrica);

    Session& session_;
    BudgetContext* context_;
    lumiro::ui::WindowRegistry* registry_;
    std::vector<std::int64_t> zoneCodes_; // by zone column
    QToolBar* manutencao_ = nullptr;
    std::vector<QAction*> commands_;
    lumiro::ui::DataGrid* quadro_ = nullptr;
    QLayout* gridBox_ = nullptr;
};

} // namespace lumiro::budgets::ui
