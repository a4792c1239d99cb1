#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <cstdint>

namespace lumiro::db {
class Database;
}

// The budget reports, one per layout of the budget printing window, each
// built from the budget alone so that any window can print it by number:
//   80 C_rOrcamAgrup   by zone, the headings common to every zone grouped once
//   81 C_rOrcamFraccao by fraction of the budget's condominium
//   82 C_rOrcamRes     the headings summed over the zones
//   83 C_rOrcamQuadro  a table of the zones
//   84 C_rOrcam        by zone, each zone with its headings
// Every report has the values "condominio" (the condominium's name),
// "orcamento" ("Orçamento de 2024"), "datas" ("De 01-01-2024 até
// 31-12-2024"), the flag "resumo" and, with it, the list "zonasResumo".
namespace lumiro::budgets {

// What a budget report prints (their command-line names in brackets).
struct BudgetReportOptions {
    // The budget (TOrcamento.CodOrcamento) ["CodOrcamento"]; a budget that
    // does not exist prints an empty budget.
    std::int64_t codOrcamento = 0;
    // The per-zone table of budget, reserve fund and insurance premiums
    // (zoneTotals) too ["Resumo"].
    bool resumo = false;
};

inline constexpr report::ReportNumber<BudgetReportOptions> kGroupedBudgetReport{80};
inline constexpr report::ReportNumber<BudgetReportOptions> kFractionBudgetReport{81};
inline constexpr report::ReportNumber<BudgetReportOptions> kSummaryBudgetReport{82};
inline constexpr report::ReportNumber<BudgetReportOptions> kBudgetTableReport{83};
inline constexpr report::ReportNumber<BudgetReportOptions> kBudgetReport{84};

// Report `number` (80 to 84) of budget `codOrcamento`, titled "Orçamento".
// Throws std::invalid_argument for another number.
report::BuiltReport budgetReport(db::Database& db, int number, std::int64_t codOrcamento, bool resumo,
                                 int languageOffset = 0);

// The budget the print window prints for the condominium and exercise the
// budget window shows: its key, or 0 with the text that refuses the print
// (`missingFields` when the condominium or the exercise is missing, 11609
// "Orçamento inexistente neste exercício!" when the exercise has no budget).
struct PrintableBudget {
    std::int64_t codOrcamento = 0;
    int refusal = 0;
};
PrintableBudget printableBudget(db::Database& db, const QString& codCondominio, int exercicio, int missingFields);

// Registers 80 to 84 with the options above.
void registerBudgetReports(report::ReportRegistry& registry);

} // namespace lumiro::budgets
