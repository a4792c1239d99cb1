// The manual split of a zone's value over its fractions on both engines:
// a heading's shares and a zone's reserve-fund shares chosen, split again,
// typed, checked and stored.
#include "budgets/BudgetHeadings.h"
#include "budgets/FractionSplit.h"
#include "budgets/ReserveFund.h"
#include "budgets/BudgetFixtures.h"

#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;
using Outcome = lumiro::budgets::FractionSplit::Check::Outcome;

namespace {

// Gives U1 all four rights on "Orcamento". Sets up one zone weighing 600 with fractions weighing
// 100, 200 and 300 and a second weight of 1, 2 and 3, plus the 2024 budget and the Limpeza
// heading.
class FractionSplitTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        session().userCode = QStringLiteral("U1");
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        zone = addZone(db(), c1, {QStringLiteral("Bloco A"), eur("600"), 3, eur("6"), eur("0")});
        addBudgetFraction(db(), c1, {QStringLiteral("   1"), zone, eur("100"), eur("1")});
        addBudgetFraction(db(), c1, {QStringLiteral("   2"), zone, eur("200"), eur("2")});
        addBudgetFraction(db(), c1, {QStringLiteral("   3"), zone, eur("300"), eur("3")});
        orc = addBudget(db(), c1, 2024);
        rubrica = addHeading(db(), QStringLiteral("Limpeza"));
    }
    // The heading saved on the zone by `key`, its shares split by the save.
    FractionSplit heading(const char* value, SplitKey key, bool comum = false)
    {
        // Passes the value both as the heading total and as the zone's only cell, so the save
        // splits all of it over the fractions.
        HeadingForm f;
        f.codRubrica = rubrica;
        f.nome = QStringLiteral("Limpeza");
        f.valor = QString::fromLatin1(value);
        f.key = key;
        f.comum = comum;
        f.cells = QStringList{QString::fromLatin1(value)};
        // The save must succeed before the split is read back, or the shares checked below would
        // be stale.
        EXPECT_TRUE(gravarRubrica(session(), orc, c1, f, splitZones(db(), c1), false).isDone());
        return FractionSplit::ofHeading(db(), c1, orc, rubrica, zone, eur(value));
    }
    static QStringList cells(const FractionSplit& s)
    {
        QStringList out;
        // Collects the text shown in each row's cell. An unchosen fraction shows an empty string.
        for (const FractionShareRow& r : s.rows())
            out << r.cell;
        return out;
    }
    QStringList stored(const char* table = "TOrcFraccao")
    {
        QStringList out;
        // Values are ordered by fraction code and read in typed form, such as "66,67".
        for (const db::Row& r : db().query(QStringLiteral("SELECT Valor FROM %1 WHERE CodOrcamento = ? ORDER BY CodFraccao")
                                               .arg(QLatin1String(table)),
                                           {orc}))
            out << r.money(u"Valor").asTyped();
        return out;
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zone = 0;
    std::int64_t orc = 0;
    std::int64_t rubrica = 0;
};

} // namespace

TEST_P(FractionSplitTest, FractionsAreChosenAndTheZoneSplitAgainOverThem)
{
    // Splitting 90 by weight 100/200/300 out of 600 gives 15, 30 and 45.
    FractionSplit s = heading("90", SplitKey::Proporcional);
    // Saved against the zone's 600: 15, 30, 45.
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")}));
    EXPECT_EQ(s.keyLabelText(), txt::Proporcional);
    // Under the proportional key, the weight shown is the fraction's permilagem.
    EXPECT_EQ(s.shownWeight(s.rows()[1]), eur("200"));
    // Dropping fraction 3 empties its cell and splits 90 again over 300: 30 and 60.
    s.toggle(2);
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("30"), QStringLiteral("60"), QString()}));
    EXPECT_EQ(s.check().outcome, Outcome::Agrees);
    ASSERT_TRUE(s.save(session()).isDone());
    // The dropped fraction is stored as 0, not deleted.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("0")}));

    // An emptied fraction comes back only through a value of 0.
    FractionSplit again = FractionSplit::ofHeading(db(), c1, orc, rubrica, zone, eur("90"));
    // Read back, the stored 0 shows as "0", and toggling it rejoins all three at 15, 30 and 45.
    EXPECT_EQ(cells(again), (QStringList{QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("0")}));
    again.toggle(2);
    EXPECT_EQ(cells(again), (QStringList{QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")}));
}

TEST_P(FractionSplitTest, EqualSharesMustAddUpBeforeTheyAreStored)
{
    FractionSplit s = heading("200", SplitKey::Equitativa);
    EXPECT_EQ(s.keyLabelText(), txt::Equitativa);
    // 200 / 3 rounds to 66,67 each, so the shares add to 200,01 and the check reports that sum as
    // Disagrees.
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("66,67"), QStringLiteral("66,67"), QStringLiteral("66,67")}));
    const FractionSplit::Check c = s.check();
    EXPECT_EQ(c.outcome, Outcome::Disagrees);
    EXPECT_EQ(c.sum, eur("200,01"));
    // A share typed over (the keys themselves: tests/app/AmountCellsTest).
    s.setCell(2, QStringLiteral("66,66"));
    EXPECT_EQ(s.check().outcome, Outcome::Agrees);
    ASSERT_TRUE(s.save(session()).isDone());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("66,67"), QStringLiteral("66,67"), QStringLiteral("66,66")}));

    // Equal shares over two chosen fractions.
    s.toggle(0);
    // Two chosen fractions split 200 equally into 100 each.
    EXPECT_EQ(cells(s), (QStringList{QString(), QStringLiteral("100"), QStringLiteral("100")}));
    // A lone comma cannot be read as an amount.
    s.setCell(1, QStringLiteral(","));
    EXPECT_EQ(s.check().outcome, Outcome::Unreadable);
}

