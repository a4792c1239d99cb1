#pragma once

#include "processing/OneOffSimulation.h"
#include "processing/PeriodicSimulation.h"

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <array>
#include <vector>

// The printed simulations: report 99 (C_rSimProc, periodic processing) and
// report 98 (C_rSimPExt, one-off processing). Each is laid out from the rows
// of the work tables its window fills (TCriterios and Tabela1); asked for by
// number, the same rows are computed from the database without the window.
namespace lumiro::processing {

constexpr int kOneOffSimulationReport = 98;
constexpr int kPeriodicSimulationReport = 99;

// A work row as a row read back from the work tables.
db::Row asRow(const WorkRow& row);

// Report 99's values: "condominio", "exercicio", the counts
// ("prestacoesOrcamento", "prestacoesFR", "prestacoesSeguro"), "linhas" (the
// texts "zona", "fraccao", "permilagem" and the amounts "orcamento",
// "fundoReserva", "seguro", "total", "orcamentoPrestacao",
// "fundoReservaPrestacao", "seguroPrestacao", "totalPrestacao", the last
// being the sum of the three instalments) with their totals, "temTotal" (the
// total per instalment is printed) and the headings ("tit...").
report::Values periodicSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1, bool total,
                                        int languageOffset);

// Report 98's values: "condominio", "valor" (the first total as typed),
// "titulo" (the report's title), the column titles "titulo1" to "titulo3"
// with the flags "temTitulo2" and "temTitulo3", "linhas" (the texts "zona",
// "fraccao", "peso" and the amounts "valor1" to "valor3") with their totals,
// and with "agruparZonas" the same rows in "grupos", one per zone ("zona"),
// with their subtotals; the headings ("tit...").
report::Values oneOffSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1,
                                      const std::array<QString, 3>& titulos, bool agruparZonas, int languageOffset);

// Registers reports 98 and 99 for asking by number.
// 99 takes "condominio" (the code, or code, " - " and name), "periodo", the
// counts "orcamento", "fundoReserva" and "seguro", and "total" (bool).
// 98 takes "condominio", "zona" (a zone's name; none for every fraction),
// "base" (0 Proporcional, 1 Equitativa, 2 Perm Aux 1, 3 Perm Aux 2),
// "valores" and "titulos" (up to three texts each), "titulo" and
// "agruparZonas"; every fraction is marked.
// A simulation the window would refuse is refused (std::invalid_argument
// with its message).
void registerSimulationReports(report::ReportRegistry& registry);

} // namespace lumiro::processing
