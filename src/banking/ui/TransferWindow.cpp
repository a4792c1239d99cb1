/*
 * Builds the transfer dialog: two sides, each with a condominium list and an account list, plus
 * the two dates, the amount, the description and the rubric. Choosing or clearing a side's
 * condominium refills that side's accounts with the condominium's accounts or with every account.
 * transferir reads the widgets into a TransferForm, lets Transfer::check refuse it or flag one
 * account on both sides, asks before such a transfer, writes with Transfer::write and clears the
 * fields on success. On closing, done() has an open movements window query again.
 */
#include "TransferWindow.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "banking/ui/MovementsWindow.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Log.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

TransferWindow::TransferWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , registry_(registry)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("FrmTransferencia"));
    setWindowTitle(t(txt::TransferenciaEntreContas));

    // The lambda builds one side's frame and sets the two combo members through the references, so
    // the members are only valid after both calls below.
    const auto side = [&](int caption, const char* name, const char* condominio, const char* conta,
                          QComboBox*& condominioBox, QComboBox*& contaBox) {
        auto* frame = named(new QGroupBox(t(caption), this), QString::fromLatin1(name));
        condominioBox = named(new QComboBox(frame), QString::fromLatin1(condominio));
        contaBox = named(new QComboBox(frame), QString::fromLatin1(conta));
        auto* l = new QFormLayout(frame);
        l->addRow(t(txt::Condominio), condominioBox);
        l->addRow(t(txt::Conta), contaBox);
        return frame;
    };
    QGroupBox* origem = side(txt::Origem, "FraOrigem", "CmbCondominioOrigem", "cmbBancoOrigem", condominioOrigem_,
                             contaOrigem_);
    QGroupBox* destino = side(txt::Destino, "FraDestino", "CmbCondominioDestino", "cmbBancoDestino",
                              condominioDestino_, contaDestino_);
    dtMov_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtMov"));
    dtValor_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtValor"));
    // Enter in the amount is no key of the window: it neither moves on nor
    // transfers.
    valor_ = textBox(this, QStringLiteral("Valor"), 0);
    valor_->setAlignment(Qt::AlignRight);
    filtraValor(valor_, Transfer::valorBox(), session.languageOffset, false);
    descricao_ = textBox(this, QStringLiteral("txtDescricao"), kDescricaoMax);
    rubrica_ = named(new QComboBox(this), QStringLiteral("cmbRubrica"));
    auto* transferir = named(new QPushButton(QStringLiteral("&") + t(txt::Transferir), this),
                             QStringLiteral("btnTransferir"));
    auto* sair = named(new QPushButton(QStringLiteral("&") + t(txt::Sair), this), QStringLiteral("btnSair"));
    for (QPushButton* b : {transferir, sair})
        b->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(t(txt::DataMovimento), dtMov_);
    fields->addRow(t(txt::DataValor), dtValor_);
    fields->addRow(t(txt::Valor), valor_);
    fields->addRow(t(txt::Descricao_10696), descricao_);
    fields->addRow(t(txt::Rubrica), rubrica_);
    auto* sides = new QHBoxLayout;
    sides->addWidget(origem);
    sides->addWidget(destino);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(transferir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(640, 340);

    // Backspace clears a list's choice; a side without a condominium offers
    // every account again.
    for (QComboBox* c : {contaOrigem_, contaDestino_, rubrica_})
        clearsChoiceOnKeys(c, {Qt::Key_Backspace});
    // After Backspace clears the condominium, the side's account list is filled with every
    // account.
    clearsChoiceOnKeys(condominioOrigem_, {Qt::Key_Backspace}, [this] { fillAccounts(condominioOrigem_, contaOrigem_); });
    clearsChoiceOnKeys(condominioDestino_, {Qt::Key_Backspace},
                       [this] { fillAccounts(condominioDestino_, contaDestino_); });
    // activated comes only from the user, so the setCurrentIndex(-1) calls in limpaCampos do not
    // refill the accounts.
    connect(condominioOrigem_, qOverload<int>(&QComboBox::activated), this,
            [this] { fillAccounts(condominioOrigem_, contaOrigem_); });
    connect(condominioDestino_, qOverload<int>(&QComboBox::activated), this,
            [this] { fillAccounts(condominioDestino_, contaDestino_); });
    connect(transferir, &QPushButton::clicked, this, &TransferWindow::transferir);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the amount with a text that does not read leaves 0.
        if (!validators::readAmount(valor_->text(), Transfer::valorBox()))
            valor_->setText(QStringLiteral("0"));
    });
    for (MaskedBox* box : {dtMov_, dtValor_})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            // An unreadable date is warned about and the focus goes back to its box.
            if (!dates::readBox(box->maskedText())) {
                lumiro::ui::mostraMensagem(this, session_, txt::PorFavorInsiraUmaDataValida_11757, MessageKind::Warning);
                box->setFocus();
            }
        });

    runAction(this, session_, QStringLiteral("1058"), [this] {
        for (QComboBox* c : {condominioOrigem_, condominioDestino_}) {
            // Each side asks for the active condominiums on its own.
            for (const CondominiumChoice& choice : Choices::condominiosActivos(session_.db()))
                c->addItem(choice.text, choice.code);
            // No condominium is chosen, so the fills below list every account with none proposed.
            c->setCurrentIndex(-1);
        }
        for (const KeyedChoice& c : Choices::rubricas(session_.db()))
            rubrica_->addItem(c.text, QVariant::fromValue(c.key));
        fillAccounts(condominioOrigem_, contaOrigem_);
        fillAccounts(condominioDestino_, contaDestino_);
    });
    limpaCampos();
}

