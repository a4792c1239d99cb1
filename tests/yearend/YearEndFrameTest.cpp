/*
 * Checks the year-end frame's helper functions: amount formatting, report titles, which refusal a
 * print request gets, and the report period read from a condominium's budget. The first three
 * tests need no database and run tables of cases through pure functions. ReportPeriodTest gives
 * condominium C001 two budgets, one with dates and one with null dates, and runs on both engines
 * so that reportPeriod and budgetDates read them from each.
 */
#include "yearend/YearEndFrame.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::yearend;

namespace {

// Amounts are shown with a decimal comma, a space every three digits and two decimals, rounded:
// "1000,004" gives "1 000,00" and "0,005" gives "0,01". Quotes around a negative amount stay in
// place, and an empty text shows "0,00".
TEST(YearEndFrame, AmountsOfFormulaFieldsGroupEveryThreeDigits)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"2500", "2 500,00"},          {"999,99", "999,99"},          {"1000,004", "1 000,00"},
        {"'-0,5'", "'-0,50'"},         {"12345678,9", "12 345 678,90"}, {"", "0,00"},
        {"1000", "1 000,00"},          {"'-1500,5'", "'-1 500,50'"},  {"0,005", "0,01"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> shown = formatarValor(QString::fromUtf8(c.text));
        ASSERT_TRUE(shown.has_value()) << c.text;
        EXPECT_EQ(*shown, QString::fromUtf8(c.shown)) << c.text;
    }
    // Text that is not a number gives no value rather than a shown amount.
    EXPECT_FALSE(formatarValor(QStringLiteral("abc")).has_value());
}

// Exercício shows the given year (2025) even when the period spans two years. Intervalo shows
// "2024/2025" when start and end fall in different years, and a single year when they share one.
// SemAno uses the title text without a year.
TEST(YearEndFrame, TheTitleShowsTheExerciseThePeriodsYearsOrNoYear)
{
    const QString t1 = texto(txt::BalancoDeTerceirosDoExercicioDe);
    const QString t2 = texto(txt::BalancoDeTerceirosDoExercicio);
    const struct {
        TitleYear option;
        QDate start;
        QDate end;
        const char* title;
    } cases[] = {
        {TitleYear::Exercicio, {2024, 9, 1}, {2025, 8, 31}, "Balanço de terceiros do exercício de 2025"},
        {TitleYear::Intervalo, {2024, 9, 1}, {2025, 8, 31}, "Balanço de terceiros do exercício de 2024/2025"},
        {TitleYear::Intervalo, {2025, 1, 1}, {2025, 6, 30}, "Balanço de terceiros do exercício de 2025"},
        {TitleYear::SemAno, {2025, 1, 1}, {2025, 6, 30}, "Balanço de terceiros do exercício"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportTitle(c.option, t1, t2, 2025, c.start, c.end), QString::fromUtf8(c.title)) << c.title;
    EXPECT_EQ(periodText({2025, 1, 1}, {2025, 12, 31}, 0), QStringLiteral("Período: 01-01-2025 a 31-12-2025"));
}

// Each case has one fault more than the case after it, so the first refusal wins: an empty
// condominium, then an invalid date such as month 13, then empty masked fields. Empty masks are
// refused only when ofExercise is true, and 0 means printing is allowed.
TEST(YearEndFrame, PrintIsRefusedInTheWindowsOrder)
{
    const struct {
        const char* condominio;
        const char* ate;
        const char* exercicio;
        bool ofExercise;
        int refusal;
    } cases[] = {
        {"", "31-12-2025", "2025", true, txt::PorFavorPreenchaOCondominio},
        {"C001 - Sol", "31-13-2025", "2025", true, txt::DataInvalida},
        {"C001 - Sol", "__-__-____", "____", true, txt::TodosOsCamposSaoDePreenchimento},
        {"C001 - Sol", "__-__-____", "____", false, 0},
        {"C001 - Sol", "31-12-2025", "2025", true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printRefusal(QString::fromUtf8(c.condominio), QString::fromLatin1(c.ate), QString::fromLatin1(c.exercicio),
                               c.ofExercise),
                  c.refusal)
            << c.condominio << " " << c.ate << " " << c.exercicio;
}

class ReportPeriodTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Sol"));
        budget("2025", QDate(2024, 9, 1), QDate(2025, 8, 31));
        // Null dates make reportPeriod fall back to the defaults passed by the test.
        budget("2026", QDate(), QDate());
    }
    void budget(const char* periodo, const QDate& start, const QDate& end)
    {
        test::addBudget(db(), QStringLiteral("C001"),
                        {.periodo = QString::fromLatin1(periodo), .inicio = start, .fim = end});
    }
};

LUMIRO_BOTH_ENGINES(ReportPeriodTest);

// When ate is given it becomes the period's end, and it must lie within the budget with both ends
// included. 2024-09-01 gives a one-day period, while 2025-09-01 and 2024-08-31 are refused.
// Exercise 2024 has no budget.
TEST_P(ReportPeriodTest, TheEndLiesInTheBudgetBothDaysIncluded)
{
    const struct {
        int exercicio;
        std::optional<QDate> ate;
        int refusal;
        QDate start;
        QDate end;
    } cases[] = {
        {2025, std::nullopt, 0, {2024, 9, 1}, {2025, 8, 31}},
        {2025, QDate(2024, 9, 1), 0, {2024, 9, 1}, {2024, 9, 1}},
        {2025, QDate(2025, 8, 31), 0, {2024, 9, 1}, {2025, 8, 31}},
        {2025, QDate(2025, 9, 1), txt::DataInvalidaEstaForaDoExercicio, {}, {}},
        {2025, QDate(2024, 8, 31), txt::DataInvalidaEstaForaDoExercicio, {}, {}},
        {2024, std::nullopt, txt::OrcamentoInexistenteNesteExercicio, {}, {}},
        // Null budget dates: the report's defaults.
        {2026, std::nullopt, 0, {2026, 1, 1}, {2026, 12, 31}},
    };
    const ReportPeriod defaults{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    for (const auto& c : cases) {
        const Reading<ReportPeriod> period = reportPeriod(db(), QStringLiteral("C001"), c.exercicio, c.ate, defaults);
        EXPECT_EQ(period.refusal(), c.refusal) << c.exercicio;
        // Start and end are compared only when the reading succeeded, because a refused reading
        // holds no period.
        if (period) {
            EXPECT_EQ(period.value().start, c.start) << c.exercicio;
            EXPECT_EQ(period.value().end, c.end) << c.exercicio;
        }
    }
    // budgetDates gives no value for an exercise without a budget.
    EXPECT_FALSE(budgetDates(db(), QStringLiteral("C001"), 2024).has_value());
    ASSERT_TRUE(budgetDates(db(), QStringLiteral("C001"), 2025).has_value());
    EXPECT_EQ(budgetDates(db(), QStringLiteral("C001"), 2025)->end, QDate(2025, 8, 31));
}

} // namespace
