// What the budget window shows, on both engines: the condominium chosen,
// where asking for an exercise leads, and a budget's zone and headings
// grids with their totals.
#include "budgets/BudgetView.h"
#include "budgets/BudgetFixtures.h"

#include "core/CondominiumChoice.h"
#include "core/WorkCriteria.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;

namespace {

// Each test starts from a database holding only the default condominium, whose code the tests read
// back as C1. The macro at the end runs every test once per database engine.
class BudgetViewTest : public test::EngineTest {
protected:
    void seed() override { addCondominium(db(), {.counter = false}); }
    const QString c1 = QStringLiteral("C1");
};

} // namespace

TEST_P(BudgetViewTest, TheChosenCondominiumIsReadByItsCode)
{
    // Estado "3" is what makes D4 read back as inactive further down, while C1 reads as active.
    addCondominium(db(), {.codigo = QStringLiteral("D4"), .nome = QStringLiteral("Antigo"),
                          .estado = QStringLiteral("3"), .counter = false});
    // condominiumCode keeps the part before " - " and trims it, so " C1 - Edifício Sol" gives
    // "C1". A bare code comes back as it is.
    EXPECT_EQ(condominiumCode(QStringLiteral(" C1 - Edifício Sol")), QStringLiteral("C1"));
    EXPECT_EQ(condominiumCode(QStringLiteral("C1")), QStringLiteral("C1"));
    // readCondominium trims the code as well, so "C1 " still finds C1, with exercise 2024 and
    // budget page 5.
    const auto c = readCondominium(db(), QStringLiteral("C1 "));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->active);
    EXPECT_EQ(c->exercicio, 2024);
    EXPECT_EQ(c->pagOrcamento, 5);
    const auto inactive = readCondominium(db(), QStringLiteral("D4"));
    ASSERT_TRUE(inactive);
    EXPECT_FALSE(inactive->active);
    // A code with no condominium behind it gives an empty result rather than a default record.
    EXPECT_FALSE(readCondominium(db(), QStringLiteral("ZZ")));
}

TEST_P(BudgetViewTest, ANewExerciseMayOnlyBorderTheBudgets)
{
    // With no budgets at all, any exercise may start a new budget.
    EXPECT_EQ(findBudget(db(), c1, 2024).kind, Lookup::Kind::NewBudget);
    const std::int64_t b2020 = addBudget(db(), c1, 2020);
    addBudget(db(), c1, 2021);
    // With 2020 and 2021 stored, 2022 and 2019 sit next to the run and give NewBudget. 2023 would
    // leave 2022 empty and 2018 would leave 2019 empty, so both give Gap, with one text id for the
    // hole above the run and another for the hole below.
    const struct {
        int exercicio;
        Lookup::Kind kind;
        int text;
    } cases[] = {{2023, Lookup::Kind::Gap, txt::AoContinuarEstaOperacaoIriaCriar_12336},
                 {2018, Lookup::Kind::Gap, txt::AoContinuarEstaOperacaoIriaCriar_12337},
                 {2022, Lookup::Kind::NewBudget, 0},
                 {2019, Lookup::Kind::NewBudget, 0},
                 {2020, Lookup::Kind::Budget, 0}};
    for (const auto& c : cases) {
        const Lookup l = findBudget(db(), c1, c.exercicio);
        EXPECT_EQ(l.kind, c.kind) << c.exercicio;
        EXPECT_EQ(l.gapText, c.text) << c.exercicio;
    }
    // An exercise that already has a budget gives that budget's code.
    EXPECT_EQ(findBudget(db(), c1, 2020).codOrcamento, b2020);

    // Both bounds are inclusive: 1980 to 2199 pass, and one year beyond either end fails.
    EXPECT_TRUE(criteria::exerciseInRange(1980));
    EXPECT_TRUE(criteria::exerciseInRange(2199));
    EXPECT_FALSE(criteria::exerciseInRange(1979));
    EXPECT_FALSE(criteria::exerciseInRange(2200));
    // An unfilled year mask reads as 0, which lies outside that range.
    EXPECT_EQ(criteria::yearValue(QStringLiteral("____")), 0);
    EXPECT_EQ(criteria::yearValue(QStringLiteral("2024")), 2024);
}

