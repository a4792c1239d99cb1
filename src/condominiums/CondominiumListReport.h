#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QStringList>

namespace lumiro::db {
class Database;
}

namespace lumiro::condominiums {

// The condominium list (report 30).
struct CondominiumListOptions {
    // The states to list, among "2" (active), "3" (inactive) and "1" (under
    // construction); empty lists every condominium.
    QStringList states;
    // The report's "Detalhada" parameter: each condominium also shows its
    // address and tax number.
    bool detalhada = false;
};

inline constexpr report::ReportNumber<CondominiumListOptions> kCondominiumListReport{30};

// The listed condominiums in the order the settings row's `Ordenacao` names
// ("C" code, "N" name, "Z" zones, "F" fractions, "P" per-mille), code order
// within equal values. Values: "linhas" (CodCondominio, Nome, NZonas,
// NFraccoes, Permilagem, Exercicio, Estado, and Morada and NContribuinte),
// "detalhada", the totals of zones and fractions and "contagem". Unknown
// state codes are refused (std::invalid_argument).
report::Values condominiumListValues(db::Database& db, const CondominiumListOptions& options, int languageOffset = 0);

// Report 30 titled "Condomínios" (text 10449).
report::BuiltReport condominiumListReport(db::Database& db, const CondominiumListOptions& options, int languageOffset = 0);

// Registers the reports the condominiums subsystem builds: the condominium
// list (30), whose command-line options are "states" (state codes, "2,3")
// and "detalhada".
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::condominiums
