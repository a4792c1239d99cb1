#pragma once

#include "maintenance/ProblemList.h"

#include "core/report/ReportRegistry.h"

#include <optional>
#include <vector>

// Report 31 (C_rCons): the problem list of the consistency check.
namespace lumiro::maintenance {

// The lines the window wrote to Tabela1 and read back; without them, the
// checks a run performs by default, repairing nothing (months `meses`,
// today), are computed from the database.
struct ConsistencyReportOptions {
    std::optional<std::vector<Problem>> linhas;
    QString meses = QStringLiteral("12");
};

inline constexpr report::ReportNumber<ConsistencyReportOptions> kConsistencyReport{31};

// The report's values: "linhas", each with "Tipo", "Condominio", "Numero",
// "Descricao", "Accao" (a blank line's all empty), and "contagem", the
// number of findings.
report::Values consistencyValues(const std::vector<Problem>& lines);

// Registers report 31; its command-line option is "meses".
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::maintenance
