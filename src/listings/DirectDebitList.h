#pragma once

#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

#include <QString>

// The direct-debit list: the notices still owed, due up to a day, of the
// payers who have a bank and an account number, optionally of one bank
// (report 53), by payer.
namespace lumiro::listings {

struct DirectDebitRequest {
    QString banco;   // the payers' bank as typed (compared trimmed, exactly); blank: every bank
    QString ate;     // the last due date's box ("##-##-####")
};

// The boxes a refusal focuses.
enum class DirectDebitField { None = 0, Ate };

// The listing. Refuses an empty date box (10638) and a date that is not a
// day (10647).
ListingOutcome listaDebitoConta(db::Database& db, const DirectDebitRequest& request, const ListingContext& context);

// Registers report 53. Command-line options: "banco", "ate" (dd-mm-yyyy).
void registerDirectDebitReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
