/*
 * Holds a document's payment in a group box: the date, the form, the bank account with its
 * balance, and the document number. escrevendo_ marks the frame's own writes to its boxes, and
 * while it is set the change handlers return at once. Each public writer sets the flag, writes its
 * boxes, clears the flag and then calls contaEscolhida, so the balance is read only once. Choosing
 * a form asks formaEscolhida, using the setup row, what to enable, and emits imprimeCheque and
 * formaAlterada. When formNeedsDate is set, a readable date is what enables the form.
 */
#include "ExpensePaymentFrame.h"

#include "banking/FormaPagamento.h"
#include "banking/ui/BankBoxes.h"
#include "banking/Ledger.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumiro::expenses::ui {

using lumiro::ui::named;

// The title reads Recebimento for a revenue and Pagamento otherwise.
ExpensePaymentFrame::ExpensePaymentFrame(Session& session, bool receita, QWidget* parent,
                                         const PaymentFrameOptions& options)
    : QGroupBox(session.text(receita ? txt::Recebimento : txt::Pagamento), parent)
    , session_(session)
    , receita_(receita)
    , options_(options)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(options.frameName);
    dtPagamento_ = named(new MaskedBox(formats::kDateMask, this), options.dateName);
    formaPag_ = named(new QComboBox(this), QStringLiteral("cmbFormaPag"));
    // Form positions follow banking::formasPagamento(), and formaPagamento() returns that
    // position.
    for (const banking::FormaPagamento& f : banking::formasPagamento())
        formaPag_->addItem(t(f.textId));
    formaPag_->setCurrentIndex(-1);
    // No form is chosen yet, and the form box starts enabled only when it does not wait for a
    // date.
    formaPag_->setEnabled(!options.formNeedsDate);
    banco_ = named(new QComboBox(this), QStringLiteral("cmbBanco"));
    // The account box stays off until the chosen form enables it.
    banco_->setEnabled(false);
    saldo_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("TxSaldoContaBancaria"));
    saldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    saldo_->setAutoFillBackground(true);
    nCheque_ = textBox(this, QStringLiteral("txtNCheque"), 50);
    auto* pl = new QGridLayout(this);
    pl->addWidget(new QLabel(t(txt::Data).trimmed(), this), 0, 0);
    if (options.todayButton) {
        auto* hoje = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdProcurar"));
        // Writing today's date fires textChanged, so pagamentoAlterado then enables the form.
        connect(hoje, &QPushButton::clicked, this, [this] { dtPagamento_->setMaskedText(dates::format(QDate::currentDate())); });
        hoje->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* data = new QHBoxLayout;
        data->addWidget(dtPagamento_);
        data->addWidget(hoje);
        data->addStretch(1);
        pl->addLayout(data, 0, 1);
    } else {
        pl->addWidget(dtPagamento_, 0, 1);
    }
    pl->addWidget(new QLabel(t(txt::Forma), this), 0, 2);
    pl->addWidget(formaPag_, 0, 3);
    pl->addWidget(new QLabel(t(txt::ContaBancaria), this), 1, 0);
    pl->addWidget(banco_, 1, 1, 1, 3);
    pl->addWidget(new QLabel(t(txt::Saldo), this), 2, 0);
    pl->addWidget(saldo_, 2, 1);
    pl->addWidget(new QLabel(t(txt::NDocumento), this), 2, 2);
    pl->addWidget(nCheque_, 2, 3);

    connect(formaPag_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExpensePaymentFrame::formaPagamentoEscolhida);
    connect(banco_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ExpensePaymentFrame::contaEscolhida);
    connect(dtPagamento_, &QLineEdit::textChanged, this, &ExpensePaymentFrame::pagamentoAlterado);
    connect(nCheque_, &QLineEdit::textChanged, this, &ExpensePaymentFrame::numeroAlterado);
    // No account is chosen at this point, so the balance label shows zero.
    contaEscolhida();
}

void ExpensePaymentFrame::carregaContas(const ContasDoDocumento& contas)
{
    // The flag stops the index changes made while the accounts are filled from reading a balance
    // for each entry.
    escrevendo_ = true;
    banking::ui::fillAccounts(banco_, contas.contas);
    // principal_ is a position in cmbBanco, used when a form asks for the principal account.
    principal_ = contas.principal;
    escrevendo_ = false;
    contaEscolhida();
}

void ExpensePaymentFrame::mostra(const QDate& dtPag, std::optional<int> formaPagamento, const QString& nDocPagam,
                                 std::optional<std::size_t> conta)
{
    escrevendo_ = true;
    dtPagamento_->setMaskedText(dtPag.isValid() ? dates::format(dtPag) : QString());
    // Showing a stored document enables the form only when it has a payment date.
    formaPag_->setEnabled(dtPag.isValid());
    formaPag_->setCurrentIndex(formaPagamento.value_or(-1));
    nCheque_->setText(nDocPagam);
    // With no account, the index is -1 and the box stays off.
    banco_->setCurrentIndex(conta ? int(*conta) : -1);
    banco_->setEnabled(conta.has_value());
    escrevendo_ = false;
    contaEscolhida();
}

