// The exercise-date rule every dated document's writer uses: the
// condominium's current exercise, its budget's period and the refusal of a
// date outside it.
#include "budgets/Exercise.h"
#include "budgets/BudgetFixtures.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
namespace b = lumiro::budgets;

namespace {

// C1's current exercise is 2025. Its 2024 budget keeps the default period, while 2025 runs from
// February to January. C2 has no budget.
class ExerciseTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The current exercise's budget runs from February: its period, not
        // the calendar year, bounds the dates.
        addCondominium(db(), {.exercicio = 2025, .counter = false});
        addBudget(db(), c1, 2024);
        addBudget(db(), c1, 2025, d("01-02-2025"), d("31-01-2026"));
        addCondominium(db(), {.codigo = QStringLiteral("C2"), .nome = QStringLiteral("Sem orçamento"),
                              .counter = false});
    }
    const QString c1 = QStringLiteral("C1");
};
// The engine instantiation sits before the tests, inside the unnamed namespace that ends the file.
LUMIRO_BOTH_ENGINES(ExerciseTest);

TEST_P(ExerciseTest, TheCurrentExercisesBudgetHoldsItsPeriodOnly)
{
    // The code is trimmed. An unknown condominium, or one whose Exercicio is NULL, has no current
    // exercise.
    EXPECT_EQ(b::currentExercise(db(), c1), 2025);
    EXPECT_EQ(b::currentExercise(db(), QStringLiteral(" C1 ")), 2025);
    EXPECT_EQ(b::currentExercise(db(), QStringLiteral("C9")), std::nullopt);
    db().exec(QStringLiteral("UPDATE TCondominio SET Exercicio = NULL WHERE CodCondominio = 'C2'"));
    EXPECT_EQ(b::currentExercise(db(), QStringLiteral("C2")), std::nullopt);

    const b::ExerciseDates current = b::currentExerciseDates(db(), c1);
    ASSERT_TRUE(current.hasBudget());
    // Both ends of the period are inclusive: 01-02-2025 and 31-01-2026 hold, and the day before
    // and the day after do not. A 2024 date lies outside the current exercise.
    const struct {
        const char* date;
        bool holds;
    } cases[] = {{"31-01-2025", false}, {"01-02-2025", true}, {"31-01-2026", true}, {"01-02-2026", false},
                 {"15-06-2024", false}};
    for (const auto& c : cases)
        EXPECT_EQ(current.holds(d(c.date)), c.holds) << c.date;
    // Another exercise's budget by its number; none without a budget.
    EXPECT_TRUE(b::exerciseDates(db(), c1, 2024).holds(d("15-06-2024")));
    EXPECT_FALSE(b::exerciseDates(db(), c1, 2023).hasBudget());
    // No exercise at all means no budget.
    EXPECT_FALSE(b::exerciseDates(db(), c1, std::nullopt).hasBudget());
    EXPECT_FALSE(b::currentExerciseDates(db(), QStringLiteral("C2")).hasBudget());
    // Without a budget no date holds, so the check cannot pass by default.
    EXPECT_FALSE(b::currentExerciseDates(db(), QStringLiteral("C2")).holds(d("15-06-2024")));
}

TEST_P(ExerciseTest, TheRefusalNamesThePeriodInTheUsersLanguage)
{
    const b::ExerciseDates current = b::currentExerciseDates(db(), c1);
    // Each language gives the title, the separator ('\n' unless one is passed), and then "between
    // start and end", with the dates formatted dd-mm-yyyy.
    for (const int lang : {0, 10000}) {
        const QString between = texto(txt::DeveraSerEntre, lang) + QStringLiteral(" 01-02-2025 ") + texto(txt::E, lang)
                                + QStringLiteral(" 31-01-2026");
        EXPECT_EQ(current.outside(txt::OAvisoNaoPodeSerCriado, txt::DeveraSerEntre, lang),
                  texto(txt::OAvisoNaoPodeSerCriado, lang) + QLatin1Char('\n') + between);
        EXPECT_EQ(current.outside(txt::OAvisoNaoPodeSerCriado, txt::DeveraSerEntre, lang, QLatin1Char('\r')),
                  texto(txt::OAvisoNaoPodeSerCriado, lang) + QLatin1Char('\r') + between);
    }
    EXPECT_EQ(texto(txt::E, 0), QStringLiteral("e"));
    // With no budget, outside returns an empty text, so there is no message to show.
    EXPECT_TRUE(b::exerciseDates(db(), c1, 2023).outside(txt::OAvisoNaoPodeSerCriado, txt::DeveraSerEntre, 0).isEmpty());
}

} // namespace
