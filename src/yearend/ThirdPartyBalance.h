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

// The third parties' balance of an exercise: per zone and third party, what
// was owed at the start, the debits and credits of the period and what is
// owed at the end, from the zones' shares of the condominium's expenses and
// revenues.
namespace lumiro::yearend {

// A third party's account in a zone: each share rounded to cents before it
// is added.
struct ThirdPartyAccount {
    Money devidoCondominio;     // expenses dated before the start, not paid before it
    Money devidoTerceiro;       // revenues dated before the start, not collected before it
    Money despesas, receitas;   // dated in the period
    Money pagas, cobradas;      // paid, collected in the period
    ThirdPartyAccount& operator+=(const ThirdPartyAccount& o);
};

// Its balances: at the start, debits (paid to it, charged to it), credits
// (its invoices, what it paid) and at the end; positive when the third
// party owes the condominium.
struct ThirdPartyFigures {
    Money inicial, debitos, creditos, final;
    bool zero() const { return inicial == Money() && debitos == Money() && creditos == Money() && final == Money(); }
};
ThirdPartyFigures figuresOf(const ThirdPartyAccount& a);

struct ThirdPartyRow {
    std::int64_t codZona = 0;
    QString zona;
    std::int64_t fornecedor = 0;
    QString nome;
    ThirdPartyAccount conta;
};

struct ThirdPartyBalance {
    ReportPeriod period;
    std::vector<ThirdPartyRow> rows;   // zones by name, third parties by name within each
};

// Every zone of the condominium with every third party that has a document
// of it, zero or not. Refused: no budget (11611), an end box outside the
// budget (10650).
Reading<ThirdPartyBalance> thirdPartyBalance(db::Database& db, const QString& codCondominio, int exercicio,
                                             const std::optional<QDate>& ate);

struct ThirdPartyBalanceRequest {
    QString condominio{};
    int exercicio = 0;
    std::optional<QDate> ate{};
    bool porZonas = false;       // "Agrupar por zonas"
    bool excluirNulos = false;   // "Excluir saldos nulos"
    TitleYear titulo = TitleYear::Exercicio;
};

// The report a request prints: 17 by zones, 19 without, 20 without and
// without the rows that are all zero.
int thirdPartyBalanceReport(const ThirdPartyBalanceRequest& request);

// The listing: refused without a condominium or an exercise (12103), an
// unknown or inactive condominium, and as thirdPartyBalance() refuses.
listings::ListingOutcome thirdPartyBalanceListing(db::Database& db, const ThirdPartyBalanceRequest& request,
                                                  const listings::ListingContext& context);

// Registers reports 17, 19 and 20. Options: "condominio", "exercicio",
// "ate", "titulo"; "excluir" for 17.
void registerThirdPartyBalanceReports(report::ReportRegistry& registry);

} // namespace lumiro::yearend