void ExpensePaymentFrame::limpa()
{
    escrevendo_ = true;
    dtPagamento_->setMaskedText(QString());
    formaPag_->setCurrentIndex(-1);
    banco_->setCurrentIndex(-1);
    nCheque_->clear();
    escrevendo_ = false;
    // pagamentoAlterado runs after the flag is cleared, so the emptied date disables the form when
    // formNeedsDate is set.
    pagamentoAlterado();
    contaEscolhida();
}

void ExpensePaymentFrame::limpaForma()
{
    escrevendo_ = true;
    formaPag_->setCurrentIndex(-1);
    banco_->setCurrentIndex(-1);
    banco_->setEnabled(false);
    nCheque_->clear();
    nCheque_->setEnabled(true);
    escrevendo_ = false;
    contaEscolhida();
    // The flag blocked formaPagamentoEscolhida, so the signals for "no form" are emitted here
    // instead.
    emit imprimeCheque(false);
    emit formaAlterada(std::nullopt);
}

void ExpensePaymentFrame::activa(bool preenchido)
{
    setEnabled(preenchido);
    // The form needs an enabled frame and, when formNeedsDate is set, a readable date.
    formaPag_->setEnabled(preenchido && (!options_.formNeedsDate || dtPag().isValid()));
}

QDate ExpensePaymentFrame::dtPag() const
{
    const Reading<QDate> r = dates::readBox(dtPagamento_->maskedText());
    // An unreadable box gives an invalid QDate, which means not paid.
    return r ? r.value() : QDate();
}

std::optional<int> ExpensePaymentFrame::formaPagamento() const
{
    return formaPag_->currentIndex() >= 0 ? std::optional<int>(formaPag_->currentIndex()) : std::nullopt;
}

std::int64_t ExpensePaymentFrame::codConta() const
{
    return banco_->currentIndex() >= 0 ? banco_->currentData().toLongLong() : 0;
}

QString ExpensePaymentFrame::contaTexto() const
{
    return banco_->currentIndex() >= 0 ? banco_->currentText() : QString();
}

QString ExpensePaymentFrame::nDocPagam() const
{
    return nCheque_->text();
}

void ExpensePaymentFrame::pagamentoAlterado()
{
    // This runs only when the form waits for a date and the user, not the frame, changed the box.
    if (escrevendo_ || !options_.formNeedsDate)
        return;
    const bool pago = dtPag().isValid();
    if (!pago && !masked::isEmpty(dtPagamento_->maskedText()))
        return; // still being typed
    // Clearing the form here fires formaPagamentoEscolhida(-1), because the flag is not set.
    if (!pago)
        formaPag_->setCurrentIndex(-1);
    formaPag_->setEnabled(pago);
}

void ExpensePaymentFrame::formaPagamentoEscolhida(int posicao)
{
    if (escrevendo_)
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        const EfeitoFormaPagamento e = formaEscolhida(SetupRow::read(session_.db()), receita_,
                                                      posicao >= 0 ? std::optional<int>(posicao) : std::nullopt);
        emit imprimeCheque(e.imprimeCheque);
        // The principal account is chosen only when the effect asks for it and the loaded accounts
        // named a principal; otherwise no account is chosen.
        banco_->setCurrentIndex(e.escolhePrincipal && principal_ ? int(*principal_) : -1);
        banco_->setEnabled(e.contaActiva);
        // The number box stays enabled when no form is chosen.
        nCheque_->setEnabled(e.numeroActivo || posicao < 0);
    });
    // formaAlterada is emitted after runAction returns, whatever the action inside it did.
    emit formaAlterada(posicao >= 0 ? std::optional<int>(posicao) : std::nullopt);
}

void ExpensePaymentFrame::contaEscolhida()
{
    if (escrevendo_)
        return;
    // Without a chosen account, the balance stays a default Money; showBalance is also told when
    // it is negative.
    Money saldo;
    if (banco_->currentIndex() >= 0)
        lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
            saldo = banking::Ledger::saldoConta(session_.db(), banco_->currentData().toLongLong());
        });
    banking::ui::showBalance(saldo_, saldo.roundHalfAway(2).format(2), saldo.isNegative());
}

void ExpensePaymentFrame::numeroAlterado()
{
    // The number is reworked only while the chosen form sits at the Cheque position.
    if (escrevendo_ || formaPag_->currentIndex() != banking::forma::Cheque)
        return;
    const NumeroCheque n = numeroCheque(nCheque_->text());
    if (n.texto == nCheque_->text() && n.recusa == 0)
        return;
    // setText fires textChanged again, so the flag keeps this handler from running on its own
    // write.
    escrevendo_ = true;
    nCheque_->setText(n.texto);
    escrevendo_ = false;
    // A nonzero recusa holds the id of the warning text to show.
    if (n.recusa)
        lumiro::ui::mostraMensagem(this, session_.text(n.recusa), MessageKind::Warning, session_.languageOffset);
}

} // namespace lumiro::expenses::ui
