#pragma once

#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The current account of chosen processings (charge runs) of a condominium's
// exercise: the notices each issued, what was paid of them and what is still
// owed, grouped by processing or by payer. Read straight from the database.
namespace lumiro::listings {

struct ProcessingAccountRequest {
    QString condominio;                        // as its box holds it: a code, or "code - name"
    std::optional<int> exercicio;              // the exercise box's year (none: empty)
    std::vector<std::int64_t> processamentos;  // the marked processings' codes, in grid order
    bool detalhada = false;                    // "Tipo": "Detalhada" (report 34), else "Resumida" (39)
    bool agruparEntidade = false;              // "Agrupar por entidade" (else by processing)
};

// The boxes a refusal focuses.
enum class ProcessingAccountField { None = 0, Condominio, Processamentos };

// 34 for "Detalhada", 39 for "Resumida".
int processingAccountReport(bool detalhada);

// The listing. Refuses a blank condominium or no exercise (10442), a
// condominium the condominium box refuses (11904, 10906) and no marked
// processing (11993). The processings printed are the marked ones, in the
// order given.
ListingOutcome listaContaCorrenteProcessamentos(db::Database& db, const ProcessingAccountRequest& request,
                                                const ListingContext& context);

// Registers reports 34 and 39 by number. Command-line options: "condominio",
// "exercicio", "processamentos" (codes, "12,15"), "agrupar" (processamento,
// entidade); the number chooses the type.
void registerProcessingAccountReports(report::ReportRegistry& registry);

} // namespace lumiro::listings
