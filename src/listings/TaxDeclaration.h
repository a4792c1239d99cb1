#pragma once

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

// The yearly declaration of the revenues of condominiums for the owners'
// income tax: the revenues marked for it and received in the fiscal year,
// each zone share split over the zone's fractions by per-mille, one row per
// fraction share (report 60: one declaration per owner).
namespace lumiro::listings {

struct TaxDeclarationRequest {
    bool lote = false;       // the condominiums marked in the batch grid, else the one of the box
    QString condominio;      // "Individual": the box's text ("code - name" or a code)
    QStringList marcados;    // "Lote": the codes of the marked rows, in grid order
    QString ano;             // the fiscal year's box ("####")
    QString local;           // the place printed before the date; blank: the date alone
    QDate data;              // the date printed on the declaration
};

// The boxes a refusal focuses.
enum class TaxDeclarationField { None = 0, Condominio, Ano };

// The listing. Refuses "Individual" without a condominium (11765) or with
// one that is unknown or not active, "Lote" without a mark (11766) and a
// fiscal year that is not four digits (11752).
ListingOutcome listaDeclaracaoIRS(db::Database& db, const TaxDeclarationRequest& request,
                                  const ListingContext& context);

// One fraction's part of a revenue's zone share.
struct RevenueShare {
    QString morada;              // the condominium's address on one line
    QString fraccao;             // the fraction's code, a blank and its name
    QString condominio;          // the condominium code the run was given
    Money valor;                 // zone share × fraction per-mille ÷ zone per-mille, held to four decimals
    Money permilagem;            // the fraction's per-mille as stored
    std::int64_t proprietario = 0;
};

// The shares of the revenue `codDespesa`, given for condominium `code`: each
// of its zone shares (smallest first) over the fractions of the zone. A zone
// whose per-mille is 0 or empty gives none, nor does a fraction whose share
// is 0; the shares are not normalised (they add up to the zone share only
// when the fractions' per-mille values add up to the zone's).
std::vector<RevenueShare> distribuiReceitaIRS(db::Database& db, std::int64_t codDespesa, const QString& code);

// An address on one line: carriage returns become blanks, line feeds go.
QString addressOnOneLine(const QString& morada);

// "<place>, dd de <month> de yyyy" (the month's name in the user's
// language, in lower case); the date alone when the place is blank.
QString placeAndDate(const QString& local, const QDate& data, int languageOffset);

// Registers report 60. Command-line options: "condominio" (one) or "lote"
// (codes separated by ","), "ano", "local", "data" (dd-mm-yyyy).
void registerTaxDeclarationReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
