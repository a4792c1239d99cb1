#pragma once

#include "listings/Listing.h"

#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <optional>

// The ageing of the debts of active condominiums: the notices due in a
// period with what was paid of them and how long the open part is overdue
// at the period's end, the credits of the period, and the older notices
// paid in the period (reports 5, detailed, and 6, one line per condominium).
namespace lumiro::listings {

// How long a debt is overdue at a day: not yet due (0 days or less), up to
// 30 days, 31 to 60, 61 to 90, 91 to 180, more than 180.
enum class AgeBucket { NaoVencido = 0, Ate30, Ate60, Ate90, Ate180, Mais180 };
inline constexpr int kAgeBuckets = 6;
AgeBucket ageBucket(const QDate& vencimento, const QDate& at);

struct AgeingRequest {
    QString condominio;                  // the condominium box's text; blank: every active one
    QString gestor;                      // a manager's user name; blank: every manager
    std::optional<QDate> inicio;         // start of the period on the due dates
    std::optional<QDate> fim;            // "Considerar dívidas até" (none: today)
    bool excluirPagPosteriores = false;  // notices settled by now count too
    bool resumida = false;               // "Resumida por condomínios" (report 6; else 5)
    bool ordenarPagador = false;         // "Ordenar por pagador" (else by fraction)
    bool agruparPagador = false;         // with it: by payer, not separated by fractions
};

// The boxes a refusal focuses.
enum class AgeingField { None = 0, Condominio, Gestor };

// The listing. Refuses a manager that is no user (11904), no active
// condominium in the choice (11384) and nothing to list (11391).
ListingOutcome verAntiguidadeDividas(db::Database& db, const AgeingRequest& request, const ListingContext& context);

// Registers reports 5 and 6. Command-line options: "condominio", "gestor",
// "inicio", "fim" (dd-mm-yyyy), "excluirPagPosteriores" (1 or 0),
// "ordenar" (fraccao, pagador), "agruparPagador" (1 or 0); the number
// chooses the type.
void registerAgeingReports(report::ReportRegistry& registry);

} // namespace lumiro::listings
