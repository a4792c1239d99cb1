#pragma once

#include "core/report/Values.h"

#include <QStringList>

namespace lumiro::db {
class Database;
}

namespace lumiro::report {

// The condominium list (report 30).
struct CondominiumListOptions {
    // The states to list, among "2" (active), "3" (inactive) and "1" (under
    // construction); empty lists every condominium.
    QStringList states;
    // The report's "Detalhada" parameter: each condominium also shows its
    // address and tax number.
    bool detalhada = false;
};

constexpr int kCondominiumListReport = 30;

// The listed condominiums in the order the settings row's `Ordenacao` names
// ("C" code, "N" name, "Z" zones, "F" fractions, "P" per-mille), code order
// within equal values. Values: "linhas" (CodCondominio, Nome, NZonas,
// NFraccoes, Permilagem, Exercicio, Estado, and Morada and NContribuinte),
// the column headings ("titCodigo", ...), "detalhada", the totals of zones
// and fractions and "contagem". Unknown state codes are refused
// (std::invalid_argument).
Values condominiumListValues(db::Database& db, const CondominiumListOptions& options, int languageOffset = 0);

} // namespace lumiro::report
