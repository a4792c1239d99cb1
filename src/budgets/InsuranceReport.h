#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QString>

namespace lumiro::db {
class Database;
}

// The collective insurance of a condominium (report 0, C_rSegCol): its
// active policy with the policy's active update, as the update window
// prints it.
namespace lumiro::budgets {

inline constexpr report::ReportNumber<report::CondominiumReportOptions> kCollectiveInsuranceReport{0};

// Values: "condominio" ("name - code"), and "apolices", one item per active
// policy of the condominium that has an active update (Companhia, NApolice,
// DtInicio, DtFim, Calculo, Meses, Obrigat, Capital, Premio, ActInicio,
// ActFim, Vencimento).
report::Values collectiveInsuranceValues(db::Database& db, const QString& codCondominio, int languageOffset = 0);

// Report 0 titled "Capital seguro e prémio das fracções relativo ao seguro
// colectivo" (text 10372); the update window titles it with its own caption.
report::BuiltReport collectiveInsuranceReport(db::Database& db, const QString& codCondominio, int languageOffset = 0);

// Registers the reports the budgets subsystem builds: the collective
// insurance (0), whose command-line option is "condominio" (the
// condominium's code), and the budget reports 80 to 84 (BudgetReports.h).
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::budgets
