// The year-end reports window driven by keys alone: Enter moves on as Tab
// in every box and never runs a report; the exercise and the end date keep
// the focus while they hold what they refuse; "Limpar" puts the clerk back
// in the condominium.
#include "yearend/ui/YearEndWindow.h"

#include "yearend/BudgetJustification.h"

#include "core/TextIds.h"
#include "core/ui/MaskedBox.h"
#include "support/Fixtures.h"
#include "support/KeyDriving.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lumiro;
using lumiro::test::child;

namespace {

// C001 "Sol" (exercise 2025, budgeted over the calendar year).
class YearEndKeysTest : public test::EngineTest {
protected:
    void seed() override
    {
        yearend::registerJustificationReports(reports());
        test::addCondominium(db(), {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Sol"), .exercicio = 2025});
        test::addBudget(db(), QStringLiteral("C001"),
                        {.periodo = QStringLiteral("2025"), .inicio = QDate(2025, 1, 1), .fim = QDate(2025, 12, 31)});
    }
};

LUMIRO_BOTH_ENGINES(YearEndKeysTest);

} // namespace

TEST_P(YearEndKeysTest, EnterMovesOnAndTheBoxesKeepWhatTheyRefuse)
{
    const struct Case {
        const char* box;
        const char* keys;
        const char* focused;
        std::vector<int> messages;
        const char* exercicio;   // the exercise box afterwards
        const char* ate;         // the end box afterwards
    } cases[] = {
        // A condominium picked by its first letter brings its exercise and
        // budget, and Enter goes on to the exercise.
        {"cmbCondominio", "C\n", "mkbExercicio", {}, "2025", "31-12-2025"},
        {"mkbExercicio", "20\n", "mkbExercicio", {txt::ExercicioInvalido}, "20__", "__-__-____"},
        // A blank exercise may be left; the budget's start is not typed.
        {"mkbExercicio", "\n", "mkbDtFinalOrcamento", {}, "____", "__-__-____"},
        {"cmbCondominio", "C\n2024\n", "mkbDtFinalOrcamento", {}, "2024", "__-__-____"},
        {"mkbDtFinalOrcamento", "31022025\n", "mkbDtFinalOrcamento", {txt::DataInvalida}, "____", "31-02-2025"},
        // Enter through every box runs no report.
        {"cmbCondominio", "C\n\n\n\n\n\n\n\n\n\n", "", {}, "2025", "31-12-2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.keys + "\"");
        auto window = std::make_unique<yearend::ui::YearEndWindow>(session());
        yearend::ui::YearEndWindow& w = *window;
        ASSERT_TRUE(test::activate(&w));
        test::presenter().reset();
        const QStringList seen = test::pressKeys(child<QWidget>(&w, c.box), QString::fromUtf8(c.keys));
        QStringList expected;
        for (int id : c.messages)
            expected << session().text(id);
        EXPECT_EQ(seen, expected);
        if (*c.focused) {
            EXPECT_EQ(test::focusedName(&w), QString::fromLatin1(c.focused));
        }
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(&w, "mkbExercicio")->maskedText(), QString::fromLatin1(c.exercicio));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(&w, "mkbDtFinalOrcamento")->maskedText(), QString::fromLatin1(c.ate));
        EXPECT_TRUE(test::presenter().previews().empty());
        // Closed with nothing to answer: a box left as it closes warns no one.
        window.reset();
        test::settle();
    }
}

TEST_P(YearEndKeysTest, LimparPutsTheFocusInTheCondominium)
{
    yearend::ui::YearEndWindow w(session());
    ASSERT_TRUE(test::activate(&w));
    test::pressKeys(child<QWidget>(&w, "cmbCondominio"), QStringLiteral("C\n\n"));
    ASSERT_EQ(test::focusedName(&w), QStringLiteral("mkbDtFinalOrcamento"));
    test::cmd(&w, "Limpar")->trigger();
    test::settle();
    EXPECT_EQ(test::focusedName(&w), QStringLiteral("cmbCondominio"));
    EXPECT_EQ(child<QComboBox>(&w, "cmbCondominio")->currentIndex(), -1);
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(&w, "mkbExercicio")->maskedText(), QStringLiteral("____"));
}
