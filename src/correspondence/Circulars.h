#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "correspondence/Criteria.h"
#include "correspondence/FractionRows.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace lumiro::db {
class Database;
}

// The circulars (report 29, C_rCirculA): the same letter to the owners or
// the tenants of chosen fractions of a condominium, one circular per
// fraction and addressee the filter lets through.
namespace lumiro::correspondence {

// The filter of a print: the condominium, the fractions and the addressees
// (payer codes of the fractions' owners or tenants); a fraction is printed
// when it is among `fraccoes` and its owner (tenant) among `destinatarios`.
struct CircularOptions {
    QString condominio;
    Addressee entidade = Addressee::Proprietario;
    QStringList fraccoes;                    // codes as stored, in print order
    std::vector<std::int64_t> destinatarios;
};
inline constexpr report::ReportNumber<CircularOptions> kCircularReport{29};

// The marked rows of the circulars' grid, in grid order.
struct CircularRequest {
    QString condominio;
    Addressee entidade = Addressee::Proprietario;
    bool agrupar = true;
    std::vector<FractionRow> marcadas;
};

// The checks before anything is printed: a condominium (10441), then a
// marked fraction (11998); 0 when it passes.
int circularRefusal(const CircularRequest& request);

// The prints of a request. Grouped: one print whose fractions are the first
// marked fraction of each addressee (told apart by payer code), none when
// no marked fraction has an addressee of that kind. Not grouped: one print
// per marked fraction that has one, in grid order.
std::vector<CircularOptions> circularPrints(const CircularRequest& request);

// Values: the condominium's document header and "circulares", one item per
// fraction let through, in the order of `fraccoes` (destinatario, morada,
// saudacao, fraccao, nomeFraccao, nomeCondominio, "primeira" on the first).
report::Values circularValues(db::Database& db, const CircularOptions& options, int languageOffset);

// Registers report 29; its command-line options are "condominio",
// "inquilinos", "fraccoes" and "destinatarios" (lists separated by ",").
void registerCircularReport(report::ReportRegistry& registry);

} // namespace lumiro::correspondence
