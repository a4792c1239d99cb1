// The rules every budget window shares: amounts as the grids write and read
// them, the split by weights, and the month masks.
#include "budgets/BudgetRules.h"
#include "budgets/BudgetFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using lumiro::test::budgets::d;
using lumiro::test::budgets::eur;

TEST(BudgetRulesTest, AmountsAreWrittenPlainAndReadBack)
{
    const struct {
        const char* amount;
        const char* plain;
    } cases[] = {{"33,30", "33,3"}, {"100,00", "100"}, {"1234,50", "1234,5"}, {"-0,50", "-0,5"},
                 {"0", "0"},        {"12,3456", "12,3456"}};
    for (const auto& c : cases) {
        EXPECT_EQ(plainText(eur(c.amount)), QString::fromLatin1(c.plain)) << c.amount;
        EXPECT_EQ(kZoneCell.read(QString::fromLatin1(c.plain)), eur(c.amount)) << c.plain;
    }
    // A grid shows a share rounded to cents, half to even.
    EXPECT_EQ(centsText(eur("12,345")), QStringLiteral("12,34"));
    EXPECT_EQ(centsText(eur("12,355")), QStringLiteral("12,36"));
}

TEST(BudgetRulesTest, AValueIsSplitByWeightsWithoutCarryingTheRemainder)
{
    EXPECT_EQ(splitByWeights(eur("200"), {eur("1"), eur("1"), eur("1")}),
              (std::vector<Money>{eur("66,67"), eur("66,67"), eur("66,67")}));
    EXPECT_EQ(splitByWeights(eur("100"), {eur("250"), eur("250"), eur("500")}),
              (std::vector<Money>{eur("25"), eur("25"), eur("50")}));
    // A zero divisor gives 0 to every share.
    EXPECT_EQ(splitByWeights(eur("100"), {Money(), Money()}), (std::vector<Money>{Money(), Money()}));
    EXPECT_EQ(budgetShare(eur("100"), eur("5"), Money()), Money());
    // The quotient is taken to four decimals, then to cents, half to even
    // each time: 0,125 stays 0,125 and goes to 0,12; 0,135 goes to 0,14.
    EXPECT_EQ(budgetShare(eur("1"), eur("1"), eur("8")), eur("0,12"));
    EXPECT_EQ(budgetShare(eur("1,35"), eur("1"), eur("10")), eur("0,14"));
    // 0,0050005 is taken as 0,0050 first, which then goes to the even cent.
    EXPECT_EQ(budgetShare(eur("0,01"), eur("0,5001"), eur("1")), eur("0"));
    // A coefficient is a share of one.
    EXPECT_EQ(timesCoefficient(eur("10,15"), eur("1,1")), eur("11,16"));
    EXPECT_EQ(timesCoefficient(eur("33,33"), eur("1,1")), eur("36,66"));
}

TEST(BudgetRulesTest, PeriodicitiesGiveTheirMonths)
{
    const struct {
        int periodicity;
        const char* mask;
        bool fixed;
    } cases[] = {{1, "SSSSSSSSSSSS", true}, {2, "SNNSNNSNNSNN", true}, {3, "SNNNNNSNNNNN", true},
                 {4, "SNNNNNNNNNNN", true}, {5, "NNNNNNNNNNNN", false}, {0, "NNNNNNNNNNNN", false},
                 {9, "NNNNNNNNNNNN", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(periodicityMask(c.periodicity).text(), QString::fromLatin1(c.mask)) << c.periodicity;
        EXPECT_EQ(periodicityFixesMonths(c.periodicity), c.fixed) << c.periodicity;
        EXPECT_EQ(MonthMask::fromText(QString::fromLatin1(c.mask)).text(), QString::fromLatin1(c.mask));
    }
    // A short or damaged mask marks only its "S" characters.
    EXPECT_EQ(MonthMask::fromText(QStringLiteral("SxS")).text(), QStringLiteral("SNSNNNNNNNNN"));
}

TEST(BudgetRulesTest, AMaskCountsItsMonthsFromTheBudgetsStart)
{
    const QDate start = d("01-07-2008");
    EXPECT_EQ(maskMonth(start, 1), d("01-07-2008"));
    EXPECT_EQ(maskMonth(start, 7), d("01-01-2009"));
    EXPECT_EQ(maskMonth(start, 12), d("01-06-2009"));
    EXPECT_EQ(maskMonth(d("15-11-2023"), 3), d("01-01-2024"));

    EXPECT_EQ(monthInitials(d("01-01-2024"), 0).join(QLatin1Char('|')), QStringLiteral("J|F|M|A|M|J| J|A|S|O|N|D"));
    EXPECT_EQ(monthInitials(d("01-04-2008"), 0).join(QLatin1Char('|')), QStringLiteral("A|M|J| J|A|S|O|N|D|J|F|M"));
    EXPECT_EQ(monthInitials(d("01-01-2024"), 10000).join(QLatin1Char('|')),
              QStringLiteral("E|F|M|A|M|J| J|A|S|O|N|D"));

    EXPECT_EQ(longestEnd(d("01-01-2024")), d("31-12-2024"));
    EXPECT_EQ(longestEnd(d("01-07-2024")), d("30-06-2025"));
}