TEST_P(BudgetViewTest, TheZoneGridShowsTotalsMonthsAndTheReserveFund)
{
    // Zone weights 600 and 400 make totalPermilagem 1000 further down. Garagem is added without a
    // weight and without cells.
    const std::int64_t a = addZone(db(), c1, {.nome = QStringLiteral("Bloco A"),
                                              .permilagem = test::budgets::eur("600")});
    const std::int64_t b = addZone(db(), c1, {.nome = QStringLiteral("Bloco B"),
                                              .permilagem = test::budgets::eur("400")});
    addZone(db(), c1, QStringLiteral("Garagem"));
    const std::int64_t orc = addBudget(db(), c1, 2024);
    const std::int64_t limpeza = addHeading(db(), QStringLiteral("Limpeza"), 2);
    const std::int64_t agua = addHeading(db(), QStringLiteral("Água"), 1);
    const std::int64_t elevador = addHeading(db(), QStringLiteral("Elevador"), 2);
    // Keys P and A go to valProp and key E goes to valEquit. Zone A thus gets 100 + 20,005
    // proportional and 50 equitative.
    addBudgetHeading(db(), orc, a, limpeza, eur("100"), QStringLiteral("P"));
    addBudgetHeading(db(), orc, a, agua, eur("50"), QStringLiteral("E"));
    addBudgetHeading(db(), orc, a, elevador, eur("20,005"), QStringLiteral("A"));
    // Two rows of one heading on one zone add up: 40 + 2,5 gives 42,5 in both valProp and the
    // Limpeza cell.
    addBudgetHeading(db(), orc, b, limpeza, eur("40"), QStringLiteral("P"));
    addBudgetHeading(db(), orc, b, limpeza, eur("2,5"), QStringLiteral("P"));
    // The first mask becomes the zone's budgeted months, with S for a month that is on. The 300
    // with key P is zone A's reserve fund.
    addZoneRow(db(), orc, a, QStringLiteral("SNNNNNSNNNNN"), QStringLiteral("SSSSSSSSSSSS"), eur("300"),
               QStringLiteral("P"));
    // A key left empty shows neither the reserve fund nor the key.
    addZoneRow(db(), orc, b, QStringLiteral("NNNNNNNNNNNS"), QStringLiteral("NNNNNNNNNNNN"), eur("75"), QString());
    // Another budget's rows do not show.
    addBudgetHeading(db(), addBudget(db(), c1, 2023), a, limpeza, eur("999"), QStringLiteral("P"));

    // readBudget gathers the zones, their sums and the headings of this budget only.
    const auto v = readBudget(db(), c1, orc);
    ASSERT_TRUE(v);
    // The start date is the one addBudget stores by default for 2024.
    EXPECT_EQ(v->dtInicio, d("01-01-2024"));
    ASSERT_EQ(v->zones.size(), 3u);
    const ZoneLine& za = v->zones[0];
    EXPECT_EQ(za.nome, QStringLiteral("Bloco A"));
    EXPECT_EQ(za.codZona, a);
    // The 20,005 reaches the view as 20, so the sum shows as 120.
    EXPECT_EQ(centsText(za.valProp), QStringLiteral("120")); // 100 + 20,005 rounded
    EXPECT_EQ(centsText(za.valEquit), QStringLiteral("50"));
    EXPECT_EQ(za.mesesOrc.text(), QStringLiteral("SNNNNNSNNNNN"));
    EXPECT_TRUE(za.reserveShown);
    EXPECT_EQ(centsText(za.valorFR), QStringLiteral("300"));
    EXPECT_EQ(za.pagamentoFR, QStringLiteral("P"));
    const ZoneLine& zb = v->zones[1];
    EXPECT_EQ(centsText(zb.valProp), QStringLiteral("42,5"));
    EXPECT_FALSE(zb.reserveShown);
    EXPECT_EQ(zb.pagamentoFR, QString());
    EXPECT_EQ(zb.mesesOrc.text(), QStringLiteral("NNNNNNNNNNNS"));
    // A zone without a row shows no months.
    EXPECT_EQ(v->zones[2].mesesOrc.text(), QStringLiteral("NNNNNNNNNNNN"));

    // Adding 100 + 20 + 50 + 40 + 2,5 gives 212,5. totalFR counts only zone A's 300, because zone
    // B's 75 has an empty key.
    EXPECT_EQ(v->total(), eur("212,5"));
    EXPECT_EQ(v->totalFR(), eur("300"));
    EXPECT_EQ(v->totalPermilagem(), eur("1000"));

    // Headings by order number, then name; cells summed per zone.
    ASSERT_EQ(v->headings.size(), 3u);
    // Água has order number 1 and comes first. Elevador and Limpeza share order 2 and fall back to
    // name order.
    EXPECT_EQ(v->headings[0].nome, QStringLiteral("Água"));
    EXPECT_EQ(v->headings[1].nome, QStringLiteral("Elevador"));
    EXPECT_EQ(v->headings[2].nome, QStringLiteral("Limpeza"));
    // Each value lines up with a zone in headingZones order. A zone without cells gets nullopt,
    // not zero.
    EXPECT_EQ(v->headings[2].values, (std::vector<std::optional<Money>>{eur("100"), eur("42,5"), std::nullopt}));
    EXPECT_EQ(v->headings[1].values[0], eur("20"));
    // headingZones keeps all three zones, including Garagem, which has no cells.
    ASSERT_EQ(v->headingZones.size(), 3u);
    EXPECT_EQ(v->headingZones[2].nome, QStringLiteral("Garagem"));

    // A heading no longer registered is left out.
    db().exec(QStringLiteral("DELETE FROM TRubrica WHERE CodRubrica = ?"), {agua});
    // Only the heading's row in TRubrica is deleted, yet its budget cells no longer show.
    EXPECT_EQ(readBudget(db(), c1, orc)->headings.size(), 2u);
    // A budget code that does not exist gives an empty result.
    EXPECT_FALSE(readBudget(db(), c1, orc + 1000));
}

// Instantiates every BudgetViewTest case once per engine.
LUMIRO_BOTH_ENGINES(BudgetViewTest);
