#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro::db {
class Database;
}

namespace lumiro::expenses {

struct ExpenseProblem;

// The list of expense and revenue documents with problems (report 102).
struct ExpenseProblemRow {
    std::int64_t codDespesa = 0;  // the document's key
    bool receita = false;         // TDespesa.E
    QString codCondominio;
    QString nomeCondominio;
    std::int64_t numero = 0;      // NReceita for a revenue, NDespesa for an expense
    QString fornecedor;
    QString rubrica;
};

// The documents listed: those the expense check of the start-up checks
// showed; without them, those it finds in the database now.
struct ExpenseProblemOptions {
    std::optional<std::vector<ExpenseProblemRow>> rows;
};

inline constexpr report::ReportNumber<ExpenseProblemOptions> kExpenseProblemReport{102};

// Each document once (by key), grouped by condominium in code order, within
// it by kind and number. Values: "grupos" (CodCondominio, NomeCondominio,
// "linhas" with Tipo "R"/"D", Numero, Fornecedor, Rubrica; "contagem") and
// "contagem".
report::Values expenseProblemValues(std::vector<ExpenseProblemRow> rows);

// The documents the expense check of the start-up checks found, as rows.
std::vector<ExpenseProblemRow> expenseProblemRows(const std::vector<ExpenseProblem>& problems);

// Report 102 of `rows`, titled "Documentos com problemas".
report::BuiltReport expenseProblemReport(std::vector<ExpenseProblemRow> rows);

// Report 102 as the registry builds it: the rows given, or the documents
// that the expense check finds in the database now.
report::BuiltReport expenseProblemReport(db::Database& db, const ExpenseProblemOptions& options);

// Registers report 102.
void registerExpenseProblemReport(report::ReportRegistry& registry);

} // namespace lumiro::expenses
