#pragma once

#include "expenses/ExpenseList.h"

#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/ListGrid.h"
#include "core/ui/RegisterFilters.h"

#include <memory>
#include <optional>
#include <vector>

class QAction;


namespace lumiro::expenses::ui {

// frmDespesas: the expenses, or the extraordinary revenues, of the active
// condominiums, filtered by condominium, third party, document date and
// payment state and read block by block (ExpenseList). The record commands
// open the expense record by name, the print command the listings; a double
// click marks an expense for the transfer orders, printed as report 101 for
// the condominium of the last query once that query asked for the unpaid
// expenses of one condominium. The list is filled only on demand.
class ExpenseListWindow : public lumiro::ui::RegisterWindow {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2, Imprimir = 3 };

    ExpenseListWindow(Session& session, lumiro::ui::WindowRegistry* registry, bool receitas,
                      std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);
    ~ExpenseListWindow() override;

    bool receitas() const { return list_->receitas(); }
    // Mostrar_Despesas: the grid by the filters and the bold title; false
    // when a box refused (its warning shown) or the query failed.
    bool mostrarDespesas() { return readList(); }
    bool readList() override;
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
    // The total of the last query ("0,00" when none).
    QString total() const;
    // The condominium of the last query, empty when it was not filtered by
    // one (the transfer-orders toolbar's tag).
    const QString& condominioConsultado() const { return consultado_; }

protected:
    lists::ListQuery query() const override;
    void sortAsked(int column) override;

private:
    // The list outlives the grid over its table.
    ExpenseListWindow(Session& session, lumiro::ui::WindowRegistry* registry, std::unique_ptr<ExpenseList> list,
                      std::optional<rights::RightsRow> rights, QWidget* parent);
    ExpenseFilter filtro() const;
    void openRecord(const QString& mode, std::int64_t codDespesa);

    std::unique_ptr<ExpenseList> list_;
    std::vector<QAction*> commands_;
    QAction* ver_ = nullptr;
    QAction* transferencias_ = nullptr;
    lumiro::ui::CondominiumFilter* condominio_ = nullptr;
    lumiro::ui::NamedFilter* fornecedor_ = nullptr;
    lumiro::ui::DateRangeFilter* datas_ = nullptr;
    lumiro::ui::ChoiceFilter* consulta_ = nullptr;
    QString consultado_;
};

} // namespace lumiro::expenses::ui
