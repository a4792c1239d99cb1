/*
 * Checks the zone and fraction grids of a condominium's structure tab through CondominiumTabs.
 * zones and fractions return rows of text cells sorted on a chosen grid column, and zoneTotals
 * sums a zone grid into counts and formatted money. zoneFilterEntries and zoneOfFilter drive the
 * zone filter that narrows the fractions grid. Rows are seeded straight into TZona and TFraccao
 * with the shared fixtures, so ordering and number formatting are checked on both engines.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumTabs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;

namespace {

class StructureGridsTest : public test::EngineTest {
protected:
    // Picks cell c from each row; QStringList::value returns an empty string for a short row
    // instead of failing.
    static QStringList column(const GridRows& rows, int c)
    {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.value(c);
        return out;
    }
};

} // namespace

TEST_P(StructureGridsTest, ZonesSortOnTheBoldLabelsColumnWithTheirTotals)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    // With no zones the grid is empty, and the totals of an empty grid still format money with two
    // decimals.
    EXPECT_TRUE(CondominiumTabs::zones(db(), QStringLiteral("A1")).empty());
    const auto empty = CondominiumTabs::zoneTotals({});
    EXPECT_EQ(empty.zonas, 0);
    EXPECT_EQ(empty.area, QStringLiteral("0,00")); // as many decimals as the grid
    EXPECT_EQ(empty.saldoCorrente, QStringLiteral("0,00"));

    const auto norte = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Norte"));
    const auto sul = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Sul"));
    // Distinct balances make the two sort columns disagree: column 8 ascending puts Sul (50)
    // before Norte (100), while column 7 puts Norte (5) before Sul (9).
    db().exec(QStringLiteral("UPDATE TZona SET SaldoInicial = ?, SaldoInicialFR = ? WHERE CodZona = ?"),
              {Money::fromUnits(100), Money::fromUnits(5), norte});
    db().exec(QStringLiteral("UPDATE TZona SET SaldoInicial = ?, SaldoInicialFR = ? WHERE CodZona = ?"),
              {Money::fromUnits(50), Money::fromUnits(9), sul});
    // A single fraction of 8550 cents in Sul gives Sul an area of 85,50 and leaves Norte at 0,00.
    test::addFraction(db(), QStringLiteral("A1"),
                      {.codigo = QStringLiteral("   1"), .zona = sul, .area = Money::fromCents(8550)});
    // "G. corrente" sorts on column 8, "F. reserva" on column 7.
    EXPECT_EQ(column(CondominiumTabs::zones(db(), QStringLiteral("A1"), 8), 1), (QStringList{"Sul", "Norte"}));
    EXPECT_EQ(column(CondominiumTabs::zones(db(), QStringLiteral("A1"), 7), 1), (QStringList{"Norte", "Sul"}));
    const GridRows byName = CondominiumTabs::zones(db(), QStringLiteral("A1"), 1);
    EXPECT_EQ(column(byName, 1), (QStringList{"Norte", "Sul"}));
    EXPECT_EQ(column(byName, 3), (QStringList{"0,00", "85,50"})); // a zone without fractions: area 0
    // Totals from the name-sorted grid: 2 zones, area 0,00 + 85,50, current balance 100 + 50 =
    // 150,00, reserve 5 + 9 = 14,00.
    const auto totals = CondominiumTabs::zoneTotals(byName);
    EXPECT_EQ(totals.zonas, 2);
    EXPECT_EQ(totals.area, QStringLiteral("85,50"));
    EXPECT_EQ(totals.saldoCorrente, QStringLiteral("150,00"));
    EXPECT_EQ(totals.saldoFR, QStringLiteral("14,00"));
}

TEST_P(StructureGridsTest, FractionsOfOneZoneOrOfAllSortedByTheBoldLabel)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    const auto norte = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Norte"));
    const auto sul = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Sul"));
    // Leste belongs to condominium B1, so it must be missing from A1's filter entries and must not
    // match as a filter.
    test::addZone(db(), QStringLiteral("B1"), QStringLiteral("Leste"));
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   1"), .zona = sul,
                                                   .permilagem = Money::fromUnits(300)});
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   2"), .zona = norte,
                                                   .permilagem = Money::fromUnits(500)});
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   3"), .zona = sul,
                                                   .permilagem = Money::fromUnits(200)});

    // The all-zones entry comes first, then A1's zone names; a condominium with no zones gets an
    // empty list, not even the all-zones entry.
    EXPECT_EQ(CondominiumTabs::zoneFilterEntries(db(), QStringLiteral("A1")),
              (QStringList{"Todas as Zonas", "Norte", "Sul"}));
    EXPECT_TRUE(CondominiumTabs::zoneFilterEntries(db(), QStringLiteral("Z9")).isEmpty());
    // Empty text, the all-zones entry in any casing or spacing, another condominium's zone and an
    // unknown name all give no zone, so the grid is left unfiltered.
    for (const char* all : {"", "todas as ZONAS ", "Leste", "Nenhuma"})
        EXPECT_FALSE(CondominiumTabs::zoneOfFilter(db(), QStringLiteral("A1"), QString::fromUtf8(all))) << all;
    // The lower-case "sul" still finds the zone Sul, so the match ignores capitals.
    const auto zone = CondominiumTabs::zoneOfFilter(db(), QStringLiteral("A1"), QStringLiteral("sul"));
    ASSERT_TRUE(zone);
    EXPECT_EQ(*zone, sul);

    // Without an order, fractions sort on their space-padded code in column 1, across all zones.
    EXPECT_EQ(column(CondominiumTabs::fractions(db(), QStringLiteral("A1")), 1),
              (QStringList{"   1", "   2", "   3"}));
    EXPECT_EQ(column(CondominiumTabs::fractions(db(), QStringLiteral("A1"), zone), 1), (QStringList{"   1", "   3"}));
    EXPECT_EQ(column(CondominiumTabs::fractions(db(), QStringLiteral("A1"), std::nullopt, 3), 1),
              (QStringList{"   2", "   1", "   3"}));
    // Sorting on column 4 goes by permilage, shown with three decimals: 200, then 300, then 500.
    EXPECT_EQ(column(CondominiumTabs::fractions(db(), QStringLiteral("A1"), std::nullopt, 4), 4),
              (QStringList{"200,000", "300,000", "500,000"}));
}

LUMIRO_BOTH_ENGINES(StructureGridsTest);
