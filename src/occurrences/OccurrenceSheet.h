#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "occurrences/OccurrenceSearch.h"

#include <cstdint>
#include <optional>

namespace lumiro::db {
class Database;
}

// The occurrence sheet (report 78): each occurrence with everything its
// record holds, one to a page; and the summary of the query's occurrences
// (report 79), one line each.
namespace lumiro::occurrences {

// One occurrence (the record's sheet), or the occurrences the query's
// criteria select (their dates checked before).
struct OccurrenceSheetOptions {
    std::int64_t ocorrencia = 0; // TOcorrencia.idOcorrencia
    std::optional<OccurrenceCriteria> criteria = std::nullopt;
};
inline constexpr report::ReportNumber<OccurrenceSheetOptions> kOccurrenceSheet{78};
inline constexpr report::ReportNumber<OccurrenceSheetOptions> kOccurrenceSummary{79};

// The occurrences of the options, by number.
std::vector<std::int64_t> occurrencesOf(db::Database& db, const OccurrenceSheetOptions& options);

// Values: "numero", "condominio" ("code - name"), "tipoContacto"
// ("Condóminos" or "Contactos"), "contacto", "telefone", "tipo",
// "equipamento", "tipoIntervencao", "descricao", "fornecedor",
// "participacao", "tecnico", "inicio", "conclusao" (dates with their
// times), "descIntervencao", "custo", "documento", "lancamento", "registo"
// and "utilizador"; a reporter or row gone prints empty. Throws
// std::invalid_argument when the occurrence does not exist.
report::Values occurrenceSheetValues(db::Database& db, std::int64_t ocorrencia, int languageOffset = 0);
// Report 78: "ocorrencias", one item of those values per occurrence (the
// first with "primeira"); titled "Ficha de ocorrência" (text 10996) for one
// occurrence, "Ocorrências" (11573) for the query's.
report::BuiltReport occurrenceSheet(db::Database& db, const OccurrenceSheetOptions& options, int languageOffset = 0);
// Report 79 titled "Ocorrências": "linhas" (numero, registo, condominio,
// tipo, participacao, fornecedor, inicio, conclusao, lancamento, custo) and
// "contagem".
report::BuiltReport occurrenceSummary(db::Database& db, const OccurrenceSheetOptions& options, int languageOffset = 0);

// Registers the occurrence sheet (78) and summary (79), whose command-line
// option is "ocorrencia" (the number).
void registerOccurrenceReports(report::ReportRegistry& registry);

} // namespace lumiro::occurrences
