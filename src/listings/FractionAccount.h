#pragma once

#include "listings/Listing.h"
#include "listings/Period.h"

#include "core/CondominiumChoice.h"
#include "core/report/ReportOptions.h"
#include "core/report/ReportRegistry.h"

#include <QDate>

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <variant>

// The current account of a condominium's marked fractions: the notices
// issued and the credits ("Conta corrente"), the values still to be paid
// ("Valores por liquidar") or the values paid ("Valores liquidados") in a
// period, grouped by fraction or by payer.
namespace lumiro::listings {

enum class AccountListing { ContaCorrente = 0, PorLiquidar = 1, Liquidados = 2 };

struct FractionAccountRequest {
    QString condominio;               // as its box holds it: a code, or "code - name"
    QStringList fraccoes;             // the marked fractions' stored codes, in grid order
    AccountListing listagem = AccountListing::ContaCorrente;
    bool detalhada = false;           // "Tipo": "Detalhada" (else "Resumida")
    bool agruparEntidade = false;     // "Agrupar": "Entidade" (else "Fracção")
    bool quebrarPagina = false;       // "Quebrar pág. por condómino"
    bool excluirCreditos = false;
    bool excluirPagPosteriores = false;
    Period period;
};

// The boxes a refusal focuses.
enum class FractionAccountField { None = 0, Condominio, Fraccoes };

// The report that prints a choice: 35 or 36 ("Conta corrente", by fraction or
// by payer), 8, 9 or 10 ("Valores por liquidar": by fraction summed or
// detailed, by payer), 89, 90 or 93 ("Valores liquidados": by fraction
// detailed or summed, by payer).
int fractionAccountReport(AccountListing listagem, bool agruparEntidade, bool detalhada);

// The listing. Refuses a blank condominium (10441), one the condominium box
// refuses (11904, 10906) and no marked fraction (11998); nothing found gives
// 11391.
ListingOutcome listaContaCorrenteFraccoes(db::Database& db, const FractionAccountRequest& request,
                                          const ListingContext& context);

// The command-line options of the current-account listings that choose the
// listing, its type and its period: "listagem" (contaCorrente, porLiquidar,
// liquidados), "tipo" (resumida, detalhada), "de", "ate" (dd-mm-yyyy).
template <typename Request>
report::OptionFields<Request>& accountListingFields(report::OptionFields<Request>& f)
{
    return f
        .choice("listagem", &Request::listagem,
                {{"contaCorrente", AccountListing::ContaCorrente},
                 {"porLiquidar", AccountListing::PorLiquidar},
                 {"liquidados", AccountListing::Liquidados}})
        .choice("tipo", &Request::detalhada, {{"resumida", false}, {"detalhada", true}})
        .field("de", &Request::period, &Period::start)
        .field("ate", &Request::period, &Period::end);
}

// The condominium of a request on the fractions page, or why it is refused:
// a blank condominium (10441), one the condominium box refuses (11904,
// 10906), no marked fraction (11998).
std::variant<Refusal, CondominiumAcceptance> acceptFractionChoice(db::Database& db, const FractionAccountRequest& request);

// The fractions' codes as typed on a command line, as they are stored
// (right-justified to four).
QStringList storedFractionCodes(const QStringList& typed);

// The command-line options of the listings of the fractions page (below).
report::OptionFields<FractionAccountRequest> fractionAccountFields();

// Registers reports `numbers` as built by `listing` from a request of the
// fractions page, whose fractions a command line gives as typed (the
// listing reads them as stored), with the options above.
using FractionListing = ListingOutcome (*)(db::Database&, const FractionAccountRequest&, const ListingContext&);
void registerFractionListing(report::ReportRegistry& registry, std::initializer_list<int> numbers,
                             FractionListing listing);

// Registers its eight reports by number. Command-line options:
// "condominio", "fraccoes" (codes, "1,2"; blanks of stored codes may be
// left out), "listagem" (contaCorrente, porLiquidar, liquidados), "tipo"
// (resumida, detalhada), "agrupar" (fraccao, entidade), "quebrar",
// "excluirCreditos", "excluirPagPosteriores" (1 or 0), "de", "ate" (dd-mm-yyyy).
void registerFractionAccountReports(report::ReportRegistry& registry);

} // namespace lumiro::listings
