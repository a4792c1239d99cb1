#pragma once

#include "core/AmountColumn.h"
#include "core/Money.h"
#include "core/MonthMask.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The small rules every budget window shares: how amounts are written in
// the budget grids and read back, how a value is split by weights, and the
// month masks of a budget's zones.
namespace lumiro::budgets {

// The typed amount cells of the budget grids: the zone grids of the
// heading and reserve-fund windows take a leading minus, the manual split
// over a zone's fractions none. A cell reads to four decimals, halves to
// even: "-" alone, "X" or "1,2,3" are no amount.
inline constexpr AmountColumn kZoneCell{.minus = AmountColumn::Minus::Leading};
inline constexpr AmountColumn kFractionCell{};

// An amount as the budget grids show it: decimal comma, no thousands
// separator, no trailing zeros ("33,3", "100", "1234,5", "-0,5").
QString plainText(Money amount);
// The same of the amount rounded to cents, half to even: a share or a
// total as the grids show it.
QString centsText(Money amount);

// One share of a budget's split: value × weight / divisor taken as a
// currency value (four decimals), then rounded to cents, half to even each
// time (money::share held as currency). A zero divisor gives 0. No
// remainder is carried between shares: they may add up to a few cents more
// or less than the value.
Money budgetShare(Money value, Money weight, Money divisor);
// Every weight's share, the divisor being the sum of the weights.
std::vector<Money> splitByWeights(Money value, const std::vector<Money>& weights);
// A copied amount: value × coefficient, rounded to cents as a share is.
Money timesCoefficient(Money value, Money coefficient);

// Month masks (core/MonthMask.h): a zone's charge months, character 1
// standing for the month of the budget's start date and each next one for
// the following month.

// The mask a periodicity of TCondominio.PagOrcamento or PagFR gives a new
// budget: 1 monthly (every month), 2 quarterly (months 1, 4, 7, 10),
// 3 half-yearly (1, 7), 4 yearly (1); 5, empty (0) or any other value none.
MonthMask periodicityMask(int periodicity);
// Whether a periodicity fixes the months: any stored value but 5. An empty
// periodicity (0) leaves them to the user, as "5" does.
bool periodicityFixesMonths(int periodicity);

// The first day of the calendar month that character `character` (1..12)
// of a mask stands for in a budget starting on `dtInicio`.
QDate maskMonth(const QDate& dtInicio, int character);
// The headers of the twelve month columns of a budget starting on
// `dtInicio`: each month's initial in the user's language, July's preceded
// by a blank so that it stands apart from June's.
QStringList monthInitials(const QDate& dtInicio, int languageOffset);

// The last day a budget starting on `dtInicio` may end on: one year less a
// day later.
QDate longestEnd(const QDate& dtInicio);

} // namespace lumiro::budgets
