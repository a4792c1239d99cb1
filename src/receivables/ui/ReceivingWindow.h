#pragma once

#include "receivables/Allocation.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ReceivingSelection.h"

#include "banking/Choices.h"
#include "core/report/CashDrawer.h"
#include "core/ui/WorkWindow.h"
#include "processing/PenaltyContext.h"

#include <QPointer>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumiro::ui {
class CondominiumBox;
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::receivables::ui {

class IrregularitiesWindow;
class ReceivingGrids;

// "frmRecebimentos": a payment received against open notices, per fraction
// or per payer (the mode its request names, kept until it closes).
// Per fraction: an active condominium, one of its fractions and optionally
// one of the fraction's payers (owner, tenant, former payers still owing),
// each entry carrying the payer's key and role. Per payer: a payer typed by
// name or picked from the payer list, then optionally one of the active
// condominiums where the payer owns or rents a fraction. Each confirmed
// choice lists the open notices and credits, shows what is irregular with
// the fractions and checks for penalties; the payer's usual payment data
// fill the payment form unless the cheque reader filled it. The bank
// movement's frame shows the accounts of the choice while the form posts by
// itself. Other windows read the choice and the payment data through the
// members below, never through the controls.
class ReceivingWindow : public lumiro::ui::WorkWindow, public processing::PenaltyOpener {
    Q_OBJECT
public:
    enum Command { VerAvisos = 0, Gravar = 1, Limpar = 2 };

    ReceivingWindow(Session& session, lumiro::ui::WindowRegistry* registry, ModoRecebimento modo,
                    QWidget* parent = nullptr);

    ModoRecebimento modo() const { return modo_; }
    // The choice as the boxes hold it now.
    EscolhaRecebimento escolha() const;
    DadosPagamento dadosPagamento() const;
    // The date of the receipt; invalid while the box holds none.
    QDate data() const;
    ReceivingGrids* grids() const { return grids_; }
    // Lists the open notices and credits of the choice again (the marks go),
    // then checks for penalties.
    void verSeleccao() override;
    // "Ver avisos": lists again, shows the irregularities and, per fraction,
    // the fraction's litigation.
    void mostrarContencioso();
    // "Limpar": the screen as opened; the lists of the boxes stay.
    void limpar();
    // "Gravar": the checks of the boxes, the payer (asked for per fraction
    // when none is chosen), then the save of the receipts and, after it,
    // the lists again and the payment boxes ready for the next one.
    void gravar();
    // Set while the cheque reader filled the bank boxes: a payer chosen then
    // leaves the payment data alone.
    void setLeitorCheques(bool on) { leitorCheques_ = on; }
    bool leitorCheques() const { return leitorCheques_; }
    // Set while a cheque's account was found on no payer: the save offers
    // to keep it as the payer's.
    bool associarConta() const { return associarConta_; }
    // Whether the credit note of the last save was confirmed with "Imprimir".
    bool imprimirNota() const { return imprimirNota_; }
    // The cash drawer the receipts printed open (the system's printers and
    // spooler unless a test gives another).
    void setGaveta(lumiro::report::CashDrawer gaveta) { gaveta_ = std::move(gaveta); }

private:
    void buildChoice();
    void buildPayment();
    void buildMovement();

    // Per fraction.
    void condominioAceite(const QString& code);
    void preencheFraccoes();
    bool fraccaoEscolhida();
    // The fraction box left: its text read unless it still names the fraction chosen.
    bool fraccaoDeixada();
    void pagadorEscolhido();
    // Per payer.
    bool confirmaPagador(bool comDadosPagamento);
    void escolhePagador();
    void preencheCondominiosDoPagador();
    void condominioDoPagadorAceite(const QString& code);

    void aplicaDadosPagador(std::int64_t codPagador);
    void setForma(int forma);
    void formaEscolhida();
    void carregaContas(const banking::Choices::ContasDoMovimento& contas);
    void mostraSaldo();
    void mostrarIrregularidades();
    void verificarPenalizacoes(const EscolhaRecebimento& escolha);
    void totaisMudaram(const Totais& totais);
    bool valorPagoLido();
    bool dataLida(lumiro::ui::MaskedBox* box);
    // The save of the marks for a payer (ReceivingWindowSave.cpp).
    void gravarDados(const PagadorEscolhido& pagador, Money pago);
    std::optional<ContaDoPagador> perguntaAssociaConta(std::int64_t codPagador);
    // The over-payment question and the credit note's window; false when
    // the save is not to go on.
    void perguntaNotaCredito(PedidoRecibo& pedido, Money pago, const PagadorEscolhido& pagador);
    void retiraContencioso(const std::vector<FraccaoPaga>& pagas);
    // After the commit: the credit note saved with "Imprimir", then each
    // receipt when "Imprimir recibo" is ticked, in their named copies.
    void imprimeAposGravar(const ResultadoRecibo& result);
    // The cheque reader's line typed into one of the bank boxes
    // (ReceivingWindowCheque.cpp).
    void chequeTyped(QLineEdit* box);
    void preencheDaConta(QLineEdit* box);
    PedidoRecibo pedido(const PagadorEscolhido& pagador) const;
    std::optional<PagadorEscolhido> pedePagador();
    bool desmarcaOutrosCondominios();

    lumiro::ui::WindowRegistry* registry_;
    const ModoRecebimento modo_;

    QLabel* lblOpcao1_ = nullptr;
    QLabel* lblOpcao2_ = nullptr;
    QComboBox* opcao1_ = nullptr;
    QComboBox* opcao2_ = nullptr;
    lumiro::ui::CondominiumBox* condominio_ = nullptr; // per fraction the first box, per payer the second
    lumiro::ui::NamedCombo* pagadorBox_ = nullptr;     // per payer
    lumiro::ui::NamedCombo* entidade_ = nullptr;       // per fraction
    QLabel* lblEntidade_ = nullptr;
    QPushButton* cmdEntidades_ = nullptr;
    ReceivingGrids* grids_ = nullptr;
    QLineEdit* total_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
    QLineEdit* valorPagar_ = nullptr;
    QComboBox* formaPag_ = nullptr;
    QLineEdit* banco_ = nullptr;
    QLineEdit* nConta_ = nullptr;
    QLineEdit* nDocumento_ = nullptr;
    QCheckBox* imprimir_ = nullptr;
    QLabel* lblMensagem_ = nullptr;
    QLineEdit* mensagem_ = nullptr;
    QGroupBox* framePagamento_ = nullptr;
    QComboBox* contas_ = nullptr;
    QLineEdit* saldo_ = nullptr;
    lumiro::ui::MaskedBox* dtMov_ = nullptr;
    QLineEdit* nCheque_ = nullptr;

    QString condominioEscolhido_;              // per fraction: the condominium accepted
    std::optional<FraccaoEscolha> fraccao_;    // per fraction: the fraction accepted
    std::vector<PagadorEscolhido> pagadores_;  // per fraction: the entries of the payer box
    std::optional<PagadorEscolhido> pagador_;  // per payer: the payer confirmed
    QStringList condominiosListados_;
    Totais totais_;
    bool leitorCheques_ = false;
    bool associarConta_ = false;
    bool imprimirNota_ = false;
    bool escrevendoCheque_ = false; // the boxes written from a cheque line: no new reading
    bool manterValorPago_ = false;
    lumiro::report::CashDrawer gaveta_;
};

} // namespace lumiro::receivables::ui
