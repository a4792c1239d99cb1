#pragma once

#include "listings/FractionAccount.h"
#include "listings/Listing.h"
#include "listings/Period.h"

#include "core/report/ReportRegistry.h"

#include <QString>

#include <cstdint>

// The current account of one payer (owner or tenant) across every
// condominium and fraction where the payer is charged: the notices issued
// and the credits ("Conta corrente"), the values still to be paid ("Valores
// por liquidar") or the values paid ("Valores liquidados") in a period,
// grouped by condominium, then fraction.
namespace lumiro::listings {

struct PayerAccountRequest {
    std::int64_t pagador = 0;          // the payer's key, as the payer box keeps it (0: none)
    QString condominio;                // optional: a code, or "code - name"
    AccountListing listagem = AccountListing::ContaCorrente;
    bool detalhada = false;            // "Tipo": "Detalhada" (else "Resumida")
    bool excluirInactivos = true;      // "Excluir condomínios inactivos"
    bool excluirCreditos = false;      // "Excluir créditos" of the payer's page
    Period period;
};

// The boxes a refusal focuses.
enum class PayerAccountField { None = 0, Pagador, Condominio };

// The report that prints a choice: 37 "Conta corrente", 11 or 12 "Valores
// por liquidar" (summed or detailed), 94 "Valores liquidados".
int payerAccountReport(AccountListing listagem, bool detalhada);

// The listing of the request's choice. Refuses no payer (10454), a payer
// that is not there (11904) and a condominium the condominium box refuses
// (11904, 10906). "Conta corrente" and "Valores por liquidar" with no
// document refuse with 11391; "Valores liquidados" prints even when empty.
ListingOutcome listaContaCorrenteCondomino(db::Database& db, const PayerAccountRequest& request,
                                           const ListingContext& context);

// Registers reports 37, 11, 12 and 94 by number. Command-line options:
// "pagador" (the payer's code), "condominio", "listagem" (contaCorrente,
// porLiquidar, liquidados), "tipo" (resumida, detalhada), "excluirInactivos",
// "excluirCreditos" (1 or 0), "de", "ate" (dd-mm-yyyy).
void registerPayerAccountReports(report::ReportRegistry& registry);

} // namespace lumiro::listings
