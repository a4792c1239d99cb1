// The miscellaneous window's page "Depósito de cheques".
#include "listings/ui/MiscellaneousWindowPages.h"

#include "listings/ChequeDeposit.h"
#include "listings/ui/ListingRunner.h"

#include "banking/Choices.h"

#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace lumiro::listings::ui {

namespace {
namespace FILE_LOCAL {

// Tells of Backspace and Delete typed in a box without taking the key from
// it (the box still edits its text).
class EditingKeys : public QObject {
public:
    // Parented to the box, the filter lives as long as the box. It is installed on the line edit
    // as well, since the typed keys of an editable combo go to its line edit.
    EditingKeys(QComboBox* box, std::function<void()> pressed) : QObject(box), pressed_(std::move(pressed))
    {
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Only key presses are looked at; every other event passes untouched.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
                pressed_();
        }
        // The base filter returns false, so the key still reaches the box and edits its text.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

} // namespace FILE_LOCAL
} // namespace

DepositPage::DepositPage(MiscellaneousWindow& window) : MiscellaneousPage(window, MiscellaneousWindow::DepositoCheques)
{
    condominio_ = condominiumBox(QStringLiteral("cmbCondominio2"), {});
    gestor_ = userList(QStringLiteral("cmbGestor2"), false);
    // Both dates start ticked, unlike on the cash map, so the listing starts bounded to a period.
    inicio_ = tickedDate(QStringLiteral("DtInicioDeposito"), true);
    fim_ = tickedDate(QStringLiteral("DtFimDeposito"), true);
    contasLabel_ = label(txt::ContaUsoGeral, QStringLiteral("lblContasGerais"));
    contasGerais_ = plainList(QStringLiteral("cboContasGerais"));
    // The accounts are loaded once, with each account's key as the item's data; print() sends that
    // key as conta.
    for (const banking::KeyedChoice& c : banking::Choices::contasParaMovimento(session_.db(), QStringList{}))
        contasGerais_->addItem(c.text, QVariant::fromValue<qlonglong>(c.key));
    // No account is chosen at first.
    contasGerais_->setCurrentIndex(-1);
    numerarioLabel_ = label(txt::ValorEmNumerario, QStringLiteral("lblNumerario"));
    // The box opens with the same text that reset() puts back.
    numerarioBox_ = new QLineEdit(QStringLiteral("0,00"), widget());
    numerarioBox_->setObjectName(QStringLiteral("txtNumerario"));
    numerarioBox_->setAlignment(Qt::AlignRight);
    lumiro::ui::filtraValor(numerarioBox_, validators::AmountBox{}, session_.languageOffset);
    // Entered, its whole text is selected, so that typing replaces it.
    lumiro::ui::onFocusIn(numerarioBox_, [box = numerarioBox_] {
        // Queued, the selection runs after the focus-in has been handled, so the focus change that
        // follows does not undo it.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    });

    row({label(txt::Condominio, QStringLiteral("Labels4")), condominio_->combo()});
    row({label(txt::Gestor_11073, QStringLiteral("Labels5")), gestor_});
    row({label(txt::DesdeODia, QStringLiteral("Labels6")), inicio_.tick, inicio_.date,
         label(txt::AteAoDia, QStringLiteral("Labels7")), fim_.tick, fim_.date});
    row({contasLabel_, contasGerais_});
    row({numerarioLabel_, numerarioBox_});
    endRows();

    // boxes_ decides which of the account and cash boxes show, from whether a condominium and an
    // account are chosen; showBoxes() then applies its answer.
    QObject::connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), widget(), [this](int index) {
        boxes_.condominiumChosen(index >= 0, contasGerais_->currentIndex() >= 0);
        showBoxes();
    });
    // Owned by the combo through its parent, so the object ends with the combo.
    new FILE_LOCAL::EditingKeys(condominio_->combo(), [this] {
        boxes_.condominiumKeyCleared();
        showBoxes();
    });
    QObject::connect(contasGerais_, qOverload<int>(&QComboBox::activated), widget(), [this](int index) {
        boxes_.accountChosen(index >= 0);
        showBoxes();
    });
    // Backspace or Delete in the account list clear its choice, and boxes_ is told so it can hide
    // or show boxes again.
    lumiro::ui::clearsChoiceOnKeys(contasGerais_, {Qt::Key_Backspace, Qt::Key_Delete}, [this] {
        boxes_.accountCleared();
        showBoxes();
    });
    onLeave(numerarioBox_, [this] {
        // Leaving the box is when the cash value is read and stored.
        leaveNumerario();
        return true;
    });

    chain(gestor_, inicio_);
    // A start after the end unticks the date just left.
    onLeave(inicio_.date, [this] {
        if (datesInverted(inicio_.value(), fim_.value())) {
            warn(txt::DataInvalidaSuperiorADataDe_10648);
            inicio_.tick->setChecked(false);
        }
        return true;
    });
    onLeave(fim_.date, [this] {
        if (datesInverted(inicio_.value(), fim_.value())) {
            warn(txt::DataInvalidaInferiorADataInicial_10657);
            fim_.tick->setChecked(false);
        }
        return true;
    });
    // Enter in a date the wrong way round unticks it and stays there.
    onEnter(inicio_, [this] {
        if (datesInverted(inicio_.value(), fim_.value())) {
            warn(txt::DataInvalidaSuperiorADataDe_10659);
            inicio_.tick->setChecked(false);
            inicio_.tick->setFocus();
            return;
        }
        // When the dates are in order, Enter in the start moves to the end, into its date while
        // ticked, else into its tick.
        fim_.focusTarget()->setFocus(Qt::TabFocusReason);
    });
    onEnter(fim_, [this] {
        if (datesInverted(inicio_.value(), fim_.value())) {
            warn(txt::DataInvalidaInferiorADataInicial_10657);
            fim_.tick->setChecked(false);
            fim_.tick->setFocus();
            return;
        }
        // Enter in a valid end runs the window's "Imprimir", which prints the current page, here
        // this one.
        window_.imprimeListagem();
    });
    reset();
    // The boxes' visibility is set once from boxes_'s first state, since no signal has run yet.
    showBoxes();
}

void DepositPage::showBoxes()
{
    // Each label shows and hides with its box.
    contasLabel_->setVisible(boxes_.contaVisible);
    contasGerais_->setVisible(boxes_.contaVisible);
    numerarioLabel_->setVisible(boxes_.numerarioVisible);
    numerarioBox_->setVisible(boxes_.numerarioVisible);
}

void DepositPage::leaveNumerario()
{
    // readCashBox gives the value and its text as shown; the box takes that text back, so it shows
    // what was stored.
    const CashValue cash = readCashBox(numerarioBox_->text());
    numerario_ = cash.value;
    numerarioBox_->setText(cash.shown);
}

void DepositPage::reset()
{
    condominio_->clear();
    gestor_->setCurrentIndex(-1);
    // Both dates start at today_ and ticked, so the period is that one day.
    inicio_.date->setDate(today_);
    inicio_.tick->setChecked(true);
    fim_.date->setDate(today_);
    fim_.tick->setChecked(true);
    numerarioBox_->setText(QStringLiteral("0,00"));
    // Kept zero, to match the "0,00" text.
    numerario_ = Money();
}

void DepositPage::clear()
{
    reset();
    condominio_->combo()->setFocus();
}

void DepositPage::print()
{
    ChequeDepositRequest request;
    request.condominio = condominio_->text();
    request.gestor = gestor_->currentIndex() >= 0 ? gestor_->currentText() : QString();
    request.period.start = inicio_.value();
    request.period.end = fim_.value();
    // The account counts while its box is shown.
    if (boxes_.contaVisible && contasGerais_->currentIndex() >= 0) {
        request.conta = contasGerais_->currentData().toLongLong();
        request.contaTexto = contasGerais_->currentText();
    }
    // The cash sent is the value stored when the box was last left, not its current text.
    request.numerario = numerario_;
    // Cash is printed exactly when its box is shown.
    request.temNumerario = boxes_.numerarioVisible;
    runListing(
        &window_, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaDepositoCheques(db, request, context);
        },
        [this](int field) {
            if (field == int(ChequeDepositField::Condominio))
                condominio_->combo()->setFocus();
            else if (field == int(ChequeDepositField::Gestor))
                gestor_->setFocus();
        });
}

} // namespace lumiro::listings::ui
