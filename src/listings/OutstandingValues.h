#pragma once

#include "listings/Listing.h"
#include "listings/Period.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QString>

// The values outstanding across condominiums: every notice still owing
// (its stored debit not 0, an over-paid one included) and every credit with
// a balance, by payer, each payer's total owed being its debits less its
// credits (report 100).
namespace lumiro::listings {

struct OutstandingRequest {
    QString condominio;               // the condominium box's text ("code - name" or a code); blank: all
    QString gestor;                   // a manager's user name; blank: all
    bool incluirInactivos = false;    // counts only without a condominium
    bool porVencimento = false;       // the period on the notices' due date (else their issue date)
    Period period;                    // on the notices' chosen date; credits always by their own date
    bool excluirCreditos = false;
    bool ordemValor = false;          // "Valor em dívida": the largest total first (else by name)
    Money minimo = Money::fromUnits(-1000000000);   // payers whose total lies in the bounds, both included
    Money maximo = Money::fromUnits(1000000000);
};

// The boxes a refusal focuses.
enum class OutstandingField { None = 0, Condominio, Gestor, Valores };

// The listing. Refuses a condominium or a manager that cannot be found
// (11904) and a lower bound above the upper one (13422); nothing found is
// an empty report.
ListingOutcome listaValoresPorLiquidar(db::Database& db, const OutstandingRequest& request,
                                       const ListingContext& context);

// Registers report 100. Command-line options: "condominio", "gestor",
// "inactivos" (1 or 0), "base" (emissao, vencimento), "de", "ate"
// (dd-mm-yyyy), "excluirCreditos" (1 or 0), "ordem" (nome, valor),
// "minimo", "maximo" (amounts).
void registerOutstandingReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
