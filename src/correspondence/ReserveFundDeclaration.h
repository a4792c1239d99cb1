#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "correspondence/Criteria.h"

#include <QString>
#include <QStringList>

namespace lumiro::db {
class Database;
}

// The reserve-fund declaration (C_rDeclFRf): what the payers of chosen
// fractions paid into the condominium's reserve fund in a year, from the
// reserve-fund notices of that year's processings no longer wholly owed.
namespace lumiro::correspondence {

struct DeclarationOptions {
    QString condominio;
    QStringList fraccoes; // codes as stored (or trimmed)
    int ano = 0;
    Payers pagadores = Payers::Todas;
};
inline constexpr report::ReportNumber<DeclarationOptions> kDeclarationReport{1001};

// The tab's criteria: the condominium, the typed year, the payer rule and
// the marked fractions.
struct DeclarationRequest {
    QString condominio;
    QString exercicio;
    Payers pagadores = Payers::Todas;
    QStringList fraccoes;
};

// The checks before anything opens: a condominium (10441), a marked
// fraction (11998), a year of four digits (12175); 0 when it passes.
int declarationRefusal(const DeclarationRequest& request);
// The options of a request that passed.
DeclarationOptions declarationOptions(const DeclarationRequest& request);

// Values: the condominium's document header, "anoEntrega" (the heading
// "Ano de entrega efectuada: " and the year), and "declaracoes", one per
// payer of the notices taken (by name, then code): destinatario, morada,
// "linhas" (fraccao, aviso, descricao, emissao, valor, pago: the value
// less what is still owed), total and "primeira" on the first. A notice
// is taken when it is a reserve-fund notice of the condominium and of a
// chosen fraction, of a processing of the year, partly or wholly paid, and
// its payer passes the payer rule against the fraction's present owner
// and tenant.
report::Values declarationValues(db::Database& db, const DeclarationOptions& options, int languageOffset);

// Registers the declaration; its command-line options are "condominio",
// "fraccoes", "ano" and "pagadores" ("todas", "actuais", "anteriores").
void registerDeclarationReport(report::ReportRegistry& registry);

} // namespace lumiro::correspondence
