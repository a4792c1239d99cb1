/*
 * Implements the shared budget rules: amounts are written with the zone-cell format, shares go
 * through money::share rounded half to even, and month masks come from periodicity codes, each
 * mask character mapped to a calendar month from the start date.
 */
#include "BudgetRules.h"

#include "core/Dates.h"

namespace lumiro::budgets {

QString plainText(Money amount)
{
    // Uses the zone-cell format for every amount, fraction grids included.
    return kZoneCell.shown(amount);
}

QString centsText(Money amount)
{
    return plainText(amount.roundHalfEven(2));
}

Money budgetShare(Money value, Money weight, Money divisor)
{
    return money::share(value, weight, divisor, money::Rounding::HalfEven, money::Held::AsCurrency);
}

std::vector<Money> splitByWeights(Money value, const std::vector<Money>& weights)
{
    Money divisor;
    for (Money w : weights)
        divisor += w;
    std::vector<Money> shares;
    shares.reserve(weights.size());
    for (Money w : weights)
        shares.push_back(budgetShare(value, w, divisor));
    return shares;
}

Money timesCoefficient(Money value, Money coefficient)
{
    // A divisor of 1 makes the share value × coefficient: 100 × 0,3333 gives 33,33.
    return budgetShare(value, coefficient, Money::fromUnits(1));
}

MonthMask periodicityMask(int periodicity)
{
    // The months charged, counted from the budget's first month.
    int step = 0;
    switch (periodicity) {
    case 1: step = 1; break;
    case 2: step = 3; break;
    case 3: step = 6; break;
    // A step of twelve sets only the first month; a step of 3 sets characters 1, 4, 7 and 10.
    case 4: step = MonthMask::kMonths; break;
    default: return MonthMask();
    }
    MonthMask mask;
    for (int i = 0; i < MonthMask::kMonths; i += step)
        mask.set(i, true);
    return mask;
}

bool periodicityFixesMonths(int periodicity)
{
    return periodicity != 0 && periodicity != 5;
}

QDate maskMonth(const QDate& dtInicio, int character)
{
    // Taking day 1 first keeps addMonths from clamping the day: a start on 31-03-2024 gives
    // 01-02-2025 for character 12.
    const QDate first(dtInicio.year(), dtInicio.month(), 1);
    return first.addMonths(character - 1);
}

QStringList monthInitials(const QDate& dtInicio, int languageOffset)
{
    constexpr int kJuly = 7;
    QStringList initials;
    for (int i = 1; i <= MonthMask::kMonths; ++i) {
        const int month = maskMonth(dtInicio, i).month();
        const QString initial = dates::monthName(month, languageOffset).left(1);
        initials << (month == kJuly ? QStringLiteral(" ") + initial : initial);
    }
    return initials;
}

QDate longestEnd(const QDate& dtInicio)
{
    // A start on 01-03-2024 may end on 28-02-2025 at the latest.
    return dtInicio.addYears(1).addDays(-1);
}

} // namespace lumiro::budgets