TEST_P(FractionSplitTest, ACommonHeadingNeedsEveryFraction)
{
    FractionSplit s = heading("90", SplitKey::Proporcional, true);
    EXPECT_TRUE(s.comum());
    s.toggle(2);
    // On a common heading, every fraction has to keep a share.
    EXPECT_EQ(s.check().outcome, Outcome::CommonIncomplete);
    s = FractionSplit::ofHeading(db(), c1, orc, rubrica, zone, eur("90"));
    // Both fills add up to 90, yet only the second agrees, so the check looks at each share and
    // not only at the total.
    s.setCell(0, QStringLiteral("0,50"));
    s.setCell(2, QStringLiteral("59,50"));
    EXPECT_EQ(s.check().outcome, Outcome::CommonIncomplete);
    s.setCell(0, QStringLiteral("1,50"));
    s.setCell(2, QStringLiteral("58,50"));
    EXPECT_EQ(s.check().outcome, Outcome::Agrees);
}

TEST_P(FractionSplitTest, AZonesReserveFundIsSplitByTheFundsKey)
{
    // Fraction 4 belongs to zone 0, so it never shows among this zone's rows.
    addBudgetFraction(db(), c1, {QStringLiteral("   4"), 0, eur("0")});
    // Saves a reserve fund of 60 under the PermAux1 key, which reads back as "A" and weighs by the
    // second weights 1, 2 and 3: 10, 20, 30.
    ASSERT_TRUE(gravarFR(session(), orc, c1, {QStringLiteral("60"), SplitKey::PermAux1, true, {QStringLiteral("60")}},
                         splitZones(db(), c1))
                    .isDone());
    FractionSplit s = FractionSplit::ofReserveFund(db(), c1, orc, zone, eur("60"));
    EXPECT_EQ(s.key(), QStringLiteral("A"));
    EXPECT_EQ(s.shownWeight(s.rows()[2]), eur("3"));
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    // A whole part of 0 is chosen again, any other value dropped.
    s.setCell(0, QStringLiteral("0,75"));
    // 0,75 has a whole part of 0, so toggling chooses the fraction again and the split goes back
    // to 10, 20, 30.
    s.toggle(0);
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    s.toggle(1);
    // Without fraction 2, 60 over weights 1 and 3 gives 15 and 45.
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("15"), QString(), QStringLiteral("45")}));
    s.toggle(1);
    EXPECT_EQ(cells(s), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    // Typed shares of 10 + 37,5 + 12,5 add up to 60, so the save goes through.
    s.setCell(2, QStringLiteral("12,5"));
    s.setCell(1, QStringLiteral("37,5"));
    ASSERT_TRUE(s.save(session()).isDone());
    EXPECT_EQ(stored("TOrcFraccaoFR"), (QStringList{QStringLiteral("10"), QStringLiteral("37,5"), QStringLiteral("12,5")}));

    // A share whose fraction is gone is not shown; an empty key reads "E".
    db().exec(QStringLiteral("DELETE FROM TFraccao WHERE CodFraccao = '   2'"));
    db().exec(QStringLiteral("UPDATE TOrcZona SET PagamentoFR = NULL"));
    // The deleted fraction's share is left out, and a NULL PagamentoFR reads as key "E".
    const FractionSplit gone = FractionSplit::ofReserveFund(db(), c1, orc, zone, eur("60"));
    EXPECT_EQ(gone.rows().size(), 2u);
    EXPECT_EQ(gone.key(), QStringLiteral("E"));
}

TEST_P(FractionSplitTest, TheSaveIsOneTransaction)
{
    FractionSplit s = heading("90", SplitKey::Proporcional);
    s.toggle(2);
    const QStringList before = stored();
    // At the second share; a share row rewritten meanwhile.
    failOn(db(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("TOrcFraccao"),
           QStringLiteral("NEW.CodFraccao = '   2'"));
    EXPECT_ANY_THROW(s.save(session()));
    stopFailing(db(), QStringLiteral("TOrcFraccao"));
    EXPECT_EQ(stored(), before);

    // When a share row disappears, the save refuses with a "changed" result and writes nothing, so
    // the two remaining rows keep their old values.
    db().exec(QStringLiteral("DELETE FROM TOrcFraccao WHERE CodFraccao = '   3'"));
    EXPECT_EQ(s.save(session()), records::Result::missing(txt::AsReparticoesDasFraccoesForamAlteradas));
    EXPECT_EQ(stored(), before.mid(0, 2));

    // Clearing the second of the four rights makes the save come back refused with the permission
    // text.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 1, 1);
    EXPECT_EQ(s.save(session()).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
}

// Instantiates every FractionSplitTest case once per engine.
LUMIRO_BOTH_ENGINES(FractionSplitTest);
