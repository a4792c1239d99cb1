#pragma once

#include "yearend/YearEndFrame.h"

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/Reading.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The fractions' balance of an exercise: each fraction's account over the
// report period, brought forward from everything before it, and what it
// was charged, paid and given in credit during it; per fraction or per
// fraction and payer.
namespace lumiro::yearend {

// The nine components of an account over a period, every stored amount
// rounded to cents before it is added. Notices and their payment lines go
// by the notice's payer, credits by the credit's, credit uses by the
// receipt's.
struct FractionAccount {
    Money emitidoAntes, recebidoAntes;            // notices issued before the start, paid before it
    Money emitidoPeriodo, recebidoPeriodo;        // issued in the period, paid in it
    Money creditosAntes, creditosPeriodo;         // credits created before the start, in the period
    Money usadosAntes;                            // older credits used before the start
    Money usadosPeriodo;                          // credits of the period used in it
    Money usadosAntigosPeriodo;                   // older credits used in the period
    FractionAccount& operator+=(const FractionAccount& o);
    bool operator==(const FractionAccount&) const = default;
};

// What an account comes to: brought forward, issued, received (less older
// credits used), credits (less those used in the period) and the closing
// balance; positive when more was paid than charged.
struct FractionFigures {
    Money transitado, emitido, recebido, creditos, saldo;
    bool operator==(const FractionFigures&) const = default;
};
FractionFigures figuresOf(const FractionAccount& a);

struct FractionRow {
    QString codFraccao;      // as stored
    QString nome;
    std::optional<Money> permilagem;   // per-mille, as stored (fixed point)
    std::int64_t codZona = 0;
    QString zona;            // the zone's name
    std::int64_t pagador = 0;  // per payer only
    int papel = 0;           // 1 owner, 2 tenant, 0 another payer (per payer only)
    FractionAccount conta;
};

struct FractionBalance {
    ReportPeriod period;
    std::vector<FractionRow> rows;
};

// The fractions of the condominium's zones (zones by name, fractions by
// code), each with its account: one row per fraction (a fraction without
// documents has a row of zeros) or, `porPagador`, one per fraction and
// payer with documents. Refused: no budget (11609), an end box outside the
// budget (10650).
Reading<FractionBalance> fractionBalance(db::Database& db, const QString& codCondominio, int exercicio,
                                         const std::optional<QDate>& ate, bool porPagador);

struct FractionBalanceRequest {
    QString condominio{};
    int exercicio = 0;
    std::optional<QDate> ate{};
    bool porPagador = false;       // "Separar por condóminos"
    bool porZonas = false;         // "Agrupar por zonas"
    TitleYear titulo = TitleYear::Exercicio;
};

// The report a request prints: 21 by zones, 22 without, 23 per payer.
int fractionBalanceReport(const FractionBalanceRequest& request);

// The listing: refused without a condominium or an exercise (12103), an
// unknown or inactive condominium, and as fractionBalance() refuses.
listings::ListingOutcome fractionBalanceListing(db::Database& db, const FractionBalanceRequest& request,
                                                const listings::ListingContext& context);

// Registers reports 21, 22 and 23. Options: "condominio", "exercicio",
// "ate", "titulo" (exercicio, intervalo, semAno); "porZonas" for 23.
void registerFractionBalanceReports(report::ReportRegistry& registry);

} // namespace lumiro::yearend
