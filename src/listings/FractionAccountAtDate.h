#pragma once

#include "listings/FractionAccount.h"
#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

// The current account of a condominium's marked fractions, and their values
// overdue, as they stood at the end of a period: a payment dated after the
// end is left out, so a notice it paid still shows as owed. Printed by
// fraction (report 40) or by payer (report 41).
//
// Each row is one of seven kinds, in this order:
//   a  a notice issued in the period, with what was paid of it in the period
//   b  a notice issued in the period that was paid after the end (owing its
//      whole value, or nothing more when it was also paid in the period)
//   c  a notice issued in the period with nothing paid
//   d  a notice issued before the start, with what was paid of it in the period
//   e  a credit created in the period
//   f  a credit created in the period, what was used of it on one receipt date
//   g  a credit created before the start, what was used of it on one receipt
//      date of the period
// The values overdue leave out kinds d and g, the notices settled in the
// period, and owe on kind b what was still owed at the end.
namespace lumiro::listings {

// The report of a request: 41 by payer, 40 by fraction.
int fractionAccountAtDateReport(const FractionAccountRequest& request);

// The listing of the request's choice: "Conta corrente" or, with
// "Valores por liquidar", the values overdue. Refuses a blank condominium
// (10441), one the condominium box refuses (11904, 10906) and no marked
// fraction (11998). An empty result is still printed. The period runs from
// 01-01-1900 and to today when a date is missing.
ListingOutcome listaContaCorrenteExclPagPost(db::Database& db, const FractionAccountRequest& request,
                                             const ListingContext& context);

// Registers reports 40 and 41. Command-line options as the fraction current
// account's (registerFractionAccountReports); "listagem" contaCorrente or
// porLiquidar.
void registerFractionAccountAtDateReports(report::ReportRegistry& registry);

} // namespace lumiro::listings
