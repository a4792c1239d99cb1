#pragma once

#include "budgets/BudgetReports.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace lumiro::db {
class Database;
}

// The information sheets of a condominium, printed from its record: the
// general information (64), its fractions with their quotas (65) or their
// owners (67), its active budget (84, built by the budget listings) and a
// blank data-request sheet (51).
namespace lumiro::budgets {

// The general information sheet's parameters (their command-line names in
// brackets).
struct GeneralInfoOptions {
    QString condominio;           // "condominio"
    bool detalhada = false;       // "Detalhada": the zones
    bool informacaoGeral = false; // "IncluirInformacaoGeral"
    bool seguro = false;          // "IncluirSeguro"
    bool contactos = false;       // "IncluirContactos"
    bool contasBancarias = false; // "IncluirContasBancarias"
    bool documentos = false;      // "IncluirDocumentos"
    bool observacoes = false;     // "IncluirObservacoes"
    bool contratos = false;       // "IncluirContratos": no section of its own
    // "Obs": the observations are shown only when it is an empty text and
    // "IncluirObservacoes" is set.
    QString obs;
};

inline constexpr report::ReportNumber<report::CondominiumReportOptions> kDataRequestSheet{51};
inline constexpr report::ReportNumber<GeneralInfoOptions> kGeneralInfoSheet{64};
inline constexpr report::ReportNumber<report::CondominiumReportOptions> kFractionQuotasSheet{65};
inline constexpr report::ReportNumber<report::CondominiumReportOptions> kFractionOwnersSheet{67};
inline constexpr report::ReportNumber<BudgetReportOptions> kBudgetSheet = kBudgetReport;

// Report 64: the sections the options ask for. Values: "condominio", the
// flags "temGeral" (with "geralNome", "geralMorada", "geralNIF",
// "geralExercicio", "geralZonas", "geralFraccoes", "geralPermilagem"),
// "temZonas" ("zonas"), "temSeguros" ("seguros"), "temContactos"
// ("contactos"), "temBancos" ("bancos"), "temDocumentos" (ArtigoMatricial,
// ValorMatricial, CartorioNotarial) and "temObs" (Obs).
report::BuiltReport generalInfoSheet(db::Database& db, const GeneralInfoOptions& options, int languageOffset = 0);
// Reports 65 and 67: the condominium's fractions zone by zone, with their
// quotas (65) or with their owners and tenants (67).
report::BuiltReport fractionsSheet(db::Database& db, int number, const QString& codCondominio,
                                   int languageOffset = 0);
// Report 51: one block of blank lines per fraction for its occupant's data.
report::BuiltReport dataRequestSheet(db::Database& db, const QString& codCondominio, int languageOffset = 0);

// Registers 51, 64, 65 and 67, with the command-line options above
// ("condominio" for 51, 65 and 67).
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
// options of its report.
struct SheetRequest {
    int number = 0;
    int titleId = 0;
    std::variant<GeneralInfoOptions, report::CondominiumReportOptions, BudgetReportOptions> options;
};

struct SheetPlan {
    std::vector<SheetRequest> sheets;   // in printing order
    // The budget sheet with reserve fund and insurance was asked for an
    // exercise without a budget: warned, and the sheet still shown empty.
    bool noBudgetWarning = false;
};

// The sheets to preview for `choice`, in order: general information,
// fractions, active budget, data request. The budget sheet shows the budget
// of `exercicio` (the exercise shown in the record); a budget code of 0 is an
// empty budget.
SheetPlan planSheets(db::Database& db, const QString& codCondominio, int exercicio, const SheetChoice& choice);

} // namespace lumiro::budgets
