#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <vector>

namespace lumiro::db {
class Database;
}

// The information sheets of a condominium, printed from its record: the
// general information (64), its fractions with their quotas (65) or their
// owners (67), its active budget (84, built by the budget listings) and a
// blank data-request sheet (51).
namespace lumiro::budgets {

constexpr int kDataRequestSheet = 51;
constexpr int kGeneralInfoSheet = 64;
constexpr int kFractionQuotasSheet = 65;
constexpr int kFractionOwnersSheet = 67;
constexpr int kBudgetSheet = 84;

// Report 64. Arguments: "condominio"; the flags "Detalhada" (the zones),
// "IncluirInformacaoGeral", "IncluirSeguro", "IncluirContactos",
// "IncluirContasBancarias", "IncluirDocumentos", "IncluirObservacoes",
// "IncluirContratos" (no section of its own); "Obs": the observations are
// shown only when it is an empty text and "IncluirObservacoes" is set.
report::BuiltReport generalInfoSheet(db::Database& db, const QVariantMap& arguments, int languageOffset = 0);
// Reports 65 and 67: the condominium's fractions zone by zone, with their
// quotas (65) or with their owners and tenants (67). Argument "condominio".
report::BuiltReport fractionsSheet(db::Database& db, int number, const QString& codCondominio,
                                   int languageOffset = 0);
// Report 51: one block of blank lines per fraction for its occupant's data.
report::BuiltReport dataRequestSheet(db::Database& db, const QString& codCondominio, int languageOffset = 0);

// Registers 51, 64, 65 and 67.
void registerCondominiumSheets(report::ReportRegistry& registry);

// What the user asked for in the sheets window.
struct SheetChoice {
    bool informacaoGeral = true;
    bool seguro = true;
    bool contactos = true;
    bool bancos = true;
    bool documentos = true;
    bool observacoes = true;
    bool fraccoes = false;
    bool fraccoesCondominos = false;   // owners (67) instead of quotas (65)
    bool orcamento = false;
    bool orcamentoCompleto = false;     // with reserve fund and insurance
    bool dados = false;
};

// One sheet to preview: its report, the preview's title (text id) and the
// arguments of its builder.
struct SheetRequest {
    int number = 0;
    int titleId = 0;
    QVariantMap arguments;
};

struct SheetPlan {
    std::vector<SheetRequest> sheets;   // in printing order
    // The budget sheet with reserve fund and insurance was asked for an
    // exercise without a budget: warned, and the sheet still shown empty.
    bool noBudgetWarning = false;
};

// The sheets to preview for `choice`, in order: general information,
// fractions, active budget, data request. The budget sheet shows the budget
// of `exercicio` (the exercise shown in the record); 0 for "CodOrcamento"
// is an empty budget.
SheetPlan planSheets(db::Database& db, const QString& codCondominio, int exercicio, const SheetChoice& choice);

} // namespace lumiro::budgets
