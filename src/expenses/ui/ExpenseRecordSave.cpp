// The expense record's save: the boxes read into a request for ExpenseSave,
// its questions and messages shown, and the window left as the save asks;
// the deletion's the same way.
#include "ExpenseRecordWindow.h"

#include "expenses/ui/ExpenseBudgetFigures.h"
#include "expenses/ui/ExpensePaymentFrame.h"
#include "expenses/ui/RevenueDocumentDialog.h"
#include "expenses/ui/ZonePanel.h"

#include "core/TextIds.h"

#include "core/Dates.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace lumiro::expenses::ui {

// Copies the boxes into the save request and the letter and cheque ticks into the form. The two
// print flags come from the members that grava sets only for the length of save(). The payment
// fields come from the payment frame, the method and grid from the zone panel, and whether the
// expense is budgeted from the figures' applied state.
void ExpenseRecordWindow::lePedido(FormularioDespesa& f) const
{
    PedidoGravacao& p = f.pedido;
    p.imprimir = imprimir_;
    p.modoImpressao = modoImpressao_;
    p.codCondominio = codigoCondominio();
    p.exercicio = exercicio_->text();
    p.codFornecedor = fornecedor_->name().isEmpty() ? 0 : fornecedor_->key();
    p.fornecedor = fornecedor_->name();
    // With no row chosen, or only spaces typed, codProcessamento is left as the request already
    // held it.
    if (processamento_->currentIndex() >= 0 && !processamento_->currentText().trimmed().isEmpty())
        p.codProcessamento = processamento_->currentData().toLongLong();
    p.codRubrica = rubrica_->name().isEmpty() ? 0 : rubrica_->key();
    p.descricao = descricao_->text();
    p.nDocumento = nDocumento_->text();
    // A hidden IRS box counts as unticked even when it is ticked, as mostraDocumento can leave it.
    p.irs = !irs_->isHidden() && irs_->isChecked();
    p.orcamentada = figuras_->aplicada();
    p.metodo = zonas_->metodo();
    p.dtDesp = lumiro::ui::dateOfBox(dtDocumento_);
    p.dtVenc = lumiro::ui::dateOfBox(dtVencimento_);
    p.dtPag = pagamento_->dtPag();
    p.valor = valor_->text();
    p.formaPagamento = pagamento_->formaPagamento();
    p.codConta = pagamento_->codConta();
    p.nDocPagam = pagamento_->nDocPagam();
    p.grelha = zonas_->grelha();
    // A letter or a cheque tells a payment.
    f.carta = !impCarta_->isHidden() && impCarta_->isChecked();
    f.cheque = !impCheque_->isHidden() && impCheque_->isChecked();
}

// Answers each question the record asks during a save or a deletion, going by its kind. The
// zone-split question goes to the zone panel with the question's sum and comes back as a
// correction. The other four kinds put the question's text to the user as a yes or no. A kind
// outside these cases returns a default-constructed Resposta.
Resposta ExpenseRecordWindow::responde(const Questao& q)
{
    Resposta r;
    switch (q.tipo) {
    case Questao::Tipo::Reparticao:
        r.acerto = zonas_->pergunta(this, q.soma);
        break;
    case Questao::Tipo::DocumentoRepetido:
    case Questao::Tipo::ConfirmaEliminar:
        r.sim = lumiro::ui::pergunta(this, q.texto, session_.languageOffset, true);
        break;
    case Questao::Tipo::ConfirmaAlterar:
    case Questao::Tipo::MovimentoConferido:
        r.sim = lumiro::ui::pergunta(this, q.texto, session_.languageOffset);
        break;
    }
    return r;
}

void ExpenseRecordWindow::mostraMensagens(const std::vector<MensagemGravacao>& mensagens)
{
    // Shows the messages in the order given, each with its own kind.
    for (const MensagemGravacao& m : mensagens)
        lumiro::ui::mostraMensagem(this, m.texto, m.kind, session_.languageOffset);
}

// The flags hold their values only while save() runs, so lePedido and afterSave see them then.
// Setting them back to false afterwards keeps a later plain save from printing.
void ExpenseRecordWindow::grava(bool imprimir, bool modoImpressao)
{
    imprimir_ = imprimir;
    modoImpressao_ = modoImpressao;
    save();
    imprimir_ = false;
    modoImpressao_ = false;
}

