#pragma once

#include "listings/FractionAccount.h"
#include "listings/Listing.h"
#include "listings/Period.h"

#include "core/report/ReportRegistry.h"

#include <QString>

#include <cstdint>

// The current account of third parties (suppliers and other entities): the
// expenses and extraordinary revenues of a period ("Conta corrente"), those
// still unpaid ("Valores por liquidar") or those paid in the period
// ("Valores liquidados"), grouped by third party, in detail (report 33) or
// one line per third party (report 38).
namespace lumiro::listings {

// "Selecção": both kinds of document, expenses alone or revenues alone.
enum class ThirdPartyDocuments { Todos = 0, Despesas = 1, Receitas = 2 };

struct ThirdPartyAccountRequest {
    std::int64_t fornecedor = 0;      // the third party's key, as its box keeps it (0: every one)
    QString gestor;                   // a manager's user name (blank: any)
    QString condominio;               // a code, or "code - name" (blank: any)
    std::int64_t rubrica = 0;         // the heading's key (0: any)
    ThirdPartyDocuments documentos = ThirdPartyDocuments::Todos;
    bool incluirInactivos = false;    // "Incluir condomínios inactivos"
    AccountListing listagem = AccountListing::ContaCorrente;
    bool detalhada = false;           // "Tipo": "Detalhada" (else "Resumida")
    bool excluirPagPosteriores = false; // "Excluir pagamentos posteriores" (values unpaid at the end)
    bool quebrarPagina = false;       // "Quebrar página por entidade"
    Period period;                    // no start: 01-01-1900; no end: today
};

// The boxes a refusal focuses.
enum class ThirdPartyAccountField { None = 0, Fornecedor, Gestor, Condominio, Rubrica };

// The title of a listing: 10544 "Conta corrente de terceiros", 11954
// "Saldos de Terceiros", 11673 "Pagamentos a terceiros" (expenses paid) or
// 11675 "Pagamentos de terceiros" (any other values paid).
int thirdPartyAccountTitle(AccountListing listagem, ThirdPartyDocuments documentos);

// The listing. Refuses a third party, manager or heading that is not there
// (11904) and a condominium the condominium box refuses (11904, 10906).
// Prints even when no document is found. Each document carries its value
// and the part paid by the end of the period (an expense counts what the
// condominium owes the third party, a revenue what the third party owes,
// negated), and each third party the sum of both and the balance.
ListingOutcome listaContaCorrenteTerceiros(db::Database& db, const ThirdPartyAccountRequest& request,
                                           const ListingContext& context);

// Registers reports 33 (detailed) and 38 (summed). Command-line options:
// "fornecedor" (the third party's code), "gestor", "condominio", "rubrica"
// (the heading's code), "documentos" (todos, despesas, receitas),
// "incluirInactivos", "excluirPagPosteriores", "quebrar" (1 or 0),
// "listagem" (contaCorrente, porLiquidar, liquidados), "tipo" (resumida,
// detalhada), "de", "ate" (dd-mm-yyyy).
void registerThirdPartyAccountReports(report::ReportRegistry& registry);

} // namespace lumiro::listings
