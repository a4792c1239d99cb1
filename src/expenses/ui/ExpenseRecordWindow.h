#pragma once

#include "expenses/DocumentRecord.h"
#include "expenses/ZoneSplit.h"
#include "expenses/ui/ExpenseWindows.h"

#include "core/Session.h"
#include "core/ui/RecordFrame.h"

#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumiro::ui {
class CondominiumBox;
class DataGrid;
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

class ExpenseBudgetFigures;
class ExpensePaymentFrame;
class ZonePanel;

// frmDespesa: one expense or extraordinary revenue, opened by the expense
// list by name with its mode ("inserir", "alterar", "eliminar", any other
// consults; "pagamento" consults for a payment run, without commands) and a
// Despesa. It shows a stored document (ExpenseForm's mostraDados), loads what
// a chosen condominium offers (headings of the mode, accounts, zones, and for
// a new document its exercise and processings), and checks its boxes as they
// are left. Its frames open once the condominium, third party, processing and
// heading are filled. The command bar's panels are shown by mode; "Gravar"
// and "Gravar / Imprimir" save through ExpenseSave, "Limpar" clears or shows
// the stored document again, "Eliminar" deletes it (ExpenseDeletion) and
// "Justificativo" prints it; "Imprimir débito" and "Imprimir recibo" save a
// revenue as a print panel and print its document (RevenueDocumentDialog).
// The record frame runs the saves, the clearing and the deletion over
// DocumentRecord; its commands are the seven panels, without browsing.
class ExpenseRecordWindow : public lumiro::ui::RecordFrame<DocumentRecord> {
    Q_OBJECT
public:
    ExpenseRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, const QString& modeName,
                        const Despesa& despesa, QWidget* parent = nullptr);

    bool receita() const { return despesa_.receita; }
    // The command panels 1 to 7 ("Gravar" ... "Justificativo").
    QAction* painel(int n) const { return paineis_.at(std::size_t(n - 1)); }
    // The container of every input box: disabled in delete mode.
    QWidget* campos() const { return campos_; }

    // The third parties again, the typed text kept (CarregaFornecedores).
    void carregaFornecedores();
    // A condominium was accepted: what it offers is loaded.
    void condominioEscolhido(const QString& codigo);
    // The list of third parties, searched by the typed name.
    void abreTerceiros();
    // LimparDespesa: the window emptied for the next document.
    void limpa();
    // The justification of the stored document (report 55) with the payment
    // as the boxes show it.
    void imprimeJustificativo();
    // The check before a save that the zones add up to the value (ZonePanel).
    bool verificaReparticao();
    // GravarDespesa: saves the document as the boxes hold it; with the print
    // request the justification follows. A new document leaves the window
    // cleared for the next one of the same condominium and exercise; an
    // alteration closes it. `modoImpressao` is set by the print panels: a
    // stored document of a closed exercise is then only printed.
    void grava(bool imprimir, bool modoImpressao = false);
    // "Imprimir recibo" (or "Imprimir débito"): a receipt needs a payment
    // date; the save runs as a print panel and, when it saved or found the
    // document, its print dialog opens with the account as the save took it
    // (a debit note with none).
    void imprimeDocumentoReceita(bool recibo);
    // Whether the last save stored or found the document, and its key.
    bool documentoGravado() const { return documentoGravado_; }
    std::int64_t codigoGravado() const { return codigoGravado_; }
    ZonePanel* zonas() const { return zonas_; }

protected:
    // The frame's steps: a stored document shown (or a new one cleared), a
    // new one started with the list's choices, the save's and the deletion's
    // outcome shown and the window left as the save asks.
    void showing(const FormularioDespesa& form) override;
    void newRecord() override;
    void applyEnabling() override {} // the frames open by the choices made (activaFrames)
    records::Result writeRecord() override;
    void afterSave(const records::Result& result) override;
    records::Result removeRecord() override;
    QWidget* nextOnEnter(QWidget* from) const override;

private:
    void activaFrames();
    void reparteValor();
    void processamentoEscolhido();
    void mostraTipoProcessamento(std::int64_t codProcessamento);
    void mostraCamposOrcamento(bool visivel);
    void carregaRubricas(bool soOrcamentadas);
    void orcamentadasClicado();
    void mostraNotas(const QString& notas);
    void mostraOrcamentadoDispendido();
    void rubricaEscolhida();
    void verificaIRS();
    void vencimentoAlterado();
    void agendaVencimento();
    void notasRubrica();
    bool deixaProcessamento();
    void mostraDocumento(const DocumentoMostrado& m);
    void carregaZonas(const QString& codigo);
    bool deixaValor();
    bool deixaVencimento();
    bool deixaDataDocumento();
    bool deixaFornecedor();
    bool deixaRubrica();
    QString codigoCondominio() const;
    void lePedido(FormularioDespesa& form) const;
    Resposta responde(const Questao& questao);
    void mostraMensagens(const std::vector<MensagemGravacao>& mensagens);
    void imprimeJustificativo(std::int64_t codDespesa);

    lumiro::ui::WindowRegistry* registry_;
    bool doPagamento_ = false;
    Despesa despesa_;
    bool escrevendo_ = false;              // the window writes a box itself
    QString condominioCarregado_;          // the condominium whose zones and accounts are loaded
    bool documentoGravado_ = false;
    std::int64_t codigoGravado_ = 0;
    bool imprimir_ = false;                // while a save runs: its print request
    bool modoImpressao_ = false;           // and whether a print panel runs it
    std::optional<bool> documentoReceita_; // while a revenue's print panel saves: the receipt (or the debit note)
    QString contaDocumento_;               // the account's text as that save took it
    QCheckBox* impCarta_ = nullptr;
    std::vector<QAction*> paineis_;        // the frame's commands in the panels' order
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
    QGroupBox* docForn_ = nullptr;
    ExpensePaymentFrame* pagamento_ = nullptr;
    ExpenseBudgetFigures* figuras_ = nullptr;
    QGroupBox* reparticao_ = nullptr;
    QGroupBox* impressao_ = nullptr;
    QPushButton* agendar_ = nullptr;
    QPushButton* notas_ = nullptr;
    QCheckBox* impCheque_ = nullptr;
    ZonePanel* zonas_ = nullptr;
    QLabel* barra_ = nullptr;
};

} // namespace lumiro::expenses::ui
