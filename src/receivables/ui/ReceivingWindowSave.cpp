// The receiving window's "Gravar": the checks of its boxes in order, the
// payer, and the save of the marks through ReceiptSave.
#include "receivables/ui/CreditNoteDialog.h"
#include "receivables/ui/DocumentPrinter.h"
#include "receivables/ui/PayerRequestDialog.h"
#include "receivables/ui/ReceivingGrids.h"
#include "receivables/ui/ReceivingWindow.h"

#include "banking/ui/BankBoxes.h"
#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QLineEdit>

namespace lumiro::receivables::ui {

namespace {

// Runs the receiving window's save. gravar checks, in order, the user's right to insert receipts,
// the amount and date boxes, the amount paid against the marked total, the payment form and the
// payer. It then disables the save command and hands over to gravarDados. gravarDados builds a
// PedidoRecibo through pedido, has ReceiptSave verify it, asks about the bank account and a credit
// note, and saves through ReceiptSave::grava. It then prints, reloads the lists and clears the
// cheque boxes. Each database step goes through run with a location name, and a false return ends
// that step.
const QString kSaveLocation = QStringLiteral("Recebimentos");
// The location name given to run for the dispute-removal steps after a save, apart from the save's
// own location.
const QString kToolbarLocation = QStringLiteral("1000");

} // namespace

void ReceivingWindow::gravar()
{
    // Only a user who may make receipts, whoever opened the window.
    rights::Decision right;
    if (!run(kSaveLocation, [&] {
            right = rights::requireRight(session_, QStringLiteral("Recebimentos"), rights::Right::Inserir,
                                         txt::UtilizadorNaoAutorizadoParaFazerRecibos);
        }))
        return;
    // The rights check's warnings are shown before its decision applies, so a refused user still
    // sees them.
    for (const QString& warning : right.warnings)
        tell(warning);
    if (!right.allowed)
        return;

    // Held until gravar returns, so the pause covers every message and dialog below.
    const lumiro::ui::LeaveChecksPaused paused;
    // An empty amount or an invalid date is refused, with the focus put on the amount box.
    if (valorPagar_->text().trimmed().isEmpty() || !data().isValid()) {
        refuse(txt::ValorAPagarEDataSao, valorPagar_);
        return;
    }
    bool permite = false;
    // Whether negative receipts are allowed comes from the setup row and is passed to leValorPago.
    if (!run(kSaveLocation, [&] { permite = SetupRow::read(session_.db()).permiteRecibosNegativos(); }))
        return;
    const EscolhaRecebimento e = escolha();
    const bool semCondominio = modo_ == ModoRecebimento::PorCondomino && e.condominio.isEmpty();
    // Reads the typed amount against the marked total, given the per-condómino case with no
    // condominium chosen and the negative-receipt setting.
    const Reading<Money> pago = leValorPago(valorPagar_->text(), totais_.total(), semCondominio, permite);
    // A surplus per payer without a condominium is refused once the payment
    // form is known, as the amount goes back to the total.
    const bool creditoSemCondominio = !pago && pago.refusal() == txt::NaoPodeCriarCreditosSemSeleccionar;
    // Any refusal other than the credit without a condominium stops the save here.
    if (!pago && !creditoSemCondominio) {
        refuse(pago.refusal(), valorPagar_);
        return;
    }
    // Paying less than is marked is refused; for example, a total of 100 with 80 typed.
    if (pago && pago.value() < totais_.total()) {
        refuse(txt::OValorAPagarTemDe, valorPagar_);
        return;
    }
    if (formaPag_->currentIndex() < 0) {
        tell(session_.text(txt::PorFavorEscolhaAFormaDe), MessageKind::Information);
        return;
    }
    // The amount box is set back to the total before the refusal shows, so the next save pays
    // exactly what is marked.
    if (creditoSemCondominio) {
        valorPagar_->setText(textoTotal(totais_.total()));
        refuse(pago.refusal(), valorPagar_);
        return;
    }
    // A payer without a taxpayer number needs the user's confirmation before the save goes on.
    if (e.pagador) {
        bool semContribuinte = false;
        if (!run(kSaveLocation,
                 [&] { semContribuinte = ReceiptSave::semContribuinte(session_.db(), e.pagador->codPagador); }))
            return;
        if (semContribuinte && !ask(session_.text(txt::EsteCondominoNaoTemNumeroDe)))
            return;
    }
    std::optional<PagadorEscolhido> pagador = e.pagador;
    // Per fraction with no payer chosen, the payer dialog asks for one, and a cancel ends the
    // save.
    if (modo_ == ModoRecebimento::PorFraccao && !pagador) {
        pagador = pedePagador();
        if (!pagador)
            return;
    }
    // Per condómino, marks on notices that do not fit the chosen bank account may be removed
    // first; a refusal ends the save.
    if (modo_ == ModoRecebimento::PorCondomino && !desmarcaOutrosCondominios())
        return;
    // Per condómino with no payer chosen, nothing is saved and no message is shown.
    if (!pagador)
        return;
    // Disabled before gravarDados so the command cannot start a second save while its dialogs are
    // open; gravarDados turns it back on when it refuses.
    setCommandEnabled(Gravar, false);
    gravarDados(*pagador, pago.value());
}

// Shows the payer dialog over pagadores_; a cancel or an empty choice gives nullopt. The chosen
// index also sets the entity combo and picks the payer from pagadores_, so the dialog's indexes
// must follow pagadores_'s order.
std::optional<PagadorEscolhido> ReceivingWindow::pedePagador()
{
    PayerRequestDialog dialog(session_, pagadores_, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.escolhido())
        return std::nullopt;
    // The payer asked for becomes the fraction's payer chosen.
    entidade_->setCurrentIndex(int(*dialog.escolhido()));
    return pagadores_[*dialog.escolhido()];
}

// Collects the condominium and fraction of each marked notice, with its grid row kept in the
// parallel rows vector. marcasDeOutrosCondominios then returns indexes into marcados for the
// notices that do not fit the account. After the user agrees, those rows are unmarked through
// rows. It returns false on a database failure or when the user declines, and true when nothing
// differs.
bool ReceivingWindow::desmarcaOutrosCondominios()
{
    const std::int64_t conta = banking::ui::accountOf(contas_);
    std::vector<AvisoMarcado> marcados;
    std::vector<int> rows;
    const std::vector<std::optional<Money>> marcas = grids_->marcasAvisos();
    for (std::size_t r = 0; r < marcas.size(); ++r)
        if (marcas[r]) {
            const AvisoAberto& a = grids_->avisosListados()[r];
            marcados.push_back({a.condominio, a.codFraccao});
            rows.push_back(int(r));
        }
    std::vector<std::size_t> outros;
    if (!run(kSaveLocation, [&] { outros = marcasDeOutrosCondominios(session_.db(), conta, marcados); }))
        return false;
    if (outros.empty())
        return true;
    QString question = session_.text(txt::AContaBancariaSelecionadaNaoCorresponde);
    // Each full stop in the question starts a new line.
    question.replace(QLatin1Char('.'), QStringLiteral(".\n"));
    if (!ask(question + QLatin1Char(' ')))
        return false;
    for (std::size_t i : outros)
        grids_->desmarcaAviso(rows[i]);
    return true;
}

// Builds the request from the window as it stands: the choice, date and payment data, each marked
// notice with its marked amount and debit, each marked credit, the account, and the movement date
// and description.
PedidoRecibo ReceivingWindow::pedido(const PagadorEscolhido& pagador) const
{
    const EscolhaRecebimento e = escolha();
    PedidoRecibo p;
    p.modo = modo_;
    p.condominio = e.condominio;
    p.fraccao = e.fraccao;
    p.codPagador = pagador.codPagador;
    p.nomePagador = pagador.nome;
    p.data = data();
    p.pagamento = dadosPagamento();
    const std::vector<std::optional<Money>> avisos = grids_->marcasAvisos();
    for (std::size_t r = 0; r < avisos.size(); ++r)
        if (avisos[r]) {
            const AvisoAberto& listado = grids_->avisosListados()[r];
            p.avisos.push_back({listado.codAviso, listado.condominio, *avisos[r], listado.debito});
        }
    const std::vector<std::optional<Money>> creditos = grids_->marcasCreditos();
    // Stops at the shorter of the marks and the listed credits, so marks past the listed rows are
    // ignored.
    for (std::size_t r = 0; r < creditos.size() && r < grids_->creditosListados().size(); ++r)
        if (creditos[r])
            p.creditos.push_back({grids_->creditosListados()[r].codCredito, grids_->creditosListados()[r].codCondominio,
                                  *creditos[r]});
    p.codConta = banking::ui::accountOf(contas_);
    const Reading<QDate> mov = dates::readBox(dtMov_->maskedText());
    // An unreadable movement date is sent as a null QDate rather than refusing the save.
    p.dataMovimento = mov ? mov.value() : QDate();
    p.descricaoMovimento = nCheque_->text();
    return p;
}

// Offered only while associarConta_ is set and the session may associate accounts. A payer who
// already has an account is asked a second time. It returns the trimmed bank and account boxes, or
// nullopt on any refusal, decline or failure.
std::optional<ContaDoPagador> ReceivingWindow::perguntaAssociaConta(std::int64_t codPagador)
{
    if (!associarConta_)
        return std::nullopt;
    bool pode = false;
    bool temConta = false;
    if (!run(kSaveLocation, [&] {
            pode = ReceiptSave::podeAssociarConta(session_);
            temConta = pode && ReceiptSave::pagadorTemConta(session_.db(), codPagador);
        }))
        return std::nullopt;
    if (!pode || !ask(session_.text(txt::AContaNaoEstaAssociadaA)))
        return std::nullopt;
    if (temConta && !ask(session_.text(txt::EsteCondominoJaPossuiUmaConta)))
        return std::nullopt;
    return ContaDoPagador{banco_->text().trimmed(), nConta_->text().trimmed()};
}

void ReceivingWindow::perguntaNotaCredito(PedidoRecibo& p, Money pago, const PagadorEscolhido& pagador)
{
    // Cleared first so that a declined or absent proposal never prints a note left over from an
    // earlier save.
    imprimirNota_ = false;
    const std::optional<NotaCredito> proposta = ReceiptSave::propostaCredito(p, pago);
    if (!proposta)
        return;
    QString question = session_.text(txt::CriarNotaDeCredito);
    // For cash, the change amount with two decimals is put in front of the credit-note question.
    if (p.pagamento.forma == banking::forma::Numerario)
        question = session_.text(txt::Troco) + formats::duasDecimais(proposta->valor, true) + QStringLiteral(" €\n\n")
                   + question;
    if (!ask(question))
        return;
    CreditNoteDialog::Request request;
    request.condominio = p.condominio;
    request.condominioItem = condominio_->text().trimmed();
    request.pagador = pagador.nome;
    request.proposta = *proposta;
    // Per fraction with a fraction chosen, the note uses that fraction; otherwise the payer's
    // fractions in the condominium are loaded, and a failure there leaves p.nota unset.
    if (modo_ == ModoRecebimento::PorFraccao && fraccao_)
        request.fraccao = fraccao_;
    else if (!run(kSaveLocation, [&] {
                 request.fraccoesDoPagador =
                     ReceivingSelection::fraccoesDoPagador(session_.db(), p.condominio, pagador.codPagador);
             }))
        return;
    CreditNoteDialog dialog(session_, std::move(request), this);
    dialog.exec();
    // Left without the note: the receipt is saved all the same.
    p.nota = dialog.nota();
    // The note is printed only when one was made and its printing was chosen in the dialog.
    imprimirNota_ = dialog.nota() && dialog.imprimir();
}

// Only when the session may remove disputes, each fraction that fraccoesARetirar picks from the
// paid ones is asked about. A declined question skips that fraction, while a failure or refusal
// stops the rest.
void ReceivingWindow::retiraContencioso(const std::vector<FraccaoPaga>& pagas)
{
    std::vector<FraccaoPaga> fraccoes;
    if (!run(kToolbarLocation, [&] {
            if (podeRetirarContencioso(session_))
                fraccoes = fraccoesARetirar(session_.db(), pagas);
        }))
        return;
    for (const FraccaoPaga& f : fraccoes) {
        if (!ask(perguntaRetirarContencioso(modo_, f, session_.languageOffset), true))
            continue;
        records::Refusal refused;
        if (!run(kToolbarLocation, [&] { refused = receivables::retiraContencioso(session_, f); }))
            return;
        if (refused)
            return warn(refused.textId);
    }
}

// Prints the credit note when it was made and chosen for printing, and the saved receipts when the
// print box is checked. With neither, nothing is read or printed. Copy counts for each come from
// the setup row.
void ReceivingWindow::imprimeAposGravar(const ResultadoRecibo& result)
{
    std::optional<std::int64_t> nota;
    if (imprimirNota_ && result.nota)
        nota = result.nota->codCredito;
    std::vector<std::int64_t> recibos;
    if (imprimir_->isChecked())
        for (const ReciboGravado& r : result.recibos)
            recibos.push_back(r.codRecibo);
    if (!nota && recibos.empty())
        return;
    Impressao impressao;
    impressao.mensagem = mensagem_->text();
    // The save is committed: a failure here only ends the printing.
    if (!run(kSaveLocation, [&] {
            const SetupRow setup = SetupRow::read(session_.db());
            impressao.trabalhos = impressaoAposGravar(nota, recibos, setup.nViasCreditos(), setup.nViasRecibos());
            impressao.impressora = impressoraDeRecibos(session_, gaveta_);
        }))
        return;
    imprime(this, session_, impressao, gaveta_);
}

void ReceivingWindow::gravarDados(const PagadorEscolhido& pagador, Money pago)
{
    // The totals as marked, the amount paid as typed.
    manterValorPago_ = true;
    // totaisMudaram sees the flag only during this call; it is cleared right after, so later total
    // changes behave as usual.
    totaisMudaram(grids_->totais());
    manterValorPago_ = false;
    PedidoRecibo p = pedido(pagador);
    RecusaRecibo recusa;
    bool confirma = false;
    // The check and the confirm-insert setting are read in one run; a failure turns the command
    // back on.
    if (!run(kSaveLocation, [&] {
            recusa = ReceiptSave::verifica(session_.db(), p);
            confirma = SetupRow::read(session_.db()).confIns();
        })) {
        setCommandEnabled(Gravar, true);
        return;
    }
    if (recusa.recusado()) {
        // A refusal's own message is preferred over its text id.
        tell(recusa.mensagem.isEmpty() ? session_.text(recusa.texto) : recusa.mensagem, recusa.kind);
        setCommandEnabled(Gravar, true);
        return;
    }
    if (confirma && !ask(session_.text(txt::ConfirmaDados))) {
        setCommandEnabled(Gravar, true);
        return;
    }
    // The account and the credit note are asked about only after the check and the confirmation,
    // so the request carries both into grava.
    p.associaConta = perguntaAssociaConta(pagador.codPagador);
    perguntaNotaCredito(p, pago, pagador);
    std::vector<FraccaoPaga> pagas;
    // The paid fractions are read from the request before grava and used after it for dispute
    // removal.
    if (!run(kSaveLocation, [&] { pagas = ReceiptSave::fraccoesDosAvisos(session_.db(), p); })) {
        setCommandEnabled(Gravar, true);
        return;
    }
    ResultadoRecibo result;
    const bool saved = run(kSaveLocation, [&] { result = ReceiptSave::grava(session_, p); });
    if (saved && result.recusa.recusado()) {
        tell(result.recusa.mensagem.isEmpty() ? session_.text(result.recusa.texto) : result.recusa.mensagem,
             result.recusa.kind);
        // The two budget refusals put the focus on the date box.
        if (result.recusa.texto == txt::NaoFoiEncontradoOrcamentoParaEste
            || result.recusa.texto == txt::OrcamentoInexistenteNesteExercicio)
            data_->setFocus();
        setCommandEnabled(Gravar, true);
        return;
    }
    // The receipt is saved even when its bank movement is not; the user is only told.
    if (saved && result.movimento && !result.movimento->ok) {
        if (!result.movimento->message.isEmpty())
            tell(result.movimento->message, result.movimento->kind);
        tell(session_.text(txt::NaoFoiPossivelGravarAutomaticamenteO), MessageKind::Information);
    }
    if (saved)
        imprimeAposGravar(result);
    // Saved or not, the lists show what is stored now: a notice paid
    // elsewhere meanwhile is no longer offered.
    verSeleccao();
    if (saved) {
        // Once an account has been associated it is not offered again in this window.
        if (p.associaConta)
            associarConta_ = false;
        setForma(banking::forma::Cheque);
        {
            // escrevendoCheque_ is true while the boxes are cleared and goes back to its former
            // value when the block ends.
            const QScopedValueRollback<bool> own(escrevendoCheque_, true);
            for (QLineEdit* box : {banco_, nConta_, nDocumento_, nCheque_})
                box->clear();
        }
        leitorCheques_ = false;
        retiraContencioso(pagas);
    }
}

} // namespace lumiro::receivables::ui
