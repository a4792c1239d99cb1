// The reserve fund entered per budget on both engines: what the window
// shows, the save of the zones and their fraction shares, the totals.
#include "budgets/BudgetHeadings.h"
#include "budgets/ReserveFund.h"
#include "budgets/BudgetFixtures.h"

#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;

namespace {

// Fixture for the reserve-fund save and show, run per engine: condominium C1 with zones A, B and C
// and four fractions, a 2024 budget whose zone A row already has months, and helpers that read the
// saved zone rows, fraction shares and budget totals back as strings or money for direct
// comparison.
class ReserveFundTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        session().userCode = QStringLiteral("U1");
        // All four rights on Orcamento; the refusal test clears the second one to make gravarFR
        // refuse, then gives it back.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        // A and B weigh 250 per mille and C 500, so 600 splits 150, 150 and 300; the last figure
        // is the zone's weight on the first auxiliary key.
        zoneA = addZone(db(), c1, {QStringLiteral("Bloco A"), eur("250"), 1, eur("10")});
        zoneB = addZone(db(), c1, {QStringLiteral("Bloco B"), eur("250"), 1, eur("10")});
        zoneC = addZone(db(), c1, {QStringLiteral("Bloco C"), eur("500"), 2, eur("20")});
        // Codes are padded to four characters and fractionShares trims them. Zone C's fractions
        // weigh 200 and 300 per mille and 5 and 15 on the auxiliary key, so its 300 splits
        // 300*200/500 = 120 and 300*300/500 = 180, and a hand-typed 40 on PermAux1 splits 10 and
        // 30.
        addBudgetFraction(db(), c1, {QStringLiteral("   1"), zoneA, eur("250"), eur("10")});
        addBudgetFraction(db(), c1, {QStringLiteral("   2"), zoneB, eur("250"), eur("10")});
        addBudgetFraction(db(), c1, {QStringLiteral("   3"), zoneC, eur("200"), eur("5")});
        addBudgetFraction(db(), c1, {QStringLiteral("   4"), zoneC, eur("300"), eur("15")});
        orc = addBudget(db(), c1, 2024);
        // The budget window's months, kept by the save.
        addZoneRow(db(), orc, zoneA, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SNNNNNNNNNNN"));
        // Set before any save so the first test can check that gravarFR leaves ValLancado true.
        db().exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {true, orc});
    }
    // One cell per zone, in the order splitZones returns them; an empty cell leaves that zone
    // without a fund value.
    records::Result save(const char* total, QStringList cells, SplitKey key = SplitKey::Proporcional,
                         bool automatic = true)
    {
        return gravarFR(session(), orc, c1, {QString::fromLatin1(total), key, automatic, std::move(cells)},
                        splitZones(db(), c1));
    }
    // A fraction with no TOrcFraccaoFR row is simply absent from the list, as fraction 2 is once
    // zone B's cell is blank.
    QStringList fractionShares()
    {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodFraccao, Valor FROM TOrcFraccaoFR WHERE CodOrcamento = ? "
                                                          "ORDER BY CodFraccao"),
                                           {orc}))
            out << r.text(u"CodFraccao").trimmed() + QLatin1Char('=') + r.money(u"Valor").asTyped();
        return out;
    }
    // Each zone's ValorFR ("-" for Null), PagamentoFR and ReparticaoFR.
    QStringList zoneRows()
    {
        QStringList out;
        // Ordered by CodZona, so the list follows A, B, C as added. The letters come out "PA"
        // after a proportional automatic save and "AM" after a hand-typed PermAux1 one.
        for (const db::Row& r : db().query(QStringLiteral("SELECT ValorFR, PagamentoFR, ReparticaoFR FROM TOrcZona "
                                                          "WHERE CodOrcamento = ? ORDER BY CodZona"),
                                           {orc}))
            out << (r.isNull(u"ValorFR") ? QStringLiteral("-") : r.money(u"ValorFR").asTyped()) + QLatin1Char(' ')
                       + r.text(u"PagamentoFR") + r.text(u"ReparticaoFR");
        return out;
    }
    // The column name is pasted into the SQL, so callers pass only literal column names.
    Money budgetField(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TOrcamento WHERE CodOrcamento = ?").arg(QLatin1String(column)),
                           {orc})
            .toMoney();
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
    std::int64_t zoneC = 0;
    // Filled by seed with the budget's id; the refusal test uses orc + 1 as an id no budget has.
    std::int64_t orc = 0;
};

} // namespace

