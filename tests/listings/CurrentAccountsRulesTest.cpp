/*
 * Tests the rules behind the current-accounts listing screen, with no database. The rules covered
 * are how choosing a listagem reshapes the fractions page, how a start/end date pair is refused
 * depending on which box was just left, the accepted range of an exercise year, and how the
 * minimum and maximum amounts are read. A last test checks which listing each page, listagem and
 * exclPagPost combination prints. Each test runs a table of cases through one free function or
 * FractionsPage method and checks the result.
 */
#include "listings/CurrentAccountsRules.h"

#include "core/TextIds.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

TEST(CurrentAccountsRules, TheFractionsPageFollowsListagem)
{
    // The state each listagem must leave on the page, whatever was ticked before.
    struct Case {
        int listagem;
        int agrupar;
        bool agruparEnabled;
        bool tipoEnabled;
        bool creditosVisible;
        bool exclPagPostVisible;
    };
    const Case cases[] = {
        {0, 0, true, true, true, true},    // "Conta corrente"
        {1, 0, true, true, true, true},    // "Valores por liquidar"
        {2, 0, true, true, false, false},  // "Valores liquidados"
        {3, 1, false, false, false, false}, // "Extracto C.C."
    };
    for (const Case& c : cases) {
        // Both exclusion ticks are set first, so each case proves chooseListagem clears them even
        // when its box stays visible.
        FractionsPage page = FractionsPage::cleared();
        page.excluirCreditos = true;
        page.exclPagPost = true;
        page.chooseListagem(c.listagem);
        EXPECT_EQ(page.agrupar, c.agrupar) << c.listagem;
        EXPECT_EQ(page.agruparEnabled, c.agruparEnabled) << c.listagem;
        EXPECT_EQ(page.tipoEnabled, c.tipoEnabled) << c.listagem;
        EXPECT_EQ(page.excluirCreditosVisible, c.creditosVisible) << c.listagem;
        EXPECT_EQ(page.exclPagPostVisible, c.exclPagPostVisible) << c.listagem;
        EXPECT_FALSE(page.excluirCreditos);
        EXPECT_FALSE(page.exclPagPost);
        // "Entidade" ticks "Agrupar por condómino", which shows "Quebrar pág.".
        EXPECT_EQ(page.agruparEntidade, c.agrupar == 1);
        EXPECT_EQ(page.quebrarVisible, c.agrupar == 1);
    }
    // A fresh page checks that leaving listagem 3 undoes its locks: it forces tipo to 1, and going
    // back to 0 re-enables tipo and agrupar and resets agrupar to 0.
    FractionsPage page = FractionsPage::cleared();
    page.chooseListagem(3);
    EXPECT_EQ(page.tipo, 1);   // "Detalhada"
    page.chooseListagem(0);
    EXPECT_TRUE(page.tipoEnabled);
    EXPECT_TRUE(page.agruparEnabled);
    EXPECT_EQ(page.agrupar, 0);
}

TEST(CurrentAccountsRules, DatePairsRefuseAStartAfterTheEndFromEitherBox)
{
    struct Case {
        const char* start;
        const char* end;
        bool fromStart;
        int refusal;
    };
    // The same reversed pair gets a different text depending on the box being left. Equal dates
    // pass, and a blank box skips the order check. Only the box being left is checked for a valid
    // date, as the last two cases show.
    const Case cases[] = {
        {"10-05-2025", "09-05-2025", true, txt::DataInvalidaSuperiorADataDe_10659},
        {"10-05-2025", "09-05-2025", false, txt::DataInvalidaInferiorADataInicial_10657},
        {"10-05-2025", "10-05-2025", true, 0},
        {"10-05-2025", "10-05-2025", false, 0},
        {"10-05-2025", "__-__-____", true, 0},
        {"__-__-____", "09-05-2025", false, 0},
        {"31-02-2025", "__-__-____", true, txt::DataInvalida},
        {"01-01-2025", "1_-05-2025", false, txt::DataInvalida},
        {"1_-05-2025", "01-01-2025", false, 0},   // the other box is checked when it is left
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkDatePair(QString::fromLatin1(c.start), QString::fromLatin1(c.end), c.fromStart), c.refusal)
            << c.start << " " << c.end << " " << c.fromStart;
}

TEST(CurrentAccountsRules, TheExerciseAndTheAmountBounds)
{
    // Only 1980 to 2199 inclusive is accepted, and a partly typed year is refused.
    EXPECT_EQ(readExercise(QStringLiteral("1979")).refusal(), txt::ExercicioInvalido);
    EXPECT_EQ(readExercise(QStringLiteral("2200")).refusal(), txt::ExercicioInvalido);
    EXPECT_EQ(readExercise(QStringLiteral("19_9")).refusal(), txt::ExercicioInvalido);
    EXPECT_EQ(readExercise(QStringLiteral("1980")).value(), 1980);
    EXPECT_EQ(readExercise(QStringLiteral("2199")).value(), 2199);
    // A blank year is neither refused nor given a value.
    EXPECT_FALSE(readExercise(QStringLiteral("____")).value().has_value());

    // leave stores into minimo when its flag is true and into maximo otherwise. It returns false
    // on text it cannot read and keeps the earlier bound, and "900,5" reads with a decimal comma
    // as 90050 cents.
    AmountBounds bounds;
    EXPECT_TRUE(bounds.leave(QStringLiteral("250"), true));
    EXPECT_TRUE(bounds.leave(QStringLiteral("900,5"), false));
    EXPECT_EQ(bounds.minimo, Money::fromUnits(250));
    EXPECT_EQ(bounds.maximo, Money::fromCents(90050));
    EXPECT_FALSE(bounds.leave(QStringLiteral("abc"), true));
    EXPECT_EQ(bounds.minimo, Money::fromUnits(250));
    // Zero is accepted but resets minimo to the unbounded value rather than storing 0.
    EXPECT_TRUE(bounds.leave(QStringLiteral("0"), true));
    EXPECT_EQ(bounds.minimo, AmountBounds::none().minimo);
}

TEST(CurrentAccountsRules, EachPagePrintsItsListing)
{
    using L = CurrentAccountListing;
    struct Case {
        int page;
        int listagem;
        bool exclPagPost;
        L listing;
    };
    // On page 0, exclPagPost overrides the listagem and listagem 3 gives ExtractoCC, while
    // listagem 2 still prints the plain fractions listing. Page 2 depends on the listagem.
    const Case cases[] = {
        {0, 0, false, L::ContaCorrenteFraccoes}, {0, 2, false, L::ContaCorrenteFraccoes},
        {0, 3, false, L::ExtractoCC},            {0, 0, true, L::ContaCorrenteExclPagPost},
        {0, 1, true, L::ValoresExclPagPost},     {1, 0, false, L::ContaCorrenteProcessamentos},
        {2, 1, false, L::ContaCorrenteCondomino}, {2, 2, false, L::RecebimentosCondomino},
        {3, 0, false, L::ContaCorrenteTerceiros}, {4, 0, false, L::ContaCorrenteCondominios},
        {5, 0, false, L::ValoresPorLiquidar},    {6, 0, false, L::AntiguidadeDividas},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listingOfPage(c.page, c.listagem, c.exclPagPost), c.listing) << c.page << " " << c.listagem;
}
