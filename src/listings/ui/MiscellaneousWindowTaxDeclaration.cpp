// The miscellaneous window's page "Declaração de IRS".
#include "listings/ui/MiscellaneousWindowPages.h"

#include "listings/TaxDeclaration.h"
#include "listings/ui/ListingRunner.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DateTimePicker.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WorkWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumiro::listings::ui {

using lumiro::ui::CondominiumScope;
using lumiro::ui::MaskedBox;

TaxDeclarationPage::TaxDeclarationPage(MiscellaneousWindow& window)
    : MiscellaneousPage(window, MiscellaneousWindow::DeclaracaoIRS)
{
    // The scope is parented to the window, not to the page's widget. Backspace is its box's clear
    // key, and the box is named after it is made.
    scope_ = new CondominiumScope(&window_, session_, {.box = {.clearKeys = {Qt::Key_Backspace}}});
    scope_->box()->combo()->setObjectName(QStringLiteral("CmbCondominio"));
    ano_ = new MaskedBox(QStringLiteral("####"), widget());
    ano_->setObjectName(QStringLiteral("MkeAno"));
    local_ = new QLineEdit(widget());
    local_->setObjectName(QStringLiteral("txtLocal"));
    data_ = new QDateEdit(today_, widget());
    data_->setObjectName(QStringLiteral("dtIRS"));
    data_->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    data_->setCalendarPopup(true);
    // The date shows as day-month-year with a calendar popup; readsTypedDates is applied to it as
    // well.
    lumiro::ui::readsTypedDates(data_);
    QLabel* localLabel = label(txt::Local, QStringLiteral("Labels22"));
    QLabel* dataLabel = label(txt::Data, QStringLiteral("Labels23"));
    const QString tip = session_.text(txt::ParaImpressaoNaDeclaracao);
    // The place, the date and their two labels all share the same tooltip.
    for (QWidget* w : std::initializer_list<QWidget*>{local_, data_, localLabel, dataLabel})
        w->setToolTip(tip);

    layout()->addLayout(scope_->modeRow());
    layout()->addLayout(scope_->boxRow());
    // The scope's grid takes stretch 1, so it gets the spare height of the page.
    layout()->addWidget(scope_->grid(), 1);
    row({label(txt::AnoFiscal, QStringLiteral("Labels21")), ano_});
    row({localLabel, local_, dataLabel, data_});

    // The fiscal year must have four digits; the focus stays until it has.
    onLeave(ano_, [this] {
        // validYearBox checks the masked text; on false the message is shown and the focus stays
        // in the year box.
        if (validYearBox(ano_->maskedText()))
            return true;
        tell(session_.text(txt::PorFavorInsiraUmAnoValido), MessageKind::Information);
        return false;
    });
    reset();
    // The place is proposed when the settings print it.
    const SetupRow setup = SetupRow::read(session_.db());
    // The place is proposed only when setup.imprime() is set, else left empty. "Limpar" sets
    // setup.local() whether or not it is.
    local_->setText(setup.imprime() ? setup.local() : QString());
}

void TaxDeclarationPage::reset()
{
    data_->setDate(today_);
    // The year starts at today_'s year, written out in full in the four-digit box.
    ano_->setMaskedText(QString::number(today_.year()));
    // Individual mode with no condominium chosen.
    scope_->setIndividual(true);
    scope_->box()->clear();
}

void TaxDeclarationPage::clear()
{
    // The settings are read again on each "Limpar".
    local_->setText(SetupRow::read(session_.db()).local());
    reset();
    scope_->box()->combo()->setFocus();
}

void TaxDeclarationPage::print()
{
    TaxDeclarationRequest request;
    // Batch mode sends the codes marked in the scope's grid; individual mode sends the box's
    // condominium.
    request.lote = !scope_->individual();
    if (request.lote)
        request.marcados = markedCodes(scope_->batch());
    else
        request.condominio = scope_->box()->text();
    request.ano = ano_->maskedText();
    request.local = local_->text();
    // The date is read from the box as it stands, with no check.
    request.data = data_->date();
    runListing(
        &window_, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaDeclaracaoIRS(db, request, context);
        },
        [this](int field) {
            if (field == int(TaxDeclarationField::Ano))
                ano_->setFocus();
            else if (field == int(TaxDeclarationField::Condominio) && scope_->individual())
                scope_->box()->combo()->setFocus();
        });
}

} // namespace lumiro::listings::ui
