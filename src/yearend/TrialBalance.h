#pragma once

#include "yearend/Results.h"
#include "yearend/YearEndFrame.h"

#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The trial balance (report 3) and the income statement (report 4) of an
// exercise: its results, the expenses paid and the revenues collected in
// the period by heading, and for the trial balance the balances of the
// condominium's bank accounts at the start and at the end of the period.
namespace lumiro::yearend {

// A heading's expenses paid (or revenues collected) in the period, one row
// per heading and processing kind: kind 5 (8 for revenues) for the budget,
// kind 6 (9) for any other kind. Headings by name, then code: two headings
// of one name keep their rows apart.
std::vector<ResultRow> headingRows(db::Database& db, const QString& codCondominio, const ReportPeriod& period,
                                   bool revenues);

// The condominium's linked accounts but those of general use, by code: each
// at the day before the start (kind 3) and at the end (kind 4), with the
// totals of the current management (types 1 and 2; kinds 15 and 17) and of
// the reserve fund (type 3; kinds 16 and 18) when they are not 0; an
// account of another type counts in neither total.
std::vector<ResultRow> bankRows(db::Database& db, const QString& codCondominio, const ReportPeriod& period,
                                int languageOffset);

struct TrialBalanceRequest {
    QString condominio{};            // its code
    int exercicio = 0;
    std::optional<QDate> ate{};      // the end box; none: the budget's end
    TitleYear titulo = TitleYear::Exercicio;
    bool bancos = true;              // the trial balance; without: the income statement
};

// The rows of the report: the results, the headings' expenses and
// revenues, the banks (trial balance only) and the closing row of kind 0.
// Refused as results() refuses.
Reading<Results> trialBalance(db::Database& db, const TrialBalanceRequest& request, int languageOffset);

// The listing of report 3 (with banks) or 4: refused without a condominium
// or an exercise (12103), an unknown or inactive condominium, and as
// results() refuses. Tabela1 takes the rows (Campo1 label, Campo2 account
// number, Campo3 amount, Campo4 to Campo7 a multi-year processing's
// columns, Campo12 "O"/"F", Campo15 kind, Campo16 account type).
listings::ListingOutcome trialBalanceListing(db::Database& db, const TrialBalanceRequest& request,
                                             const listings::ListingContext& context);

// Registers reports 3 (trial balance) and 4 (income statement). Options:
// "condominio", "exercicio", "ate", "titulo" (exercicio, intervalo, semAno).
void registerTrialBalanceReports(report::ReportRegistry& registry);

} // namespace lumiro::yearend
