#pragma once

#include "expenses/ExpenseForm.h"
#include "expenses/ZoneSplit.h"
#include "expenses/ui/ExpenseWindows.h"

#include "core/Session.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumiro::ui {
class CondominiumBox;
class DataGrid;
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

// frmDespesa: one expense or extraordinary revenue, opened by the expense
// list by name with its mode ("inserir", "alterar", "eliminar", any other
// consults; "pagamento" consults for a payment run, without commands) and a
// Despesa. It shows a stored document (ExpenseForm's mostraDados), loads what
// a chosen condominium offers (headings of the mode, accounts, zones, and for
// a new document its exercise and processings), and checks its boxes as they
// are left. Its frames open once the condominium, third party, processing and
// heading are filled. The command bar's panels are shown by mode; their
// commands (the save, the clearing, the deletion and the prints) belong to
// the document's writers and stay off until those exist.
class ExpenseRecordWindow : public QWidget {
    Q_OBJECT
public:
    ExpenseRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, const QString& mode,
                        const Despesa& despesa, QWidget* parent = nullptr);

    Modo modo() const { return modo_; }
    bool receita() const { return despesa_.receita; }
    // The command panels 1 to 7 ("Gravar" ... "Justificativo").
    QAction* painel(int n) const { return paineis_.at(std::size_t(n - 1)); }
    // The container of every input box: disabled in delete mode.
    QWidget* campos() const { return campos_; }

    // The third parties again, the typed text kept (CarregaFornecedores).
    void carregaFornecedores();
    // A condominium was accepted: what it offers is loaded.
    void condominioEscolhido(const QString& codigo);
    // The payment form at a position (none: -1) was chosen.
    void formaPagamentoEscolhida(int posicao);
    // The list of third parties, searched by the typed name.
    void abreTerceiros();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activaFrames();
    void mostraMetodo(Metodo metodo);
    void vencimentoAlterado();
    void agendaVencimento();
    void notasRubrica();
    bool deixaProcessamento();
    void mostraDocumento(std::int64_t codDespesa);
    void carregaZonas(const QString& codigo);
    void mostraLinhas(const std::vector<LinhaDespesa>& linhas);
    void carregaContas(const ContasDoDocumento& contas);
    void contaEscolhida();
    void pagamentoAlterado();
    void numeroAlterado();
    bool deixaValor();
    bool deixaVencimento();
    bool deixaDataDocumento();
    bool deixaFornecedor();
    bool deixaRubrica();
    QString codigoCondominio() const;

    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    Modo modo_;
    bool doPagamento_ = false;
    Despesa despesa_;
    std::optional<std::size_t> principal_; // the principal account's entry in cmbBanco
    bool escrevendo_ = false;              // the window writes a box itself
    std::vector<QAction*> paineis_;
    QWidget* campos_ = nullptr;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QLineEdit* exercicio_ = nullptr;
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    QComboBox* processamento_ = nullptr;
    lumiro::ui::NamedCombo* rubrica_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QCheckBox* irs_ = nullptr;
    lumiro::ui::MaskedBox* dtDocumento_ = nullptr;
    QLineEdit* nDocumento_ = nullptr;
    QLabel* nDocumentoLabel_ = nullptr;
    QLineEdit* valor_ = nullptr;
    lumiro::ui::MaskedBox* dtVencimento_ = nullptr;
    lumiro::ui::MaskedBox* dtPagamento_ = nullptr;
    QComboBox* formaPag_ = nullptr;
    QComboBox* banco_ = nullptr;
    QLabel* saldo_ = nullptr;
    QLineEdit* nCheque_ = nullptr;
    QGroupBox* docForn_ = nullptr;
    QGroupBox* pagamento_ = nullptr;
    QGroupBox* reparticao_ = nullptr;
    QGroupBox* impressao_ = nullptr;
    QPushButton* agendar_ = nullptr;
    QPushButton* notas_ = nullptr;
    QRadioButton* optOrcFact_ = nullptr;
    QRadioButton* optPropor_ = nullptr;
    QRadioButton* optEquit_ = nullptr;
    QRadioButton* optMan_ = nullptr;
    // What the first option splits by: the heading's budget, or what the
    // chosen processing billed.
    bool baseFacturacao_ = false;
    QCheckBox* impCheque_ = nullptr;
    lumiro::ui::DataGrid* zonas_ = nullptr;
    QLabel* barra_ = nullptr;
};

} // namespace lumiro::expenses::ui