// One form saved proportionally and automatically, shown again, then saved by hand on an auxiliary
// key and finally with equal shares, each save replacing the previous one.
TEST_P(ReserveFundTest, TheFundIsSavedByZoneAndFraction)
{
    // 600,00 by per-mille over 250, 250 and 500.
    QStringList cells{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X")};
    // "X" marks a zone as chosen; splitOverZones overwrites the chosen cells with their shares:
    // 600 * 250/1000 = 150, 150 and 600 * 500/1000 = 300.
    splitOverZones(splitZones(db(), c1), cells, eur("600"), SplitKey::Proporcional);
    EXPECT_EQ(cells, (QStringList{QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("300")}));
    ASSERT_TRUE(save("600", cells).isDone());
    EXPECT_EQ(zoneRows(), (QStringList{QStringLiteral("150 PA"), QStringLiteral("150 PA"), QStringLiteral("300 PA")}));
    // Zone C's fractions against its own 500.
    EXPECT_EQ(fractionShares(), (QStringList{QStringLiteral("1=150"), QStringLiteral("2=150"), QStringLiteral("3=120"),
                                             QStringLiteral("4=180")}));
    // A proportional fund lands in ValFRProp only; ValFREquit stays without an amount.
    EXPECT_EQ(budgetField("ValFRProp"), eur("600"));
    EXPECT_EQ(budgetField("ValFREquit"), Money());
    // The months stay; the launched flag too.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MesesFR FROM TOrcZona WHERE CodZona = ?"), {zoneA}).toText(),
              QStringLiteral("SNNNNNNNNNNN"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT ValLancado FROM TOrcamento WHERE CodOrcamento = ?"), {orc}).toBool());

    // What the window shows again.
    const std::optional<ReserveForm> shown = mostrarFR(db(), orc, splitZones(db(), c1));
    // The total comes back as typed text and the cells match those saved.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->total, QStringLiteral("600"));
    EXPECT_EQ(shown->cells, cells);
    EXPECT_TRUE(shown->automatic);
    EXPECT_EQ(shown->key, SplitKey::Proporcional);

    // Typed by hand with the first auxiliary key, one zone left out: a
    // zone of key "A" counts in the proportional total.
    ASSERT_TRUE(save("70", {QStringLiteral("30"), QString(), QStringLiteral("40")}, SplitKey::PermAux1, false).isDone());
    // Zone B's blank cell stores no value, yet its row still takes the new key letters.
    EXPECT_EQ(zoneRows(), (QStringList{QStringLiteral("30 AM"), QStringLiteral("- AM"), QStringLiteral("40 AM")}));
    // Zone A's 30 goes whole to fraction 1, its only fraction; zone C's 40 goes 10 and 30 by
    // weights 5 and 15 out of 20.
    EXPECT_EQ(fractionShares(), (QStringList{QStringLiteral("1=30"), QStringLiteral("3=10"), QStringLiteral("4=30")}));
    EXPECT_EQ(budgetField("ValFRProp"), eur("70"));
    const std::optional<ReserveForm> manual = mostrarFR(db(), orc, splitZones(db(), c1));
    ASSERT_TRUE(manual);
    EXPECT_FALSE(manual->automatic);
    EXPECT_EQ(manual->key, SplitKey::PermAux1);
    EXPECT_EQ(manual->cells, (QStringList{QStringLiteral("30"), QString(), QStringLiteral("40")}));

    // Equal shares count apart.
    ASSERT_TRUE(save("10", {QStringLiteral("10"), QString(), QString()}, SplitKey::Equitativa).isDone());
    // Each save rewrites both totals, so switching to equal shares empties ValFRProp.
    EXPECT_EQ(budgetField("ValFRProp"), Money());
    EXPECT_EQ(budgetField("ValFREquit"), eur("10"));
}

TEST_P(ReserveFundTest, AnEmptyFundClearsEveryZone)
{
    // A new budget's zone row has no key yet: the per-mille key is proposed.
    const std::optional<ReserveForm> fresh = mostrarFR(db(), orc, splitZones(db(), c1));
    // mostrarFR proposes a key and automatic mode even before any save.
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->key, SplitKey::Proporcional);
    EXPECT_TRUE(fresh->automatic);
    EXPECT_TRUE(fresh->total.isEmpty());

    ASSERT_TRUE(save("600", {QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("300")}).isDone());
    // A total of 0 with blank cells undoes the earlier 600 entirely.
    ASSERT_TRUE(save("0", {QString(), QString(), QString()}).isDone());
    // Values become Null but every zone row keeps its key letters.
    EXPECT_EQ(zoneRows(), (QStringList{QStringLiteral("- PA"), QStringLiteral("- PA"), QStringLiteral("- PA")}));
    EXPECT_EQ(fractionShares(), QStringList());
    EXPECT_EQ(budgetField("ValFRProp"), Money());
    EXPECT_EQ(budgetField("ValFREquit"), Money());
    const std::optional<ReserveForm> shown = mostrarFR(db(), orc, splitZones(db(), c1));
    ASSERT_TRUE(shown);
    // A cleared fund shows an empty total, not "0".
    EXPECT_TRUE(shown->total.isEmpty());

    // With no zone rows at all mostrarFR has nothing to show and returns an empty optional.
    db().exec(QStringLiteral("DELETE FROM TOrcZona"));
    EXPECT_FALSE(mostrarFR(db(), orc, splitZones(db(), c1)));
}

TEST_P(ReserveFundTest, AnAuxiliaryKeyZoneCountsAfterAPercentageRebuildToo)
{
    const std::int64_t rubrica = addHeading(db(), QStringLiteral("Limpeza"));
    // A heading of key "A" in zone A worth 100, with fraction 1 holding all of it.
    addBudgetHeading(db(), orc, zoneA, rubrica, eur("100"), QStringLiteral("A"));
    test::RowBuilder(QStringLiteral("TOrcFraccao"))
        .set(QStringLiteral("CodOrcamento"), orc)
        .set(QStringLiteral("CodZona"), zoneA)
        .set(QStringLiteral("CodRubrica"), rubrica)
        .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
        .set(QStringLiteral("Valor"), eur("100"))
        .insert(db());
    ShownBudget b;
    b.codOrcamento = orc;
    b.codCondominio = c1;
    b.frPerc = eur("10");
    // 10 percent of zone A's 100 under key "A" gives 10, which must reach ValFRProp like a
    // proportional amount.
    ASSERT_TRUE(rebuildPercentageReserve(session(), b));
    EXPECT_EQ(budgetField("ValFRProp"), eur("10"));
}

TEST_P(ReserveFundTest, RefusalsAndAFailureMidwayWriteNothing)
{
    ASSERT_TRUE(save("600", {QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("300")}).isDone());
    const QStringList zones = zoneRows();
    const QStringList fractions = fractionShares();
    // Each refusal or failure must leave zone rows, fraction shares and the 600 proportional total
    // as the first save left them.
    const auto unchanged = [&](const char* why) {
        EXPECT_EQ(zoneRows(), zones) << why;
        EXPECT_EQ(fractionShares(), fractions) << why;
        EXPECT_EQ(budgetField("ValFRProp"), eur("600")) << why;
    };
    // "1,2,3" is no amount, so the save is refused with ValorInvalido before anything is written.
    EXPECT_EQ(save("10", {QStringLiteral("1,2,3"), QString(), QString()}).refusal.textId, txt::ValorInvalido);
    unchanged("unreadable");
    // An id with no budget gives the missing result rather than a refusal.
    EXPECT_EQ(gravarFR(session(), orc + 1, c1, {QStringLiteral("0"), SplitKey::Proporcional, true, {}},
                       splitZones(db(), c1)),
              records::Result::missing(txt::OrcamentoInexistente));
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 1, 1);
    EXPECT_EQ(save("0", {QString(), QString(), QString()}).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    unchanged("rights");
    // Rights restored so the failures below come from the triggers, not the permission check.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);

    // At the fraction shares (every zone written by then); at the totals.
    for (const auto& [when, table] : {std::pair{"BEFORE INSERT", "TOrcFraccaoFR"}, std::pair{"BEFORE UPDATE", "TOrcamento"}}) {
        // failOn makes the named table's trigger fail, so gravarFR throws partway through.
        failOn(db(), QString::fromLatin1(when), QString::fromLatin1(table));
        EXPECT_ANY_THROW(save("90", {QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("30")})) << table;
        // Removed before the next pair so only one table fails at a time.
        stopFailing(db(), QString::fromLatin1(table));
        // Zone rows were already written when the fraction insert fails, so unchanged rows prove
        // the whole save was undone.
        unchanged(table);
    }
}

// Instantiates the TEST_P cases above per database backend; GetParam() carries the db::Backend.
LUMIRO_BOTH_ENGINES(ReserveFundTest);
