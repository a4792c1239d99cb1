/*
 * Covers the rules for choosing condominiums. acceptCondominium reads whatever the box holds,
 * takes the code before " - ", looks it up regardless of case and accepts only an active
 * condominium. It returns an outcome, a refusal text number and the list item. markedCodes and
 * condominiumCode take trimmed codes out of grid rows and list items. The criteria helpers propose
 * the next month and judge the year and exercise boxes. The fixture seeds four condominiums, and
 * their Estado decides which of them are active.
 */
#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

class CondominiumChoiceTest : public test::EngineTest {
protected:
    // Four condominiums. The cases below accept the two with Estado "2" and refuse those with "3"
    // and "1" as inactive.
    void seed() override
    {
        for (const auto& [code, name, estado] : {std::tuple{"0001", "Edifício Sol", "2"}, std::tuple{"0002", "Torre Lua", "3"},
                                                 std::tuple{"0003", "Obra", "1"}, std::tuple{"S001", "Solar", "2"}})
            test::addCondominium(db(), QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(estado));
    }
};
LUMIRO_BOTH_ENGINES(CondominiumChoiceTest);

} // namespace

// Whatever form the box holds, an active condominium is accepted and one that
// is not active is refused; the list's "code - name" of an inactive one is no
// way around the state.
TEST_P(CondominiumChoiceTest, OneRuleReadsEveryFormOfTheBox)
{
    using Outcome = CondominiumAcceptance::Outcome;
    // A text of 0 means no refusal, and the item is compared only when the choice is accepted.
    const struct {
        const char* box;
        Outcome outcome;
        const char* item;
        int text;
    } cases[] = {
        {"", Outcome::Blank, "", 0},
        {"   ", Outcome::Blank, "", 0},
        {" 0001 ", Outcome::Accepted, "0001 - Edifício Sol", 0},
        {"0001 - Edifício Sol", Outcome::Accepted, "0001 - Edifício Sol", 0},
        {"0001 - a name the list never had", Outcome::Accepted, "0001 - Edifício Sol", 0},
        {"s001", Outcome::Accepted, "S001 - Solar", 0},
        {"0002", Outcome::Inactive, "", txt::EsteCondominioNaoEstaActivo},
        {"0002 - Torre Lua", Outcome::Inactive, "", txt::EsteCondominioNaoEstaActivo},
        {"0003 - Obra", Outcome::Inactive, "", txt::EsteCondominioNaoEstaActivo},
        {"0009", Outcome::Unknown, "", txt::RegistoInexistente},
        {"0009 - Edifício Sol", Outcome::Unknown, "", txt::RegistoInexistente},
        {"- Edifício Sol", Outcome::Unknown, "", txt::RegistoInexistente},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const CondominiumAcceptance a = acceptCondominium(db(), QString::fromUtf8(c.box));
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.refusalText, c.text);
        // refused() agrees with a non-zero refusal text, so Blank is neither refused nor accepted.
        EXPECT_EQ(a.refused(), c.text != 0);
        if (a.accepted()) {
            // The item is rebuilt from the stored code and name. A box with another name, or with
            // the code in lower case ("s001"), still yields the list's form ("S001 - Solar").
            EXPECT_EQ(a.item(), QString::fromUtf8(c.item));
        }
    }
    // A window that names an unknown condominium its own way.
    EXPECT_EQ(acceptCondominium(db(), QStringLiteral("0009"), txt::CondominioInexistente_10446).refusalText,
              txt::CondominioInexistente_10446);
    // The window's own text replaces only the unknown refusal; an inactive condominium keeps the
    // standard inactive text.
    EXPECT_EQ(acceptCondominium(db(), QStringLiteral("0002"), txt::CondominioInexistente_10446).refusalText,
              txt::EsteCondominioNaoEstaActivo);
}

TEST(CondominiumChoice, MarkedCodesKeepTheGridOrder)
{
    // The first row's blanks are trimmed and the unmarked second row is dropped. The result keeps
    // grid order: C2 comes before C0, not sorted by code.
    const std::vector<BatchCondominium> rows{{QStringLiteral(" C2 "), QStringLiteral("B"), true},
                                             {QStringLiteral("C1"), QStringLiteral("A"), false},
                                             {QStringLiteral("C0"), QStringLiteral("Z"), true}};
    EXPECT_EQ(markedCodes(rows), (QStringList{QStringLiteral("C2"), QStringLiteral("C0")}));
    // Only the part before the first " - " is the code, even when the name itself holds another "
    // - ".
    EXPECT_EQ(condominiumCode(QStringLiteral(" C2 - Edifício - Sul")), QStringLiteral("C2"));
}

TEST(WorkCriteria, MonthProposedYearsAndExercises)
{
    // A December date proposes January of the next year: 20 Dec 2024 gives month 1 of 2025.
    EXPECT_EQ(criteria::proposedMonth(QDate(2024, 12, 20)).mes, 1);
    EXPECT_EQ(criteria::proposedMonth(QDate(2024, 12, 20)).ano, 2025);
    // A January date stays in its year: 31 Jan 2025 gives month 2 of 2025.
    EXPECT_EQ(criteria::proposedMonth(QDate(2025, 1, 31)).mes, 2);
    EXPECT_EQ(criteria::proposedMonth(QDate(2025, 1, 31)).ano, 2025);

    // yearValue reads the digits and skips the underscores of an unfilled mask, so "20__" gives 20
    // and "____" gives 0. By these cases, a month's year is valid from 1901 to 2099, and an
    // exercise box is accepted when empty or from 1980 to 2199.
    const struct {
        const char* box;
        int value;
        bool year;     // a month's year
        bool exercise; // an exercise box as it is left
    } cases[] = {
        {"____", 0, false, true},   {"1900", 1900, false, false}, {"1901", 1901, true, false},
        {"1979", 1979, true, false}, {"1980", 1980, true, true},  {"2099", 2099, true, true},
        {"2100", 2100, false, true}, {"2199", 2199, false, true}, {"2200", 2200, false, false},
        {"20__", 20, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QString box = QString::fromLatin1(c.box);
        EXPECT_EQ(criteria::yearValue(box), c.value);
        EXPECT_EQ(criteria::validYear(criteria::yearValue(box)), c.year);
        EXPECT_EQ(criteria::exerciseAccepted(box), c.exercise);
    }
}
