#pragma once

#include "processing/OneOffSimulation.h"
#include "processing/PeriodicSimulation.h"

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <array>
#include <optional>
#include <vector>

// The printed simulations: report 99 (C_rSimProc, periodic processing) and
// report 98 (C_rSimPExt, one-off processing). Each is laid out from the rows
// of the work tables its window fills (TCriterios and Tabela1); asked for by
// number, the same rows are computed from the database without the window.
namespace lumiro::processing {

// The rows a simulation window wrote to the work tables, read back.
struct SimulationRows {
    db::Row criterios;
    std::vector<db::Row> tabela1;
};

// Report 99: the rows a window wrote, or, without them, the simulation of
// `request` computed from the database.
struct PeriodicSimulationReportOptions {
    PeriodicSimulationRequest request;
    bool total = true;        // the total per instalment is printed
    std::optional<SimulationRows> rows;
};

// Report 98: the rows a window wrote, or, without them, the simulation of
// `zona` (every fraction marked) on `base` computed from the database. The
// print choices (column titles, the report's title, zones grouped) apply
// either way.
struct OneOffSimulationReportOptions {
    OneOffSimulationPrint print;
    QString zona;             // a zone's name; empty for every fraction
    SimulationBase base = SimulationBase::Proporcional;
    std::optional<SimulationRows> rows;
};

inline constexpr report::ReportNumber<OneOffSimulationReportOptions> kOneOffSimulationReport{98};
inline constexpr report::ReportNumber<PeriodicSimulationReportOptions> kPeriodicSimulationReport{99};

// A work row as a row read back from the work tables.
db::Row asRow(const WorkRow& row);

// Report 99's values: "condominio", "exercicio", the counts
// ("prestacoesOrcamento", "prestacoesFR", "prestacoesSeguro"), "linhas" (the
// texts "zona", "fraccao", "permilagem" and the amounts "orcamento",
// "fundoReserva", "seguro", "total", "orcamentoPrestacao",
// "fundoReservaPrestacao", "seguroPrestacao", "totalPrestacao", the last
// being the sum of the three instalments) with their totals and "temTotal"
// (the total per instalment is printed).
report::Values periodicSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1, bool total);

// Report 98's values: "condominio", "valor" (the first total as typed),
// "titulo" (the report's title), the column titles "titulo1" to "titulo3"
// with the flags "temTitulo2" and "temTitulo3", "linhas" (the texts "zona",
// "fraccao", "peso" and the amounts "valor1" to "valor3") with their totals,
// and with "agruparZonas" the same rows in "grupos", one per zone ("zona"),
// with their subtotals.
report::Values oneOffSimulationValues(const db::Row& criterios, const std::vector<db::Row>& tabela1,
                                      const std::array<QString, 3>& titulos, bool agruparZonas);

// Registers reports 98 and 99 for asking by number. Their command-line
// options: 99 takes "condominio" (the code, or code, " - " and name),
// "periodo", the counts "orcamento", "fundoReserva" and "seguro", and
// "total" (1 or 0); 98 takes "condominio", "zona" (a zone's name; none for
// every fraction), "base" (0 Proporcional, 1 Equitativa, 2 Perm Aux 1, 3
// Perm Aux 2), "valores" (up to three totals, "999,30.5": decimals with
// ".") and "titulos" (up to three texts), "titulo" (the report's title,
// "Simulação de processamento" when left out) and "agruparZonas". A simulation the window would refuse is refused
// (std::invalid_argument with its message).
void registerSimulationReports(report::ReportRegistry& registry);

} // namespace lumiro::processing
