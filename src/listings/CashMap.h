#pragma once

#include "listings/Listing.h"
#include "listings/MiscellaneousRules.h"
#include "listings/Period.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The cash map: the money that came in (receipts, credit documents, revenues
// received) and went out (expenses paid) over a period, by payment method,
// with the documents behind it (report 25).
namespace lumiro::listings {

// Which side of the map is shown.
enum class CashMapShow { ReceitasEDespesas = 0, SoReceitas, SoDespesas };
// The order of the detail.
enum class CashMapOrder { Data = 1, Documento = 2, Condominio = 3 };

struct CashMapRequest {
    QString condominio;                       // the condominium box's text; blank: all
    QString gestor;                           // a manager's user name; blank: all
    Period period;                            // receipts and credits by their date, revenues and expenses by the day paid
    PaymentMethods formas;                    // the methods ticked (none: all seven)
    std::optional<std::int64_t> registadoPor; // the code of the user who registered the documents; none: any
    QString registadoPorNome;                 // that user's name, printed
    CashMapShow apresentar = CashMapShow::ReceitasEDespesas;
    CashMapOrder ordem = CashMapOrder::Condominio;
    bool detalhada = true;                    // the detail; "Resumida" prints the summary alone
    bool agrupar = true;                      // the detail split into entries and exits
    bool resumo = true;                       // the summary section
};

// The boxes a refusal focuses.
enum class CashMapField { None = 0, Condominio, Gestor };

// The method a stored payment code belongs to: "O", empty, Null and a
// letter no method has are "Outra"; "B" alone is "CTT".
PaymentMethod paymentMethodOf(const db::Value& code);
// The detail's label of a stored code: "N", "C", "MB", "T", "DD", "CTT",
// any other code as stored (Null: empty).
QString cashMapLabel(const db::Value& code);
// A bank name padded with blanks to eleven characters (a longer one whole),
// then the document's number.
QString bankAndDocument(const QString& banco, const QString& documento);

// The listing: the seven summary rows in Tabela1 (Campo1 the method's
// label, Campo3 its entries, Campo4 its exits) and one detail row per
// document in TCriterios (Campo7 the kind: 1 receipt, 2 credit document,
// 3 revenue, 4 expense; the filler row, kind 1 with Campo8 1, when no entry
// was listed). Refuses a condominium that is unknown or not active and a
// manager that is no user (11904), and a condominium that is not the
// manager's or a manager without condominiums (11384). A total that cannot
// be read stops it.
ListingOutcome listaMapaCaixa(db::Database& db, const CashMapRequest& request, const ListingContext& context);

// Registers report 25. Command-line options: "condominio", "gestor", "de",
// "ate" (dd-mm-yyyy), "formas" (letters of the methods: DCLTSOB),
// "utilizador" (a user's code), "apresentar" (ambos, receitas, despesas),
// "ordem" (data, documento, condominio), "tipo" (detalhada, resumida),
// "agrupar", "resumo" (1 or 0).
void registerCashMapReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
