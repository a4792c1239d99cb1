/*
 * Asks for the place and date that head a letter, in a modal dialog. The constructor builds the
 * widgets and fills them with a proposal made from the settings row and `today`. Leaving the date
 * box runs the date check. Pressing print runs `correspondence::answer` on both boxes, stores the
 * result in `answer_` and accepts. `ask` builds the dialog, runs it and returns that stored
 * answer, which stays empty unless print succeeded.
 */
#include "PlaceDateDialog.h"

#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::correspondence::ui {

PlaceDateDialog::PlaceDateDialog(Session& session, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("FrmImpLocal"));
    setWindowTitle(session.text(txt::LocalEDataDaCorrespondencia));
    setModal(true);
    place_ = new QLineEdit(this);
    place_->setObjectName(QStringLiteral("TxLocal"));
    // An apostrophe typed becomes "´"; Enter moves on.
    lumiro::ui::filtraTexto(place_);
    date_ = new lumiro::ui::MaskedBox(formats::kDateMask, this);
    date_->setObjectName(QStringLiteral("mkbDtCarta"));
    print_ = new QPushButton(session.text(txt::Imprimir), this);
    print_->setObjectName(QStringLiteral("btnImprimir"));
    exit_ = new QPushButton(session.text(txt::Sair), this);
    exit_->setObjectName(QStringLiteral("btnSair"));

    auto* form = new QFormLayout;
    form->addRow(session.text(txt::Local), place_);
    // The caption text is trimmed, so any blanks around the translated word do not reach the
    // form's label.
    form->addRow(session.text(txt::Data).trimmed(), date_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The proposal is read only once, here. Later changes to the settings row do not reach an open
    // dialog. The date goes into the mask through `formats::data`, so it is the same text the mask
    // expects to get back from `maskedText()`.
    const PlaceAndDate proposed = proposedPlaceAndDate(SetupRow::read(session.db()), today);
    place_->setText(proposed.local);
    date_->setMaskedText(formats::data(proposed.data));

    // Leaving the date box with a text that is no date: the warning, and the
    // focus stays.
    lumiro::ui::onLeave(date_, [this] {
        // A Refusal that converts to false means the text passed. Returning true lets the focus
        // leave; returning false keeps it in the date box.
        const records::Refusal r = checkDate(date_->maskedText());
        if (!r)
            return true;
        lumiro::ui::mostraMensagem(this, session_.text(r.textId), r.kind, session_.languageOffset);
        return false;
    });
    connect(print_, &QPushButton::clicked, this, &PlaceDateDialog::printPressed);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
}

void PlaceDateDialog::printPressed()
{
    // The answer is either a Refusal or a PlaceAndDate. The check here covers the place too, which
    // the leave handler never sees.
    const auto got = correspondence::answer(place_->text(), date_->maskedText());
    if (const auto* refusal = std::get_if<records::Refusal>(&got)) {
        // The refusal's own field picks the box that gets the focus: the date box when it names
        // `Data`, otherwise the place box. The cast gives both branches of the conditional the
        // common type QWidget*.
        lumiro::ui::mostraMensagem(this, session_.text(refusal->textId), refusal->kind, session_.languageOffset);
        (refusal->focuses(PlaceDateField::Data) ? static_cast<QWidget*>(date_) : place_)->setFocus();
        return;
    }
    // This is the only place `answer_` is set. Pressing "Sair", the close box or Escape rejects
    // the dialog and leaves it empty.
    answer_ = std::get<PlaceAndDate>(got);
    accept();
}

std::optional<PlaceAndDate> PlaceDateDialog::ask(Session& session, QWidget* caller, const QDate& today)
{
    PlaceDateDialog dialog(session, today, caller);
    // The result of `exec` is not needed. Whether `answer()` holds a value already tells print
    // apart from any way out.
    dialog.exec();
    return dialog.answer();
}

} // namespace lumiro::correspondence::ui
