#pragma once

#include "processing/ProcessingRecords.h"

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// What one month of a budget bills to the fractions of a zone: the month's
// texts, the shares of the budget and reserve-fund quotas and the order of
// the notices. Plain rules; the periodic run applies them.
namespace lumiro::processing::periodic {

// The position (1..12) of calendar month `month` in a budget period that
// starts in the month of `dtInicio`; a period is taken as at most twelve
// months.
int monthIndex(int month, const QDate& dtInicio);

// A zone's month masks (core/MonthMask.h) tell, at the processed month's
// position, whether the part is billed, in how many months (n) and which
// of them this one is (k).

// The description of the month's budget charge: the settings' text (MensOrc)
// with every "?" replaced by the instalment words of the periodicity
// (PagOrcamento: 1 "3ª mensalidade", 2 "3º trimestre", 3 "3º semestre",
// 4 "Valor anual", 5 "3ª prestação"; any other value "Problema na BD.").
QString budgetMonthText(const QString& mensOrc, int pagOrcamento, int rank, int languageOffset);
// The same for the reserve fund (MensFR, PagFR). Periodicity 5 always
// writes the Portuguese "ª prestação"; any value outside 1..5 gives an
// empty text, so the zone's fractions get no reserve-fund notice.
QString reserveFundMonthText(const QString& mensFR, int pagFR, int rank, int languageOffset);

// The issue date of a condominium's budget notices for a month: day
// DiaEmisAviso of the month, the first when it is empty or 0.
QDate issueDate(std::optional<int> diaEmisAviso, int month, int year);
// The due date: the issue date plus DiaVenc days (the issue date itself when
// DiaVenc is empty).
QDate dueDate(const QDate& issue, std::optional<int> diaVenc);

// The quotas of a fraction and the owner's percentages (empty for Null).
struct FractionQuotas {
    std::optional<Money> quotaOrc;
    std::optional<Money> quotaFR;
    std::optional<Money> percOrcProp;
    std::optional<Money> percFrProp;
};

enum class Payer { Owner, Tenant };

// One notice of a fraction: its kind ("O" or "F"), who pays it and its value.
struct Share {
    TipoProcessamento tipo = TipoProcessamento::Orcamento;
    Payer payer = Payer::Owner;
    Money valor;
};

// What a payer's percentage of a yearly quota is taken out of for one of the
// n billed months (100 × n): a month's share is money::share(quota,
// percentage, monthsOfQuota(n), half to even), computed exactly and rounded
// once to the cent.
Money monthsOfQuota(int months);

// A fraction's share of the month, `budgetMonths` and `reserveMonths` being
// the n of their masks (0 when the part is not billed this month: no text).
// Each value is a month's share of its quota: the whole (100) for one payer,
// the payer's percentage for a payer of two.
// The notices come in the fixed order of the run: the reserve fund's first
// (tenant before owner when both pay), then the budget's (owner before
// tenant, except tenant first when both pay the reserve fund too).
// Precondition: budgetUnvalued() is false.
std::vector<Share> fractionShares(const FractionQuotas& quotas, int budgetMonths, int reserveMonths);

// True when the fraction has a budget quota to bill (`budgetMonths` > 0) but
// no owner's percentage: both would pay and neither share can be valued.
bool budgetUnvalued(const FractionQuotas& quotas, int budgetMonths);

} // namespace lumiro::processing::periodic
