// Which rounding each rule of money takes when a share falls on an exact
// half cent: the one share (money::share) is called by every split of the
// budgets and of the charge runs, each naming the rounding its rule asks for.
#include "budgets/BudgetRules.h"
#include "processing/InsuranceNotices.h"
#include "processing/OneOffDistribution.h"
#include "processing/PeriodicNotices.h"

#include "core/Money.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using namespace lumiro::processing;

namespace {
namespace FILE_LOCAL {
Money eur(const char* text)
{
    return *Money::parse(QString::fromUtf8(text));
}
} // namespace FILE_LOCAL
} // namespace

TEST(ShareRounding, EachRuleKeepsItsRounding)
{
    struct Case {
        const char* rule;
        std::function<Money()> share;
        const char* expected;
    };
    const Case cases[] = {
        // Budgets: the quotient taken as a currency value, then to the even cent.
        {"budget split, 0,125", [] { return budgets::budgetShare(FILE_LOCAL::eur("1"), FILE_LOCAL::eur("1"), FILE_LOCAL::eur("8")); }, "0,12"},
        {"budget split, 0,014999 held as 0,0150",
         [] { return budgets::budgetShare(FILE_LOCAL::eur("100"), FILE_LOCAL::eur("1,4999"), FILE_LOCAL::eur("10000")); }, "0,02"},
        {"budget copy, 0,125", [] { return budgets::timesCoefficient(FILE_LOCAL::eur("0,25"), FILE_LOCAL::eur("0,5")); }, "0,12"},
        // Periodic notices: exact, to the even cent.
        {"budget notice, 1,50 over 12 months",
         [] {
             periodic::FractionQuotas q;
             q.quotaOrc = FILE_LOCAL::eur("1,50");
             q.percOrcProp = Money::fromUnits(100);
             return periodic::fractionShares(q, 12, 0).at(0).valor;
         },
         "0,12"},
        {"insurance notice, 1,50 over 12 months",
         [] {
             FractionRow f;
             f.pagaSegColect = true;
             f.quotaSeg = FILE_LOCAL::eur("1,50");
             f.percSegProp = Money::fromUnits(100);
             return insuranceShares(f, 12).shares.at(0).valor;
         },
         "0,12"},
        // One-off processing: the grid's shares and the notices issued once
        // to the even cent; each month's notice of a spread, away from zero.
        {"one-off grid, 1 in 8 equal shares", [] { return oneoff::gridShare(FILE_LOCAL::eur("1"), FILE_LOCAL::eur("1"), FILE_LOCAL::eur("8")); }, "0,12"},
        {"one-off notice issued once, 50 % of 0,25",
         [] { return oneoff::noticeAmount(FILE_LOCAL::eur("0,25"), FILE_LOCAL::eur("50"), std::nullopt); }, "0,12"},
        {"one-off notice spread over 2 months, 0,25",
         [] { return oneoff::noticeAmount(FILE_LOCAL::eur("0,25"), FILE_LOCAL::eur("100"), 2); }, "0,13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.share(), FILE_LOCAL::eur(c.expected)) << c.rule;
}
