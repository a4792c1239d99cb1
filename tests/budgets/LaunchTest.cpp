// The launch of a budget's shares into the fractions' quotas on both
// engines: what the launch shows, what it writes, and that it writes all or
// nothing.
#include "budgets/Launch.h"
#include "budgets/BudgetFixtures.h"

#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;

namespace {

// Seeds condominium C1 with zone A ("Bloco A", 600) and zone B ("Bloco B", 400). Fractions 1 and 2
// are in A, 3 is in B, and 4 has no zone. A 2024 budget holds heading shares in TOrcFraccao and
// reserve-fund shares in TOrcFraccaoFR.
class LaunchTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        session().userCode = QStringLiteral("U1");
        // All four Orcamento rights are granted; the failure test clears the second one to see the
        // launch refused.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        zoneA = addZone(db(), c1, {QStringLiteral("Bloco A"), eur("600"), 2});
        zoneB = addZone(db(), c1, {QStringLiteral("Bloco B"), eur("400"), 1});
        // Fraction 1 keeps the default modes, so both of its quotas are computed from its shares.
        addBudgetFraction(db(), c1, {QStringLiteral("   1"), zoneA, eur("300")});
        // Fraction 2 is manual for both quotas, so its stored QuotaOrc 7,125 is shown rounded to
        // 7,12, and its unset QuotaFR is shown empty.
        addBudgetFraction(db(), c1, {.codigo = QStringLiteral("   2"), .zona = zoneA, .permilagem = eur("300"),
                                     .quotaOrc = eur("7,125"), .actualOrc = QStringLiteral("M"),
                                     .actualFR = QStringLiteral("M")});
        // Fraction 3 shows that an empty budget mode and a Null reserve-fund mode both read as
        // manual.
        addBudgetFraction(db(), c1, {.codigo = QStringLiteral("   3"), .zona = zoneB, .permilagem = eur("400"),
                                     .quotaOrc = eur("12,3456"), .quotaFR = eur("5"), .actualOrc = QStringLiteral(""),
                                     .actualFR = db::Value()});
        // Fraction 4 has no zone and no per-mille, and it shows 0 for the reserve fund even though
        // it has a 3 share under zone B.
        addBudgetFraction(db(), c1, {QStringLiteral("   4"), 0, {}});
        orc = addBudget(db(), c1, 2024);
        const std::int64_t r1 = addHeading(db(), QStringLiteral("Limpeza"));
        const std::int64_t r2 = addHeading(db(), QStringLiteral("Água"));
        // Fraction 1's budget shares over two headings add up to 100 + 20,5 = 120,5, the value the
        // grid shows for it.
        share(QStringLiteral("TOrcFraccao"), zoneA, QStringLiteral("   1"), eur("100"), r1);
        share(QStringLiteral("TOrcFraccao"), zoneA, QStringLiteral("   1"), eur("20,5"), r2);
        // Fraction 2 has shares, but its manual quotas show its stored values instead.
        share(QStringLiteral("TOrcFraccao"), zoneA, QStringLiteral("   2"), eur("100"), r1);
        share(QStringLiteral("TOrcFraccaoFR"), zoneA, QStringLiteral("   1"), eur("9,99"));
        share(QStringLiteral("TOrcFraccaoFR"), zoneA, QStringLiteral("   2"), eur("9,99"));
        // A reserve-fund share of fraction 4 written when it was in zone B.
        share(QStringLiteral("TOrcFraccaoFR"), zoneB, QStringLiteral("   4"), eur("3"));
    }
    // Inserts one share for the fixture's budget. CodRubrica is set only when rubrica is nonzero,
    // because reserve-fund shares carry no heading.
    void share(const QString& table, std::int64_t zona, const QString& fraccao, Money valor, std::int64_t rubrica = 0)
    {
        test::RowBuilder row(table);
        row.set(QStringLiteral("CodOrcamento"), orc)
            .set(QStringLiteral("CodZona"), zona)
            .set(QStringLiteral("CodFraccao"), fraccao)
            .set(QStringLiteral("Valor"), valor);
        if (rubrica)
            row.set(QStringLiteral("CodRubrica"), rubrica);
        row.insert(db());
    }
    // Joins a grid row into pipe-separated fields, writing A or M for the automatic flags, so that
    // a whole grid compares as a list of strings.
    static QString line(const LaunchRow& r)
    {
        return QStringList{r.zona, r.codFraccao.trimmed(), r.permilagem, r.orcamento,
                           r.orcamentoAuto ? QStringLiteral("A") : QStringLiteral("M"), r.fundoReserva,
                           r.fundoReservaAuto ? QStringLiteral("A") : QStringLiteral("M")}
            .join(QLatin1Char('|'));
    }
    // Each fraction's QuotaOrc and QuotaFR ("-" for Null).
    QStringList quotas()
    {
        QStringList out;
        // Ordering by CodFraccao puts the list in fraction order, 1 to 4, so a fraction's line is
        // found by position.
        for (const db::Row& r : db().query(QStringLiteral("SELECT QuotaOrc, QuotaFR FROM TFraccao ORDER BY CodFraccao")))
            out << (r.isNull(u"QuotaOrc") ? QStringLiteral("-") : r.money(u"QuotaOrc").asTyped()) + QLatin1Char(' ')
                       + (r.isNull(u"QuotaFR") ? QStringLiteral("-") : r.money(u"QuotaFR").asTyped());
        return out;
    }
    bool launched()
    {
        // ValLancado is the budget's launched flag.
        return db().scalar(QStringLiteral("SELECT ValLancado FROM TOrcamento WHERE CodOrcamento = ?"), {orc}).toBool();
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
    std::int64_t orc = 0;
};

} // namespace

