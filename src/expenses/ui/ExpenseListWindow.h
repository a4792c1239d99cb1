#pragma once

#include "expenses/ExpenseList.h"

#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/ListGrid.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;

namespace lumiro::ui {
class CondominiumBox;
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

// frmDespesas: the expenses, or the extraordinary revenues, of the active
// condominiums, filtered by condominium, third party, document date and
// payment state and read block by block (ExpenseList). The record commands
// open the expense record by name, the print command the listings; a double
// click marks an expense for the transfer orders, printed as report 101 for
// the condominium of the last query once that query asked for the unpaid
// expenses of one condominium. The list is filled only on demand.
class ExpenseListWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2, Imprimir = 3 };

    ExpenseListWindow(Session& session, lumiro::ui::WindowRegistry* registry, bool receitas,
                      std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    bool receitas() const { return list_.receitas(); }
    // Mostrar_Despesas: the grid by the filters and the bold title; false
    // when a box refused (its warning shown) or the query failed.
    bool mostrarDespesas();
    // The record commands and the printing of the transfer orders.
    void inserir();
    void alterar();
    void eliminar();
    void imprimir();
    void ordensTransferencia();
    // A double click on a row: its transfer-order mark toggles.
    void marcar(int row);

    QAction* command(Command c) const { return commands_[std::size_t(c)]; }
    QAction* verCommand() const { return ver_; }
    QAction* transferenciasCommand() const { return transferencias_; }
    lumiro::ui::ListGrid* grid() const { return grid_; }
    // The total of the last query ("0,00" when none).
    QString total() const;
    // The condominium of the last query, empty when it was not filtered by
    // one (the transfer-orders toolbar's tag).
    const QString& condominioConsultado() const { return consultado_; }

private:
    // The filter the boxes ask for; nullopt when a date box holds a text
    // that is not a date (the warning shown).
    std::optional<ExpenseFilter> filtro();
    bool leaveDate(lumiro::ui::MaskedBox* box, bool fromStart);
    bool leaveThirdParty();
    void fillThirdParties();
    void titleClicked(int column);
    void openRecord(const QString& mode, std::int64_t codDespesa);

    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    ExpenseList list_;
    std::vector<QAction*> commands_;
    QAction* ver_ = nullptr;
    QAction* transferencias_ = nullptr;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    lumiro::ui::MaskedBox* de_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QComboBox* consulta_ = nullptr;
    lumiro::ui::ListGrid* grid_ = nullptr;
    QLabel* total_ = nullptr;
    QString consultado_;
};

} // namespace lumiro::expenses::ui
