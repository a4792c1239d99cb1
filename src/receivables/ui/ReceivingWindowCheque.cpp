// The receiving window and the cheque reader: a code line typed into one of
// the bank boxes fills bank, account and cheque number, and while nothing
// is chosen yet the payer whose account the cheque names.
#include "receivables/ChequeLine.h"
#include "receivables/ui/ChequePayerChooser.h"
#include "receivables/ui/ReceivingWindow.h"

#include "banking/FormaPagamento.h"
#include "core/TextIds.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace lumiro::receivables::ui {

namespace {

// The location name that every database call in this file gives to run.
const QString kChequeLocation = QStringLiteral("Recebimentos");

} // namespace

// A guard, then one of two paths: an unread line warns and empties the bank boxes, while a parsed
// line fills bank, account and cheque number, sets the form to cheque and, with the first choice
// box still empty, looks for the account's payer.
void ReceivingWindow::chequeTyped(QLineEdit* box)
{
    // The boxes written below change again: those texts are no lines.
    if (escrevendoCheque_)
        return;
    const QString text = box->text();
    if (chequeLineUnread(text)) {
        // The reader's own message: under the product's name alone.
        lumiro::ui::mostraMensagemProduto(this, session_.text(txt::PasseOChequePeloLeitorNovamente),
                                          MessageKind::Warning, session_.languageOffset);
        // Clearing the boxes fires this method again; the flag makes those calls return at once,
        // and the rollback restores it when the block ends.
        const QScopedValueRollback<bool> own(escrevendoCheque_, true);
        for (QLineEdit* b : {banco_, nConta_, nDocumento_})
            b->clear();
        return;
    }
    // Text that does not parse as a cheque line is left alone with no message, so ordinary typing
    // in these boxes passes through.
    const std::optional<ChequeLine> line = parseChequeLine(text.trimmed());
    if (!line)
        return;
    QString sigla;
    // When the lookup fails, nothing is written and leitorCheques_ keeps its former value.
    if (!run(kChequeLocation, [&] { sigla = siglaBanco(session_.db(), line->banco); }))
        return;
    // Set before the boxes are written, so a payer chosen later keeps these payment data.
    leitorCheques_ = true;
    {
        const QScopedValueRollback<bool> own(escrevendoCheque_, true);
        banco_->setText(sigla);
        nConta_->setText(line->conta);
        nDocumento_->setText(line->cheque);
    }
    setForma(banking::forma::Cheque);
    // A choice made: the cheque only pays.
    if (!opcao1_->currentText().trimmed().isEmpty())
        return;
    // Typed in the cheque number box, focus later returns to the account box instead; the lookup
    // always reads nConta_.
    preencheDaConta(box == nDocumento_ ? nConta_ : box);
}

void ReceivingWindow::preencheDaConta(QLineEdit* box)
{
    std::vector<banking::KeyedChoice> pagadores;
    if (!run(kChequeLocation, [&] { pagadores = ReceivingSelection::pagadoresDaConta(session_.db(), nConta_->text()); }))
        return;
    // No payer holds this account, so associarConta_ makes the save offer to keep it as the
    // payer's.
    if (pagadores.empty()) {
        warn(txt::NaoEncontradoNenhumCondominoComEsta);
        associarConta_ = true;
        opcao1_->setFocus();
        return;
    }
    // With one payer, index 0 is used with no dialog; cancelling the chooser returns with no
    // warning.
    std::size_t p = 0;
    if (pagadores.size() > 1) {
        QStringList nomes;
        for (const banking::KeyedChoice& c : pagadores)
            nomes << c.text;
        ChequePayerChooser chooser(session_, ChequePayerChooser::Kind::Pagadores, nomes, this);
        if (chooser.exec() != QDialog::Accepted || !chooser.escolhido())
            return;
        p = std::size_t(*chooser.escolhido());
    }
    const banking::KeyedChoice pagador = pagadores[p];
    std::vector<FraccaoDoPagador> fraccoes;
    if (!run(kChequeLocation, [&] { fraccoes = ReceivingSelection::fraccoesDoPagador(session_.db(), pagador.key); }))
        return;
    std::optional<FraccaoDoPagador> fraccao;
    // No fractions, or a cancelled chooser, leave fraccao empty and lead to the warning below.
    if (fraccoes.size() == 1) {
        fraccao = fraccoes.front();
    } else if (fraccoes.size() > 1) {
        QStringList items;
        for (const FraccaoDoPagador& f : fraccoes)
            items << f.item();
        ChequePayerChooser chooser(session_, ChequePayerChooser::Kind::Fraccoes, items, this);
        if (chooser.exec() == QDialog::Accepted && chooser.escolhido())
            fraccao = fraccoes[std::size_t(*chooser.escolhido())];
    }
    if (!fraccao) {
        warn(txt::DadosInsuficientesParaPreenchimento);
        opcao1_->setFocus();
        return;
    }
    // The choice by key, as the user would make it.
    if (modo_ == ModoRecebimento::PorFraccao) {
        if (!condominio_->choose(fraccao->condominio))
            return;
        opcao2_->setEditText(fraccao->fraccao.item());
        if (!fraccaoEscolhida())
            return;
        // The entry must match both key and role, since one payer can appear in the box in more
        // than one role; pagadorEscolhido runs only when the index actually changes.
        for (std::size_t i = 0; i < pagadores_.size(); ++i)
            if (pagadores_[i].codPagador == pagador.key && pagadores_[i].papel == fraccao->papel) {
                if (entidade_->currentIndex() != int(i)) {
                    entidade_->setCurrentIndex(int(i));
                    pagadorEscolhido();
                }
                break;
            }
    } else {
        pagadorBox_->setChoice(pagador.key, pagador.text);
        // The condominium is chosen only after the payer is confirmed, and either failing stops
        // here.
        if (!confirmaPagador(false) || !condominio_->choose(fraccao->condominio))
            return;
    }
    // Focus returns to the box the line was typed into.
    box->setFocus();
    warn(txt::DadosCarregadosAutomaticamente);
}

} // namespace lumiro::receivables::ui
