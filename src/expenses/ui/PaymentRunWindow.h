#pragma once

#include "expenses/PaymentRun.h"

#include "banking/Choices.h"
#include "core/Rights.h"
#include "core/ui/WorkWindow.h"

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace lumiro::ui {
class CondominiumBox;
class DataGrid;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

class ExpensePaymentFrame;

// "FrmPagDespesas": pays a third party's open expenses, or receives its open
// revenues (mode "recebimento"), in one run. The third party and optionally
// one active condominium list the open documents; the user types or copies
// (double click) the amount to settle on each, gives the date, the form,
// the account and the payment's number, and saves; a committed run offers
// the payment letter and cheque ("FrmImpCartas") when that window is there.
class PaymentRunWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    enum Command { VerDespesa = 0, Gravar = 1, Limpar = 2 };
    // The grid's columns.
    enum Coluna { Chave = 0, Condominio, Exercicio, Numero, Rubrica, Documento, Data, Vencimento, Valor, Liquidar };

    PaymentRunWindow(Session& session, lumiro::ui::WindowRegistry* registry, bool receita,
                     const std::optional<rights::RightsRow>& rights, QWidget* parent = nullptr);

    bool receita() const { return receita_; }
    lumiro::ui::DataGrid* grid() const { return grid_; }
    // The rows as shown, each with its amount.
    const std::vector<LinhaPagamento>& linhas() const { return linhas_; }
    // Sets the amount of a row as typing it would (the cell then left).
    void setValor(int row, const QString& valor);

    // The choice evaluated again: without a third party the frames are
    // disabled and the grid empty; otherwise its open documents are listed
    // (the amounts typed go).
    void avaliaSeleccao();
    // "Gravar": the checks and the run, then the letter and cheque offered
    // and the list again.
    void gravar();
    // "Limpar": the window as opened.
    void limpar();
    // "Ver despesa": the current row's document, read-only.
    void verDespesa();

private:
    void buildChoice();
    void buildPayment();
    void listar();
    void mostraLinhas();
    void actualizaTotais();
    bool celulaDeixada(int row);
    void titulo(int column);
    void formaEscolhida(std::optional<int> forma);
    void carregaContas();
    bool leaveThirdParty();
    void ofereceImpressao(const PedidoPagamento& pedido, const ResultadoPagamento& resultado);

    lumiro::ui::WindowRegistry* registry_;
    const bool receita_;
    FiltroPagamento filtro_;
    std::vector<LinhaPagamento> linhas_;
    int celula_ = -1; // the row of the amount cell last entered

    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QCheckBox* inactivos_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    QLineEdit* valorAtraso_ = nullptr;
    QLineEdit* valorPagar_ = nullptr;
    ExpensePaymentFrame* pagamento_ = nullptr;
    QGroupBox* impressao_ = nullptr;
    QCheckBox* carta_ = nullptr;
    QCheckBox* cheque_ = nullptr;
};

// Registers the payment run window and the letter and cheque window.
void registerPaymentWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::expenses::ui
