#pragma once

#include "listings/Listing.h"
#include "listings/Period.h"

#include "core/report/ReportRegistry.h"

#include <QString>

// The fractions in litigation: the fractions of the active condominiums with
// a litigation start date, optionally in a range of that date, of one
// condominium, of the condominiums of one manager and in one litigation
// state (report 66), by condominium when none is chosen.
namespace lumiro::listings {

struct LitigationRequest {
    QString condominio;  // the condominium box's text ("code - name" or a code); blank: all
    QString gestor;      // a manager's user name; blank: all
    QString estado;      // a litigation state's name; blank: any
    Period period;       // on the litigation start date; no date: every fraction that has one
};

// The boxes a refusal focuses (Fim: the last date, which the window unticks).
enum class LitigationField { None = 0, Condominio, Gestor, Estado, Fim };

// The listing. Refuses a last date before the first (10649), a condominium
// that is unknown or not active, a manager or a state that is not found
// (11904), and a condominium that is not the manager's or a manager without
// condominiums (11384). Otherwise the report, empty when no fraction fits.
ListingOutcome listaFraccoesContencioso(db::Database& db, const LitigationRequest& request,
                                        const ListingContext& context);

// Registers report 66. Command-line options: "condominio", "gestor",
// "estado", "de", "ate" (dd-mm-yyyy).
void registerLitigationReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
