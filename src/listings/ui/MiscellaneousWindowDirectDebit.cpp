// The miscellaneous window's direct-debit page (hidden).
#include "listings/ui/MiscellaneousWindowPages.h"

#include "core/Formats.h"
#include "listings/DirectDebitList.h"
#include "listings/ui/ListingRunner.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/MaskedBox.h"

#include <QLabel>
#include <QLineEdit>

namespace lumiro::listings::ui {

using lumiro::ui::MaskedBox;

// Only two criteria: a bank text box and an "until" date in a masked box, which opens on today_.
// The page has no reset() and keeps the base clear(), so "Limpar" leaves both boxes as they are.
DirectDebitPage::DirectDebitPage(MiscellaneousWindow& window) : MiscellaneousPage(window, MiscellaneousWindow::DebitoConta)
{
    banco_ = new QLineEdit(widget());
    banco_->setObjectName(QStringLiteral("txtBanco"));
    ate_ = new MaskedBox(formats::kDateMask, widget());
    ate_->setObjectName(QStringLiteral("mkbDtAteBAnco"));
    ate_->setMaskedText(dates::format(today_));
    QLabel* banco = label(txt::Banco, QStringLiteral("Labels17"));
    QLabel* ate = label(txt::Ate_10276, QStringLiteral("Labels18"));
    QLabel* nota = label(txt::EstaEraParaDebitoEmConta, QStringLiteral("Label1"));

    row({banco, banco_});
    row({ate, ate_});
    row({nota});
    endRows();
    // Enter in the bank moves to the date, and Enter in the date runs the page's listing as
    // "Imprimir" does.
    chain(banco_, ate_);
    onEnter(ate_, [this] { runPage(); });
}

void DirectDebitPage::print()
{
    DirectDebitRequest request;
    request.banco = banco_->text();
    // The date is sent as its masked text, unparsed; when the listing names DirectDebitField::Ate,
    // the focus goes back to that box.
    request.ate = ate_->maskedText();
    runListing(
        &window_, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaDebitoConta(db, request, context);
        },
        [this](int field) {
            if (field == int(DirectDebitField::Ate))
                ate_->setFocus();
        });
}

} // namespace lumiro::listings::ui