void TransferWindow::fillAccounts(QComboBox* condominio, QComboBox* conta)
{
    lumiro::ui::runAction(this, session_, QStringLiteral("1058"), [&] {
        // An index of -1 gives an empty code and with it every account.
        const QString code = condominio->currentIndex() < 0 ? QString() : condominio->currentData().toString();
        conta->clear();
        for (const KeyedChoice& c : code.isEmpty() ? Choices::contas(session_.db())
                                                   : Choices::contasDoCondominio(session_.db(), code))
            conta->addItem(c.text, QVariant::fromValue(c.key));
        // A condominium's first account is proposed.
        conta->setCurrentIndex(code.isEmpty() || conta->count() == 0 ? -1 : 0);
    });
}

TransferForm TransferWindow::form() const
{
    const auto key = [](const QComboBox* c) {
        // A list with no choice gives nullopt, so the check sees no choice rather than a key of 0.
        return c->currentIndex() < 0 ? std::nullopt : std::optional<std::int64_t>(c->currentData().toLongLong());
    };
    TransferForm f;
    f.origem = key(contaOrigem_);
    f.destino = key(contaDestino_);
    f.dtMov = dtMov_->maskedText();
    f.dtValor = dtValor_->maskedText();
    f.valor = valor_->text();
    f.descricao = descricao_->text();
    f.rubrica = key(rubrica_);
    return f;
}

void TransferWindow::transferir()
{
    const TransferForm f = form();
    const TransferCheck check = Transfer::check(f);
    // A refusal of 0 means the form passed; any other value is the text shown.
    if (check.refusal != 0) {
        lumiro::ui::mostraMensagem(this, session_, check.refusal, MessageKind::Warning);
        return;
    }
    // A transfer within one account is written only when the question is answered yes.
    if (check.sameAccount
        && !lumiro::ui::pergunta(this, Transfer::sameAccountQuestion(session_.languageOffset), session_.languageOffset,
                                 true))
        return;
    try {
        // A refusal from the write is shown as a warning, and the fields stay filled.
        if (const records::Refusal refusal = Transfer::write(session_, f)) {
            lumiro::ui::mostraMensagem(this, session_, refusal.textId, MessageKind::Warning);
            return;
        }
    } catch (const std::exception& e) {
        // Nothing was written; the entries stay for another try.
        WorkstationLog(session_).escreveErroLog(pendingError(e).description);
        lumiro::ui::mostraMensagem(this, session_, txt::OcorreuUmErroNaAplicacao_11587, MessageKind::Error);
        return;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::TransferenciaInseridaComSucesso, MessageKind::Information);
    // Clearing only after success leaves a refused or failed form in place to be corrected.
    limpaCampos();
}

void TransferWindow::limpaCampos()
{
    for (QComboBox* c : {condominioOrigem_, contaOrigem_, condominioDestino_, contaDestino_, rubrica_})
        c->setCurrentIndex(-1);
    // The movement date starts as today and the value date as the empty mask, both in the mask's
    // format.
    dtMov_->setMaskedText(dates::format(QDate::currentDate()));
    dtValor_->setMaskedText(formats::kEmptyDateMask);
    valor_->setText(QStringLiteral("0,00"));
    descricao_->clear();
    condominioOrigem_->setFocus();
}

// done runs for accept and reject alike, so closing either way refreshes the movements window.
void TransferWindow::done(int result)
{
    // An open movements window shows the new movements.
    if (registry_)
        if (auto* movements = qobject_cast<MovementsWindow*>(registry_->openInstance(QStringLiteral("frmMovimentos"))))
            movements->consulta();
    QDialog::done(result);
}

} // namespace lumiro::banking::ui
