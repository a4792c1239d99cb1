#pragma once

#include "listings/FractionAccount.h"
#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

// The account statement of the payers of a condominium's marked fractions
// (report 63): for each payer with a notice on one of them, by name, the
// balance at the start of the period and then, in date order, every notice,
// receipt and credit of those fractions in the period with the running
// balance (a positive balance is in the payer's favour). A payer is always
// taken by its key, so two payers of one name stay apart.
namespace lumiro::listings {

// The movements of a receipt on the marked fractions: what it paid of their
// notices, and, as a row of its own, what it used of their credits, negated.
// A receipt line counts when it pays a notice or credit of the receipt's own
// condominium. The opening balance counts the same documents as the period's
// rows.
//
// The listing: refuses a blank condominium (10441), one the condominium box
// refuses (11904, 10906) and no marked fraction (11998); a payer without
// documents in the period gets no rows; an empty result is still printed.
// The period runs from 01-01-1900 and to 31-12-2100 when a date is missing.
ListingOutcome listaExtractoCC(db::Database& db, const FractionAccountRequest& request, const ListingContext& context);

// Registers report 63. Command-line options "condominio", "fraccoes",
// "quebrar", "de", "ate" as the fraction current account's.
void registerAccountStatementReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
