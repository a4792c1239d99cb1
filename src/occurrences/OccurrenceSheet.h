#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <cstdint>

namespace lumiro::db {
class Database;
}

// The occurrence sheet (report 78): one occurrence with everything its
// record holds.
namespace lumiro::occurrences {

struct OccurrenceSheetOptions {
    std::int64_t ocorrencia = 0; // TOcorrencia.idOcorrencia
};
inline constexpr report::ReportNumber<OccurrenceSheetOptions> kOccurrenceSheet{78};

// Values: "numero", "condominio" ("code - name"), "tipoContacto"
// ("Condóminos" or "Contactos"), "contacto", "telefone", "tipo",
// "equipamento", "tipoIntervencao", "descricao", "fornecedor",
// "participacao", "tecnico", "inicio", "conclusao" (dates with their
// times), "descIntervencao", "custo", "documento", "lancamento", "registo"
// and "utilizador"; a reporter or row gone prints empty. Throws
// std::invalid_argument when the occurrence does not exist.
report::Values occurrenceSheetValues(db::Database& db, std::int64_t ocorrencia, int languageOffset = 0);
// Report 78 titled "Ficha de ocorrência" (text 10996).
report::BuiltReport occurrenceSheet(db::Database& db, std::int64_t ocorrencia, int languageOffset = 0);

// Registers the occurrence sheet (78), whose command-line option is
// "ocorrencia" (the number).
void registerOccurrenceReports(report::ReportRegistry& registry);

} // namespace lumiro::occurrences
