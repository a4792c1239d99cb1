#pragma once

#include "yearend/MoneyPosition.h"
#include "yearend/YearEndFrame.h"

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <optional>

// The balance sheet of a condominium at a date (report 16): its money in
// cash and banks, what owners and third parties owe it, and what it owes
// (owners' advances, suppliers) or holds for the reserve fund.
namespace lumiro::yearend {

struct BalanceSheet {
    Money caixa;
    Money bancoGC;           // banks of the current management (types 1 and 2)
    Money bancoFR;           // banks of the reserve fund (type 3)
    Money divCondominos;     // notices issued less what was paid of them
    Money divTerceiros;      // revenues not collected
    Money adiantCondominos;  // credits less what was applied of them
    Money divFornecedores;   // expenses not paid
    Money funReserva;        // reserve fund, paid or not

    Money activo() const { return caixa + bancoGC + bancoFR + divCondominos + divTerceiros; }
    Money passivo() const { return adiantCondominos + divFornecedores + funReserva; }
};

// The figures at `dia`, each stored amount rounded to cents (half away)
// before it is added.
BalanceSheet balanco(db::Database& db, const QString& codCondominio, const QDate& dia);

// The balance rows that close the exercise analysis, at `dia` (the end of
// the analysis' period): cash, current-account banks (type 1), term-deposit
// banks (type 2) and the condominium's savings (type 3), appended in that
// order to `criterios`, each its label in the user's language ("Campo2")
// and its amount ("Campo6"); columns of `criterios` other than those two
// stay empty, and without columns it takes those two.
void preencheBalancoAnalise(db::Database& db, const QString& codCondominio, const QDate& dia, int languageOffset,
                            listings::WorkRows& criterios);

struct BalanceSheetRequest {
    QString condominio;           // its code
    std::optional<QDate> data;    // "Até"
    bool exercicio = true;        // the exercise box holds a year
};

// Report 16: refused without a date (10647), without a condominium or an
// exercise (12103); an unknown condominium is refused as its box would.
listings::ListingOutcome balanceSheetListing(db::Database& db, const BalanceSheetRequest& request,
                                             const listings::ListingContext& context);

// Registers report 16. Options: "condominio", "data" (dd-mm-yyyy).
void registerBalanceSheetReport(report::ReportRegistry& registry);

} // namespace lumiro::yearend