// Runs the frame's save, then puts back into the boxes what the save returned. documentoGravado_
// is lowered first, so it reads true only after a save that finished.
records::Result ExpenseRecordWindow::writeRecord()
{
    documentoGravado_ = false;
    records::Result result;
    try {
        result = RecordFrame::writeRecord();
    } catch (...) {
        // The zone-sum question disables the window while it is open.
        setEnabled(true);
        // Rethrown after the window is enabled again, so the frame's error handling still sees the
        // failure.
        throw;
    }
    setEnabled(true);
    const ResultadoGravacao& r = record().gravacao();
    // The value or a zone as the zone-sum check corrected them.
    if (r.valor != valor_->text()) {
        // escrevendo_ is raised around the write so the handlers that check it, such as
        // reparteValor, do not react to the corrected value.
        escrevendo_ = true;
        valor_->setText(r.valor);
        escrevendo_ = false;
    }
    // The grid is reloaded only when it differs, so an unchanged split keeps its rows as shown.
    if (r.grelha != zonas_->grelha())
        zonas_->carrega(r.grelha);
    mostraMensagens(r.mensagens);
    // The stored code is kept only when the save finished.
    if (result.isDone()) {
        documentoGravado_ = true;
        codigoGravado_ = r.codDespesa;
    }
    return result;
}

// Runs the steps that follow a save, in this order: the letter and cheque window, the
// justification, and the revenue document dialog. It ends by either readying the window for the
// next new document or closing it. The letter and cheque window opens only for an expense, and
// only when the registry has it.
void ExpenseRecordWindow::afterSave(const records::Result&)
{
    const ResultadoGravacao& r = record().gravacao();
    const FormularioDespesa f = form();
    // The payment letter and cheque of an expense, when asked for.
    if (!despesa_.receita && (f.carta || f.cheque) && registry_ && registry_->has(windows::ImpCartas))
        registry_->openModal(windows::ImpCartas,
                             {&session_, this, QString(), ImpCartas{false, r.codDespesa, f.carta, f.cheque}, std::nullopt});
    if (imprimir_)
        imprimeJustificativo(r.codDespesa);
    // documentoReceita_ is set only by imprimeDocumentoReceita. For example, true (a receipt)
    // gives the dialog false and the account text, while false gives it true and an empty account.
    if (documentoReceita_) {
        RevenueDocumentDialog dialogo(session_, r.codDespesa, !*documentoReceita_,
                                      *documentoReceita_ ? contaDocumento_ : QString(), this);
        dialogo.exec();
    }
    // A new document that was stored keeps the window open for the next one. Any other mode, or an
    // insert that was not stored, closes the window.
    if (mode() == records::Mode::Insert && r.gravado()) {
        // Ready for the next document of the same condominium and exercise.
        const QString condominio = condominio_->text();
        const QString exercicio = exercicio_->text();
        limpa();
        condominio_->choose(condominio);
        exercicio_->setText(exercicio);
        activaFrames();
        lumiro::ui::focusLater(fornecedor_);
        return;
    }
    close();
}

// A receipt is refused without a payment date. Otherwise the document kind and account are set for
// afterSave, and the save runs in print mode without the justification. Resetting the kind
// afterwards keeps later saves from opening the dialog.
void ExpenseRecordWindow::imprimeDocumentoReceita(bool recibo)
{
    if (recibo && !pagamento_->dtPag().isValid()) {
        lumiro::ui::mostraMensagem(this, session_, txt::AntesDeImprimirOReciboDeve, MessageKind::Warning);
        return;
    }
    documentoReceita_ = recibo;
    contaDocumento_ = pagamento_->contaTexto();
    grava(false, true);
    documentoReceita_.reset();
}

// The deletion's messages are shown whatever the result.
records::Result ExpenseRecordWindow::removeRecord()
{
    const records::Result result = RecordFrame::removeRecord();
    mostraMensagens(record().eliminacao().mensagens);
    return result;
}

} // namespace lumiro::expenses::ui
