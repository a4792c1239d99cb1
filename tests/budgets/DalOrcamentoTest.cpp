// The budget period queries on both engines: exercises compared as text,
// the zero date for "no budget", and the first day not yet billed.
#include "budgets/DalOrcamento.h"
#include "budgets/BudgetFixtures.h"

#include "core/Dates.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::DalOrcamento;

namespace {

class DalOrcamentoTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        addCondominium(db(), {.codigo = QStringLiteral("C2"), .nome = QStringLiteral("Outro"), .counter = false});
    }
    const QString c1 = QStringLiteral("C1");
};

} // namespace

TEST_P(DalOrcamentoTest, ACondominiumWithoutBudgetsHasNoPeriods)
{
    EXPECT_FALSE(DalOrcamento::existeOrcamentos(db(), c1));
    EXPECT_EQ(DalOrcamento::numOrcamentos(db(), c1), 0);
    EXPECT_EQ(DalOrcamento::primeiroPeriodo(db(), c1), QString());
    EXPECT_EQ(DalOrcamento::ultimoPeriodo(db(), c1), QString());
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2024), dates::zeroDate());
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1), dates::zeroDate());
    EXPECT_EQ(dates::format(dates::zeroDate()), QStringLiteral("30-12-1899"));
}

// Should two rows name one exercise, its budget is the one written first:
// every lookup by exercise, and the run's lookup among the condominium's
// budgets, find the same one.
TEST_P(DalOrcamentoTest, AnExercisesBudgetIsItsFirstRow)
{
    const std::int64_t later = addBudget(db(), c1, 2025, d("01-02-2025"), d("31-01-2026"));
    const std::int64_t first = addBudget(db(), c1, 2024);
    db().exec(QStringLiteral("UPDATE TOrcamento SET Periodo = '2025' WHERE CodOrcamento = ?"), {first});
    ASSERT_LT(later, first);
    const auto budget = DalOrcamento::budgetOf(db(), c1, 2025);
    ASSERT_TRUE(budget);
    EXPECT_EQ(budget->codOrcamento, later);
    EXPECT_EQ(DalOrcamento::codOrcamento(db(), c1, 2025), later);
    EXPECT_EQ(DalOrcamento::startOf(db(), c1, 2025), d("01-02-2025"));
    EXPECT_EQ(DalOrcamento::endOf(db(), c1, 2025), d("31-01-2026"));
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2025), d("31-01-2026"));
    // The condominium's budgets by start date; the exercise's is still the first written.
    const std::vector<DalOrcamento::Budget> all = DalOrcamento::budgets(db(), c1);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].codOrcamento, first);
    ASSERT_TRUE(DalOrcamento::budgetOf(all, QStringLiteral("2025")));
    EXPECT_EQ(DalOrcamento::budgetOf(all, QStringLiteral("2025"))->codOrcamento, later);
    EXPECT_EQ(DalOrcamento::budgetOf(all, QStringLiteral("2024")), nullptr);
    EXPECT_FALSE(DalOrcamento::budgetOf(db(), QStringLiteral("C2"), 2025));
}

TEST_P(DalOrcamentoTest, PeriodsAreTheCondominiumsOwn)
{
    addBudget(db(), c1, 2009, d("01-07-2009"), d("30-06-2010"));
    addBudget(db(), c1, 2008);
    addBudget(db(), QStringLiteral("C2"), 2001);
    addBudget(db(), QStringLiteral("C2"), 2030);

    EXPECT_TRUE(DalOrcamento::existeOrcamentos(db(), QStringLiteral(" C1 ")));
    EXPECT_TRUE(DalOrcamento::existeOrcamentos(db(), c1, 2009));
    EXPECT_FALSE(DalOrcamento::existeOrcamentos(db(), c1, 2010));
    EXPECT_EQ(DalOrcamento::numOrcamentos(db(), c1), 2);
    EXPECT_EQ(DalOrcamento::primeiroPeriodo(db(), c1), QStringLiteral("2008"));
    EXPECT_EQ(DalOrcamento::ultimoPeriodo(db(), c1), QStringLiteral("2009"));
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2009), d("30-06-2010"));
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2007), dates::zeroDate());
    EXPECT_EQ(DalOrcamento::startOf(db(), c1, 2009), d("01-07-2009"));
    EXPECT_EQ(DalOrcamento::endOf(db(), c1, 2010), std::nullopt);

    DalOrcamento::updateDataFim(db(), d("30-12-2008"), c1, 2008);
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2008), d("30-12-2008"));
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2009), d("30-06-2010"));
}

TEST_P(DalOrcamentoTest, TheFirstPossibleDateFollowsWhatWasBilled)
{
    addBudget(db(), c1, 2009);
    // Nothing billed: the day after the budget's end.
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1), d("01-01-2010"));

    // A periodic run of March and a notice issued in April: the first of May.
    addRun(db(), c1, 2009, QStringLiteral("O"), 3, 2009);
    addNotice(db(), c1, {.dtEmissao = d("10-04-2009"), .mes = QStringLiteral("4"), .ano = QStringLiteral("2009")});
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1), d("01-05-2009"));
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1, 2009), d("01-05-2009"));

    // Another condominium's documents, a later exercise's run and a notice
    // after the budget's end count for nothing; a one-off run of the
    // exercise counts by its date.
    addNotice(db(), QStringLiteral("C2"), {.dtEmissao = d("10-09-2009"), .mes = QStringLiteral("9"),
                                           .ano = QStringLiteral("2009")});
    addRun(db(), c1, 2010, QStringLiteral("O"), 10, 2009);
    addNotice(db(), c1, {.dtEmissao = d("05-01-2010"), .mes = QStringLiteral("1"), .ano = QStringLiteral("2010")});
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1), d("01-05-2009"));
    addRun(db(), c1, 2009, QStringLiteral("E"), 0, 0, 0, d("20-06-2009"));
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1), d("01-07-2009"));

    // A billed month running past the budget's end gives the day after it.
    addRun(db(), c1, 2009, QStringLiteral("F"), 2, 2010);
    EXPECT_EQ(DalOrcamento::dataMinPossivel(db(), c1), d("01-01-2010"));
}

LUMIRO_BOTH_ENGINES(DalOrcamentoTest);
