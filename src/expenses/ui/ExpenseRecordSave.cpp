// The expense record's save: the boxes read into a request for ExpenseSave,
// its questions and messages shown, and the window left as the save asks.
#include "ExpenseRecordWindow.h"

#include "expenses/ExpenseDeletion.h"
#include "expenses/ui/ExpenseBudgetFigures.h"
#include "expenses/ui/ExpensePaymentFrame.h"
#include "expenses/ui/RevenueDocumentDialog.h"
#include "expenses/ui/ZonePanel.h"

#include "core/SetupRow.h"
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

namespace {
namespace FILE_LOCAL {
} // namespace FILE_LOCAL
} // namespace

PedidoGravacao ExpenseRecordWindow::pedidoGravacao() const
{
    PedidoGravacao p;
    p.modo = modo_ == Modo::Inserir ? Modo::Inserir : Modo::Alterar;
    p.receita = despesa_.receita;
    p.codDespesa = despesa_.codDespesa;
    p.codCondominio = codigoCondominio();
    p.exercicio = exercicio_->text();
    p.codFornecedor = fornecedor_->name().isEmpty() ? 0 : fornecedor_->key();
    p.fornecedor = fornecedor_->name();
    if (processamento_->currentIndex() >= 0 && !processamento_->currentText().trimmed().isEmpty())
        p.codProcessamento = processamento_->currentData().toLongLong();
    p.codRubrica = rubrica_->name().isEmpty() ? 0 : rubrica_->key();
    p.descricao = descricao_->text();
    p.nDocumento = nDocumento_->text();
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
    p.valorInicial = valorInicial_;
    p.dataPagamentoInicial = dataPagamentoInicial_;
    return p;
}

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

void ExpenseRecordWindow::grava(bool imprimir, bool modoImpressao)
{
    PedidoGravacao pedido = pedidoGravacao();
    // A letter or a cheque tells a payment.
    const bool cartaPedida = !impCarta_->isHidden() && impCarta_->isChecked();
    const bool chequePedido = !impCheque_->isHidden() && impCheque_->isChecked();
    const bool carta = cartaPedida || chequePedido;
    if (!despesa_.receita && carta && !pedido.dtPag.isValid()) {
        lumiro::ui::mostraMensagem(this, session_, txt::DevePreencherOsDadosDePagamento, MessageKind::Warning);
        return;
    }
    pedido.imprimir = imprimir;
    pedido.modoImpressao = modoImpressao;
    documentoGravado_ = false;
    ResultadoGravacao r;
    const bool correu = lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        r = ExpenseSave::grava(session_, pedido, [this](const Questao& q) { return responde(q); });
    });
    setEnabled(true);
    if (!correu)
        return;
    // The value or a zone as the zone-sum check corrected them.
    if (r.valor != valor_->text()) {
        escrevendo_ = true;
        valor_->setText(r.valor);
        escrevendo_ = false;
    }
    if (r.grelha != zonas_->grelha())
        zonas_->carrega(r.grelha);
    for (const MensagemGravacao& m : r.mensagens)
        lumiro::ui::mostraMensagem(this, m.texto, m.kind, session_.languageOffset);
    if (r.desfecho == ResultadoGravacao::Desfecho::Recusado) {
        if (r.foco == FocoGravacao::Valor && valor_->isEnabled())
            valor_->setFocus();
        else if (r.foco == FocoGravacao::DataDocumento)
            dtDocumento_->setFocus();
        return;
    }
    documentoGravado_ = true;
    codigoGravado_ = r.codDespesa;
    // The payment letter and cheque of an expense, when asked for.
    if (!despesa_.receita && carta && registry_ && registry_->has(windows::ImpCartas))
        registry_->openModal(windows::ImpCartas,
                             {&session_, this, QString(), ImpCartas{false, r.codDespesa, cartaPedida, chequePedido},
                              std::nullopt});
    if (imprimir)
        imprimeJustificativo(r.codDespesa);
    if (documentoReceita_) {
        RevenueDocumentDialog dialogo(session_, r.codDespesa, !*documentoReceita_,
                                      *documentoReceita_ ? contaDocumento_ : QString(), this);
        dialogo.exec();
    }
    if (modo_ == Modo::Inserir && r.gravado()) {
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

void ExpenseRecordWindow::limpaPainel()
{
    bool confirma = false;
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"),
                          [&] { confirma = SetupRow::read(session_.db()).confCanc(); });
    if (confirma && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaCancelar), session_.languageOffset))
        return;
    if (modo_ == Modo::Inserir) {
        limpa();
    } else {
        // The stored document as it was, its zones read again.
        condominioCarregado_.clear();
        lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] { mostraDocumento(despesa_.codDespesa); });
    }
    if (!nDocumento_->isHidden() && nDocumento_->isEnabled())
        nDocumento_->setFocus();
}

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

void ExpenseRecordWindow::elimina()
{
    ResultadoEliminacao r;
    const bool correu = lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        r = ExpenseDeletion::elimina(session_, despesa_.codDespesa, [this](const Questao& q) { return responde(q); });
    });
    if (!correu)
        return;
    for (const MensagemGravacao& m : r.mensagens)
        lumiro::ui::mostraMensagem(this, m.texto, m.kind, session_.languageOffset);
    if (r.eliminado)
        close();
}

} // namespace lumiro::expenses::ui
