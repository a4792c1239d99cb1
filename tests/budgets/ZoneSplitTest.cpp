// The split of a value between zones as the heading and reserve-fund grids
// show it, and the comparison with the value.
#include "budgets/BudgetHeadings.h"
#include "budgets/ReserveFund.h"
#include "budgets/ZoneSplit.h"
#include "budgets/BudgetFixtures.h"

#include "core/TextIds.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using lumiro::test::budgets::eur;

namespace {

SplitZone zone(const char* permilagem, int fraccoes, const char* aux1 = "0")
{
    SplitZone z;
    z.permilagem = eur(permilagem);
    z.nFraccoes = Money::fromUnits(fraccoes);
    z.permAux1 = eur(aux1);
    return z;
}

QStringList cells(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

TEST(ZoneSplitTest, TheChosenZonesGetTheirRoundedSharesAndNoRemainder)
{
    const std::vector<SplitZone> zones{zone("333", 1), zone("333", 1), zone("334", 1, "0")};
    QStringList c = cells({"X", "X", "X"});
    splitOverZones(zones, c, eur("1000"), SplitKey::Proporcional);
    EXPECT_EQ(c, cells({"333", "333", "334"}));

    // Equal shares by the zones' fraction counts: 33,33 three times.
    c = cells({"X", "X", "X"});
    splitOverZones(zones, c, eur("100"), SplitKey::Equitativa);
    EXPECT_EQ(c, cells({"33,33", "33,33", "33,33"}));

    // Only the chosen zones share; a key whose chosen weights sum to 0 gives "0,00".
    c = cells({"X", "", "5"});
    splitOverZones(zones, c, eur("100"), SplitKey::PermAux1);
    EXPECT_EQ(c, cells({"0,00", "", "0,00"}));
    c = cells({"", "X", "X"});
    splitOverZones(zones, c, eur("100"), SplitKey::Proporcional);
    // 49,9250 and 50,0750 at four decimals: each tie goes to the even cent.
    EXPECT_EQ(c, cells({"", "49,92", "50,08"}));
}

TEST(ZoneSplitTest, TheZonesAreComparedAndTheFirstValueTakesTheDifference)
{
    QStringList c = cells({"", "33,33", "33,33", "33,33"});
    const CellsTotal t = cellsTotal(c);
    EXPECT_EQ(t.sum, eur("99,99"));
    EXPECT_EQ(t.firstNumeric, 1);
    EXPECT_EQ(t.unreadable, -1);
    ASSERT_TRUE(correctFirstCell(c, eur("100")));
    EXPECT_EQ(c, cells({"", "33,34", "33,33", "33,33"}));

    QStringList none = cells({"", ""});
    EXPECT_FALSE(cellsTotal(none).anyNumeric());
    EXPECT_FALSE(correctFirstCell(none, eur("10")));
    // A cell that is no amount is found, not read as 0.
    EXPECT_EQ(cellsTotal(cells({"10", "X", ","})).unreadable, 1);
}

TEST(ZoneSplitTest, TheAnnualValueAndTheReserveTotalAreRead)
{
    const struct {
        const char* text;
        bool annual;
        bool reserve;
    } cases[] = {
        {"1,2,3", false, false}, {"1-2", false, false}, {"1a", false, false}, {"-5", true, false},
        {"0", true, true},       {"", true, true},      {"12.5", true, true}, {"-", false, false},
        {",", false, false},     {"1000,25", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAnnualValue(QString::fromLatin1(c.text)).ok(), c.annual) << c.text;
        EXPECT_EQ(readReserveTotal(QString::fromLatin1(c.text)).ok(), c.reserve) << c.text;
        if (!c.annual) {
            EXPECT_EQ(readAnnualValue(QString::fromLatin1(c.text)).refusal(), txt::ValorInvalido) << c.text;
        }
    }
    EXPECT_EQ(readAnnualValue(QStringLiteral("-5")).value(), -eur("5"));
    EXPECT_EQ(readReserveTotal(QStringLiteral("12.5")).value(), eur("12,5"));
}

TEST(ZoneSplitTest, AZoneValueIsSplitOverItsFractionsAgainstTheZonesOwnWeight)
{
    SplitZone z = zone("1000", 3, "0");
    const std::vector<SplitFraction> fractions{{QStringLiteral("1"), {}, eur("300"), eur("1"), {}},
                                               {QStringLiteral("2"), {}, eur("300"), eur("2"), {}}};
    // Against the zone's own 1000, not the fractions' 600.
    EXPECT_EQ(zoneFractionShares(z, fractions, eur("100"), SplitKey::Proporcional),
              (std::vector<Money>{eur("30"), eur("30")}));
    // Equal shares count the fractions there are, not the zone's stored count.
    EXPECT_EQ(zoneFractionShares(z, fractions, eur("100"), SplitKey::Equitativa),
              (std::vector<Money>{eur("50"), eur("50")}));
    // A zone without the key's weight gives every fraction 0.
    EXPECT_EQ(zoneFractionShares(z, fractions, eur("100"), SplitKey::PermAux1),
              (std::vector<Money>{Money(), Money()}));
    z.permAux1 = eur("3");
    EXPECT_EQ(zoneFractionShares(z, fractions, eur("100"), SplitKey::PermAux1),
              (std::vector<Money>{eur("33,33"), eur("66,67")}));
}
