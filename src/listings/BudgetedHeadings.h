#pragma once

#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

#include <QString>

// The budgeted headings: the budget lines of the budgets of one year of the
// active condominiums, optionally of one heading and of the condominiums of
// one manager (report 96): per heading its condominiums with their budgeted
// values, and with the detailed format each condominium's zones.
namespace lumiro::listings {

struct BudgetedHeadingsRequest {
    QString exercicio;       // the year box's text ("####", "_" for an empty place)
    QString rubrica;         // a heading's name; blank: every heading
    QString gestor;          // a manager's user name; blank: all
    bool detalhada = true;   // false only when "Resumida" is chosen
};

// The boxes a refusal focuses.
enum class BudgetedHeadingsField { None = 0, Exercicio, Rubrica, Gestor };

// The listing. Refuses a year that is empty or partly typed (10926), a
// heading or a manager that is not found (11904). A year without budgets
// gives an empty report.
ListingOutcome listaRubricasOrcamentadas(db::Database& db, const BudgetedHeadingsRequest& request,
                                         const ListingContext& context);

// Registers report 96. Command-line options: "exercicio", "rubrica",
// "gestor", "resumida" (any value: the summary format).
void registerBudgetedHeadingsReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
