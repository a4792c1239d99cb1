#pragma once

#include "budgets/BudgetContext.h"
#include "budgets/Launch.h"

#include "core/Session.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace lumiro::ui {
class DataGrid;
}

namespace lumiro::budgets::ui {

// frmOrcActValores, "Lançar valores às fracções": every fraction of the
// condominium with its budget and reserve-fund quota as the launch would
// write them and whether each follows the budget ("Aut.") or was typed
// ("Man."). "Lançar valores" (only for the condominium's current exercise)
// writes them and marks the budget as launched; "Cancelar" reads them
// again; leaving without a launch asks first. Opened modally by the budget
// window's "Lançar valores".
class LaunchWindow : public QDialog {
    Q_OBJECT
public:
    // Grid columns; the fraction's code, the key, is hidden.
    enum Column { Codigo = 0, Zona, Frac, Descricao, Perm, OrcValor, OrcAtribuicao, FRValor, FRAtribuicao };

    LaunchWindow(Session& session, BudgetContext* context, QWidget* parent = nullptr);

    lumiro::ui::DataGrid* grid() const { return quadro_; }
    QPushButton* launchButton() const { return lancar_; }

    // Mostrar_Dados.
    void mostrarDados();
    // "Lançar valores".
    void lancar();
    // "Cancelar": the grid read again.
    void cancelar();
    // Leaving: asks first unless the window launched.
    void reject() override;

private:
    Session& session_;
    BudgetContext* context_;
    std::vector<LaunchRow> rows_;
    lumiro::ui::DataGrid* quadro_ = nullptr;
    QPushButton* lancar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* sair_ = nullptr;
    bool launched_ = false;
};

} // namespace lumiro::budgets::ui