TEST_P(LaunchTest, TheLaunchShowsAndWritesEachFractionsQuotas)
{
    // The grid is read once, and the same rows are later handed to lancarValores.
    const std::vector<LaunchRow> rows = launchRows(db(), c1, orc);
    QStringList lines;
    for (const LaunchRow& r : rows)
        lines << line(r);
    // The fraction without a zone comes first, and then the fractions follow zone by zone.
    EXPECT_EQ(lines, (QStringList{
                         // Without a zone first; automatic without shares: "0".
                         QStringLiteral("|4|0|0|A|0|A"),
                         QStringLiteral("Bloco A|1|300|120,5|A|9,99|A"),
                         // A manual quota rounded to the even cent; a Null one empty.
                         QStringLiteral("Bloco A|2|300|7,12|M||M"),
                         // An empty mode is manual; 12,3456 is 12,35.
                         QStringLiteral("Bloco B|3|400|12,35|M|5|M"),
                     }));

    // After the launch, fraction 2's empty reserve-fund quota is stored as 0, and fraction 4 gets
    // 0 for both quotas.
    ASSERT_TRUE(lancarValores(session(), c1, orc, rows).isDone());
    EXPECT_EQ(quotas(), (QStringList{QStringLiteral("120,5 9,99"), QStringLiteral("7,12 0"), QStringLiteral("12,35 5"),
                                     QStringLiteral("0 0")}));
    EXPECT_TRUE(launched());
    // Launching twice writes the same.
    ASSERT_TRUE(lancarValores(session(), c1, orc, launchRows(db(), c1, orc)).isDone());
    EXPECT_EQ(quotas(), (QStringList{QStringLiteral("120,5 9,99"), QStringLiteral("7,12 0"), QStringLiteral("12,35 5"),
                                     QStringLiteral("0 0")}));
    EXPECT_TRUE(launched());
}

TEST_P(LaunchTest, ALaunchThatCannotFinishWritesNothing)
{
    // Snapshot taken before any launch, to compare against after each failure.
    const QStringList before = quotas();
    const std::vector<LaunchRow> rows = launchRows(db(), c1, orc);

    // At the third fraction; at the launched flag.
    for (const auto& [table, condition] : {std::pair{"TFraccao", "NEW.CodFraccao = '   3'"},
                                           std::pair{"TOrcamento", ""}}) {
        // Makes updates of the table throw, only where the condition holds when one is given.
        // TFraccao fails at fraction 3, and TOrcamento fails at the flag after every fraction has
        // been written. Unchanged quotas and flag show that all the writes roll back together.
        failOn(db(), QStringLiteral("BEFORE UPDATE"), QString::fromLatin1(table), QString::fromLatin1(condition));
        EXPECT_ANY_THROW(lancarValores(session(), c1, orc, rows)) << table;
        // The failure must be removed before the next iteration, or the next launch would fail on
        // the same table.
        stopFailing(db(), QString::fromLatin1(table));
        EXPECT_EQ(quotas(), before) << table;
        EXPECT_FALSE(launched()) << table;
    }

    // A fraction deleted since the grid was read.
    db().exec(QStringLiteral("DELETE FROM TFraccao WHERE CodFraccao = '   3'"));
    // The rows still list fraction 3, which the launch now cannot find.
    const records::Result gone = lancarValores(session(), c1, orc, rows);
    EXPECT_EQ(gone.refusal.textId, txt::AFraccaoFraccaoJaNaoExiste);
    EXPECT_EQ(gone.refusal.message,
              QStringLiteral("A fracção 3 já não existe. Nenhuma fracção foi actualizada."));
    // Only fraction 3's line disappears from the snapshot; the other fractions keep the quotas
    // they had before.
    EXPECT_EQ(quotas(), before.mid(0, 2) + before.mid(3));
    EXPECT_FALSE(launched());

    // orc + 1 names no budget, so even an empty grid is refused as missing.
    EXPECT_EQ(lancarValores(session(), c1, orc + 1, {}), records::Result::missing(txt::OrcamentoInexistente));
    // With the second Orcamento right cleared, a launch is refused and the flag stays down.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 1, 1);
    EXPECT_EQ(lancarValores(session(), c1, orc, launchRows(db(), c1, orc)).refusal.textId,
              txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_FALSE(launched());
}

LUMIRO_BOTH_ENGINES(LaunchTest);
