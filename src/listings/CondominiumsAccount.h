#pragma once

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <optional>

// The current account of condominiums at a date (report 32): for one
// condominium, the active condominiums of a manager or every active one,
// the economic balance, the cash balance, what is still to be received and
// what is still to be paid, of current management, of the reserve fund or
// of both.
namespace lumiro::listings {

struct CondominiumsAccountRequest {
    QString condominio;          // the condominium box's text; blank: the manager's or every active one
    QString gestor;              // a manager's user name; blank: any
    std::optional<QDate> ate;    // the last day counted; none: today
    bool correntes = true;       // "Gestão corrente"
    bool fundoReserva = false;   // "Fundo de reserva"
};

// The boxes a refusal focuses.
enum class CondominiumsAccountField { None = 0, Condominio, Gestor, Valores };

// One condominium's four balances.
struct CondominiumBalances {
    Money economico;    // issued - expenses + revenues + opening balance
    Money caixa;        // received + credit available - expenses paid + revenues received + opening balance
    Money aReceber;     // issued - received - credit available + revenues - revenues received
    Money aPagar;       // expenses - expenses paid
};

// The listing: one Tabela1 row per condominium (Campo1 its code, Campo2 its
// name, Campo3 to Campo6 the four balances), read by grouped queries for
// every condominium at once. Refuses neither scope ticked (11992), a
// condominium that is unknown or not active and a manager that is no user
// (11904), and no condominium found (11384).
ListingOutcome listaContaCorrenteCondominios(db::Database& db, const CondominiumsAccountRequest& request,
                                             const ListingContext& context);

// Registers report 32. Command-line options: "condominio", "gestor", "ate"
// (dd-mm-yyyy), "correntes", "fundo" (1 or 0).
void registerCondominiumsAccountReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
