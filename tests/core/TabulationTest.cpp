/*
 * Exercises report::Tabulation, which collects rows of named values with money amounts per
 * declared column, groups consecutive rows by key, keeps running balances and writes it all into a
 * Values tree, and report::Values on its own. The tests follow one order: construct with the
 * amount columns, configure marks, balances, levels or kept groups, add rows, then call writeTo;
 * totals and balances are also read from the tabulation afterwards. Amounts come out as text with
 * a comma and two decimals. Page totals are built separately from pageTotals and a page index per
 * row.
 */
#include "core/report/Tabulation.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

namespace {

// Builds a Money from whole cents, so eur(2550) is 25,50.
Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}

// Makes a row whose only value is nome, used to tell rows apart in the output.
Values named(const QString& n)
{
    Values v;
    v.set(QStringLiteral("nome"), n);
    return v;
}

} // namespace

TEST(Tabulation, GroupsAreRunsOfOneKeyWithTheirSubtotals)
{
    Tabulation t({QStringLiteral("debito"), QStringLiteral("credito")});
    Values hA;
    hA.set(QStringLiteral("titulo"), QStringLiteral("Condomínio A"));
    // The header values passed with a group's first row become the group's own fields, such as
    // titulo.
    t.add(named(QStringLiteral("a1")), {eur(10000), eur(0)}, QStringLiteral("A"), hA);
    t.add(named(QStringLiteral("a2")), {eur(2550), eur(1000)}, QStringLiteral("A"));
    // Only the debito amount is given; the missing credito counts as zero, as group B's credit
    // total of 0,00 shows.
    t.add(named(QStringLiteral("b1")), {eur(500)}, QStringLiteral("B"));
    // The same key again after another is a new group: the caller sorts.
    t.add(named(QStringLiteral("a3")), {eur(1), eur(2)}, QStringLiteral("A"));

    Values v;
    t.writeTo(v);
    const auto& groups = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].text(QStringLiteral("titulo")), QStringLiteral("Condomínio A"));
    EXPECT_EQ(groups[0].text(QStringLiteral("contagem")), QStringLiteral("2"));
    // Debit subtotal of the first A group: 100,00 + 25,50 = 125,50; a3 is not counted because it
    // starts a third group.
    EXPECT_EQ(groups[0].text(QStringLiteral("total_debito")), QStringLiteral("125,50"));
    EXPECT_EQ(groups[0].text(QStringLiteral("total_credito")), QStringLiteral("10,00"));
    EXPECT_EQ(groups[1].text(QStringLiteral("total_credito")), QStringLiteral("0,00"));
    EXPECT_EQ(groups[2].findList(QStringLiteral("linhas"))->front().text(QStringLiteral("nome")), QStringLiteral("a3"));

    // Grand totals span every group: debit 100,00 + 25,50 + 5,00 + 0,01 = 130,51, credit 10,00 +
    // 0,02 = 10,02, which total() returns as 1002 cents.
    EXPECT_EQ(v.text(QStringLiteral("total_debito")), QStringLiteral("130,51"));
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));
    EXPECT_TRUE(v.flag(QStringLiteral("temLinhas")));
    const auto& rows = *v.findList(QStringLiteral("linhas"));
    ASSERT_EQ(rows.size(), 4u);
    // Rows are numbered from 1 across the whole table, and each carries an anchor named by
    // rowMarkName of its number.
    EXPECT_EQ(rows[1].text(QStringLiteral("linha")), QStringLiteral("2"));
    EXPECT_EQ(rows[1].text(QStringLiteral("marca")), QStringLiteral("<a name=\"%1\"></a>").arg(rowMarkName(2)));
    EXPECT_EQ(rows[1].text(QStringLiteral("debito")), QStringLiteral("25,50"));
    EXPECT_EQ(t.total(QStringLiteral("credito")), eur(1002));
}

TEST(Tabulation, RowsWithoutMarksKeepTheirAmountsAndBalances)
{
    Tabulation t({QStringLiteral("debito")});
    // With row marks off, linha and marca are dropped from each row while amounts, balances and
    // the count stay.
    t.setRowMarks(false);
    t.addBalance(QStringLiteral("saldo"), QStringLiteral("debito"));
    t.add(named(QStringLiteral("a1")), {eur(100)}, QStringLiteral("A"));
    t.add(named(QStringLiteral("a2")), {eur(250)}, QStringLiteral("A"));
    Values v;
    t.writeTo(v);
    const auto& rows = *v.findList(QStringLiteral("linhas"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[1].has(QStringLiteral("linha")));
    EXPECT_FALSE(rows[1].has(QStringLiteral("marca")));
    EXPECT_EQ(rows[1].text(QStringLiteral("debito")), QStringLiteral("2,50"));
    // A balance with only an added column is a running sum: 1,00, then 1,00 + 2,50 = 3,50.
    EXPECT_EQ(rows[1].text(QStringLiteral("saldo")), QStringLiteral("3,50"));
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("2"));
}

TEST(Tabulation, RunningBalancesOverAllRowsOrPerGroup)
{
    Tabulation t({QStringLiteral("debito"), QStringLiteral("credito")});
    // saldo starts at 10,00 and adds debito minus credito over all rows; saldoGrupo starts at zero
    // and restarts with every group.
    t.addBalance(QStringLiteral("saldo"), QStringLiteral("debito"), QStringLiteral("credito"), eur(1000));
    t.addBalance(QStringLiteral("saldoGrupo"), QStringLiteral("debito"), QStringLiteral("credito"), Money(), true);
    t.add(Values(), {eur(500), eur(0)}, QStringLiteral("X"));
    t.add(Values(), {eur(0), eur(2000)}, QStringLiteral("X"));
    t.add(Values(), {eur(300), eur(0)}, QStringLiteral("Y"));

    Values v;
    t.writeTo(v);
    const auto& rows = *v.findList(QStringLiteral("linhas"));
    // Traced: saldo 10 + 5 = 15, 15 - 20 = -5, -5 + 3 = -2; saldoGrupo 5, then 5 - 20 = -15 in X,
    // then 3 in Y after the restart.
    const char* expected[][2] = {{"15,00", "5,00"}, {"-5,00", "-15,00"}, {"-2,00", "3,00"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text(QStringLiteral("saldo")), QString::fromLatin1(expected[i][0])) << i;
        EXPECT_EQ(rows[i].text(QStringLiteral("saldoGrupo")), QString::fromLatin1(expected[i][1])) << i;
    }
    // balance() returns the value after the last row, -2,00.
    EXPECT_EQ(t.balance(QStringLiteral("saldo")), eur(-200));
}

TEST(Tabulation, PageTotalsCarryEarlierPagesOver)
{
    Tabulation t({QStringLiteral("valor"), QStringLiteral("outro")});
    for (int i = 1; i <= 5; ++i)
        t.add(Values(), {eur(i * 100), eur(1)});
    // Only the listed column gets page totals; outro is left out.
    const PageTotalSource source = t.pageTotals({QStringLiteral("valor")});
    ASSERT_EQ(source.rows.size(), 5u);

    // Rows 1-2 on page 1, 3-4 on page 2, row 5 on page 3; a row that was
    // not found on any page counts nowhere.
    const auto pages = pageTotalValues(source, {0, 0, 1, 1, 2}, 3);
    ASSERT_EQ(pages.size(), 3u);
    // Per page: its own rows (1 + 2 = 3, 3 + 4 = 7, 5), the carry from earlier pages (0, 3, 10)
    // and the running total (3, 10, 15), under valor_pagina, valor_transporte and valor_acumulado.
    const char* expected[][3] = {{"3,00", "0,00", "3,00"}, {"7,00", "3,00", "10,00"}, {"5,00", "10,00", "15,00"}};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(pages[p].text(QStringLiteral("valor_pagina")), QString::fromLatin1(expected[p][0])) << p;
        EXPECT_EQ(pages[p].text(QStringLiteral("valor_transporte")), QString::fromLatin1(expected[p][1])) << p;
        EXPECT_EQ(pages[p].text(QStringLiteral("valor_acumulado")), QString::fromLatin1(expected[p][2])) << p;
    }
    // Row 2 has page -1, so its 2,00 lands on no page and page 2's running total is 1,00 + 3,00 =
    // 4,00.
    const auto missing = pageTotalValues(source, {0, -1, 1}, 2);
    EXPECT_EQ(missing[1].text(QStringLiteral("valor_acumulado")), QStringLiteral("4,00"));
}

TEST(Tabulation, NestedGroupsCarryTheirSubtotalsPageBreaksAndBalancesPerLevel)
{
    // Condominiums C001 (fractions A and B) and C002 (A): two outer groups,
    // three inner ones; the balance starts again at each fraction.
    Tabulation t({QStringLiteral("valor"), QStringLiteral("pago")});
    // Two levels: the outer one asks for a page break, the inner one takes the defaults.
    t.setLevels({{.pageBreak = true}, {}});
    // This balance restarts at each group of level 1, the inner fraction groups, while saldoGeral
    // runs across all rows.
    t.addLevelBalance(QStringLiteral("saldo"), QStringLiteral("valor"), QStringLiteral("pago"), Money(), 1);
    t.addBalance(QStringLiteral("saldoGeral"), QStringLiteral("valor"), QStringLiteral("pago"));
    auto keys = [](const char* condominio, const char* fraccao) {
        Values c;
        c.set(QStringLiteral("condominio"), QString::fromLatin1(condominio));
        Values f;
        f.set(QStringLiteral("fraccao"), QString::fromLatin1(fraccao));
        // The inner key repeats under another outer group: it still starts one.
        return std::vector<Tabulation::GroupKey>{{QString::fromLatin1(condominio), c}, {QString::fromLatin1(fraccao), f}};
    };
    // Each row gives one key per level, outermost first, each with the header values for that
    // level's group.
    t.add(named(QStringLiteral("1")), {eur(10000), eur(4000)}, keys("C001", "A"));
    t.add(named(QStringLiteral("2")), {eur(5000), eur(0)}, keys("C001", "A"));
    t.add(named(QStringLiteral("3")), {eur(2000), eur(2000)}, keys("C001", "B"));
    t.add(named(QStringLiteral("4")), {eur(700), eur(100)}, keys("C002", "A"));

    Values v;
    t.writeTo(v);
    const auto& outer = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(outer.size(), 2u);
    const auto& c001 = *outer[0].findList(QStringLiteral("grupos"));
    const auto& c002 = *outer[1].findList(QStringLiteral("grupos"));
    ASSERT_EQ(c001.size(), 2u);
    ASSERT_EQ(c002.size(), 1u);
    // Outer groups hold only their inner groups; rows are listed at the innermost level and again
    // in the top-level linhas.
    EXPECT_EQ(outer[0].findList(QStringLiteral("linhas")), nullptr);

    struct Expected {
        const Values* group;
        const char* valor;
        const char* pago;
        const char* contagem;
        bool quebra;
    };
    // Outer totals add up their fractions: C001 valor 100 + 50 + 20 = 170, pago 40 + 0 + 20 = 60.
    // Only the second outer group carries quebraPagina, so the break falls before each outer group
    // but the first.
    const Expected expected[] = {
        {&outer[0], "170,00", "60,00", "3", false}, {&outer[1], "7,00", "1,00", "1", true},
        {&c001[0], "150,00", "40,00", "2", false},  {&c001[1], "20,00", "20,00", "1", false},
        {&c002[0], "7,00", "1,00", "1", false},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.group->text(QStringLiteral("total_valor")), QString::fromLatin1(e.valor));
        EXPECT_EQ(e.group->text(QStringLiteral("total_pago")), QString::fromLatin1(e.pago));
        EXPECT_EQ(e.group->text(QStringLiteral("contagem")), QString::fromLatin1(e.contagem));
        EXPECT_EQ(e.group->flag(QStringLiteral("quebraPagina")), e.quebra);
    }
    EXPECT_EQ(outer[1].text(QStringLiteral("condominio")), QStringLiteral("C002"));
    EXPECT_EQ(c002[0].text(QStringLiteral("fraccao")), QStringLiteral("A"));
    EXPECT_EQ(c001[1].findList(QStringLiteral("linhas"))->front().text(QStringLiteral("nome")), QStringLiteral("3"));

    const auto& rows = *v.findList(QStringLiteral("linhas"));
    // saldo: 100 - 40 = 60, then + 50 = 110, fraction B restarts at 20 - 20 = 0, C002 A restarts
    // at 7 - 1 = 6; saldoGeral keeps going: 60, 110, 110, 116.
    const char* saldo[] = {"60,00", "110,00", "0,00", "6,00"};
    const char* geral[] = {"60,00", "110,00", "110,00", "116,00"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text(QStringLiteral("saldo")), QString::fromLatin1(saldo[i])) << i;
        EXPECT_EQ(rows[i].text(QStringLiteral("saldoGeral")), QString::fromLatin1(geral[i])) << i;
    }
    EXPECT_EQ(v.text(QStringLiteral("total_valor")), QStringLiteral("177,00"));
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));

    // A row must give a key for every level, so one key under two levels is refused; setting four
    // levels is refused as well.
    EXPECT_THROW(t.add(Values(), {}, QStringLiteral("C003")), std::invalid_argument);
    Tabulation four;
    EXPECT_THROW(four.setLevels({{}, {}, {}, {}}), std::invalid_argument);
}

TEST(Tabulation, GroupsKeptByTheirTotalInARangeAndOrderedByIt)
{
    // Payers owing 300,00, 1200,00 and 50,00, and one owing 80,00 with a credit of 100,00.
    const std::vector<std::pair<QString, std::vector<std::int64_t>>> payers{
        {QStringLiteral("Ana"), {10000, 20000}},
        {QStringLiteral("Rui"), {120000}},
        {QStringLiteral("Eva"), {5000}},
        {QStringLiteral("Ivo"), {8000, -10000}},
    };
    // Each case keeps the groups whose valor total lies between minimo and maximo and either keeps
    // the add order or puts the largest total first.
    struct Case {
        Money minimo, maximo;
        bool largestFirst;
        QStringList groups;
    };
    // The four groups total 300,00, 1200,00, 50,00 and 80,00 - 100,00 = -20,00 in add order. The
    // third case keeps the 300,00 and 50,00 groups, so both bounds count as inside; the fourth
    // shows that without largestFirst the add order stays rather than an ascending one; the fifth
    // matches -20,00 exactly.
    const std::vector<Case> cases{
        {eur(-1000000), eur(1000000), false, {"Ana", "Rui", "Eva", "Ivo"}},
        {eur(-1000000), eur(1000000), true, {"Rui", "Ana", "Eva", "Ivo"}},
        {eur(5000), eur(30000), true, {"Ana", "Eva"}},
        {eur(5000), eur(30000), false, {"Ana", "Eva"}},
        {eur(-2000), eur(-2000), false, {"Ivo"}},
        {eur(400000), eur(500000), true, {}},
    };
    for (const Case& c : cases) {
        Tabulation t({QStringLiteral("valor")});
        t.addBalance(QStringLiteral("saldo"), QStringLiteral("valor"));
        for (const auto& [name, amounts] : payers)
            for (const std::int64_t a : amounts) {
                Values header;
                header.set(QStringLiteral("pagador"), name);
                t.add(named(name), {eur(a)}, name, header);
            }
        // Applied after all rows and before writeTo; dropped groups leave the rows, numbering,
        // balance and totals alike.
        t.keepGroups(QStringLiteral("valor"), c.minimo, c.maximo, c.largestFirst);
        Values v;
        t.writeTo(v);
        QStringList groups;
        Money sum;
        for (const Values& g : *v.findList(QStringLiteral("grupos"))) {
            groups << g.text(QStringLiteral("pagador"));
            EXPECT_EQ(g.findList(QStringLiteral("linhas"))->front().text(QStringLiteral("nome")), groups.back());
        }
        EXPECT_EQ(groups, c.groups) << c.minimo.format(2).toStdString();
        // The rows, their numbers, balance and the totals are those of the kept groups.
        const auto& rows = *v.findList(QStringLiteral("linhas"));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Kept rows are renumbered from 1, and saldo is recomputed so that it equals the
            // running sum of the kept amounts.
            EXPECT_EQ(rows[i].text(QStringLiteral("linha")), QString::number(i + 1));
            sum += *Money::parse(rows[i].text(QStringLiteral("valor")));
            EXPECT_EQ(rows[i].text(QStringLiteral("saldo")), sum.format(2));
        }
        EXPECT_EQ(t.total(QStringLiteral("valor")), sum);
        EXPECT_EQ(v.text(QStringLiteral("contagem")), QString::number(rows.size()));
        EXPECT_EQ(v.flag(QStringLiteral("temLinhas")), !rows.empty());
    }
    Tabulation t({QStringLiteral("valor")});
    // Filtering on a column the tabulation was not built with throws invalid_argument.
    EXPECT_THROW(t.keepGroups(QStringLiteral("outro"), Money(), Money(), false), std::invalid_argument);
}

TEST(Tabulation, GroupsOfOneKeyStayApartWhenTheGroupBetweenThemIsLeftOut)
{
    Tabulation t({QStringLiteral("valor")});
    t.add(named(QStringLiteral("a1")), {eur(100)}, QStringLiteral("A"));
    t.add(named(QStringLiteral("b1")), {eur(9900)}, QStringLiteral("B"));
    t.add(named(QStringLiteral("a2")), {eur(200)}, QStringLiteral("A"));
    // B's 99,00 lies outside 0,00 to 10,00 and is dropped; the A groups on either side stay
    // separate, at 1,00 and 2,00, instead of joining.
    t.keepGroups(QStringLiteral("valor"), eur(0), eur(1000), false);
    Values v;
    t.writeTo(v);
    const auto& groups = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].text(QStringLiteral("total_valor")), QStringLiteral("1,00"));
    EXPECT_EQ(groups[1].text(QStringLiteral("total_valor")), QStringLiteral("2,00"));
}

// A merge copies or moves the other's entries over one's own, whatever kind
// each name had; a copy that shares the merged entries keeps them unchanged.
TEST(ReportValues, MergeOverridesEveryKindAndLeavesSharedCopiesAlone)
{
    // Covers merge from an lvalue and from an rvalue, each into a filled and into an empty target.
    for (const bool moved : {false, true}) {
        for (const bool emptyTarget : {false, true}) {
            Values target;
            if (!emptyTarget) {
                target.set(QStringLiteral("kept"), QStringLiteral("own"));
                target.set(QStringLiteral("titulo"), QStringLiteral("old"));
                target.set(QStringLiteral("linhas"), true);   // becomes a list
                // append adds one entry to the target's totais list, which the merge replaces
                // rather than extends.
                target.append(QStringLiteral("totais")).set(QStringLiteral("nome"), QStringLiteral("old"));
            }
            Values other;
            other.set(QStringLiteral("titulo"), QStringLiteral("new"));
            other.set(QStringLiteral("temLinhas"), true);
            other.setList(QStringLiteral("linhas"), {named(QStringLiteral("a")), named(QStringLiteral("b"))});
            other.setList(QStringLiteral("totais"), {named(QStringLiteral("t"))});
            // Copied before the merge, so it holds the same entries the target receives.
            const Values shared = other;
            if (moved)
                target.merge(std::move(other));
            else
                target.merge(other);

            SCOPED_TRACE(testing::Message() << "moved " << moved << ", empty target " << emptyTarget);
            // Names only in the target survive; names in both take the other's value.
            EXPECT_EQ(target.text(QStringLiteral("kept")), emptyTarget ? QString() : QStringLiteral("own"));
            EXPECT_EQ(target.text(QStringLiteral("titulo")), QStringLiteral("new"));
            EXPECT_TRUE(target.flag(QStringLiteral("temLinhas")));
            // The flag linhas was replaced by the other's list of that name, so it no longer reads
            // as a flag.
            EXPECT_FALSE(target.flag(QStringLiteral("linhas")));
            ASSERT_NE(target.findList(QStringLiteral("linhas")), nullptr);
            ASSERT_EQ(target.findList(QStringLiteral("linhas"))->size(), 2u);
            EXPECT_EQ(target.findList(QStringLiteral("linhas"))->at(1).text(QStringLiteral("nome")), QStringLiteral("b"));
            // totais holds just the merged entry t; the target's own appended entry is gone.
            ASSERT_EQ(target.findList(QStringLiteral("totais"))->size(), 1u);
            EXPECT_EQ(target.findList(QStringLiteral("totais"))->front().text(QStringLiteral("nome")), QStringLiteral("t"));

            // Changing the merged result leaves the copy that shared the entries as it was.
            target.set(QStringLiteral("titulo"), QStringLiteral("changed"));
            target.list(QStringLiteral("linhas")).clear();
            EXPECT_EQ(shared.text(QStringLiteral("titulo")), QStringLiteral("new"));
            EXPECT_EQ(shared.findList(QStringLiteral("linhas"))->size(), 2u);
        }
    }
}

TEST(ReportValues, NamesOfOneLengthStayApartAndAnEqualNameReplaces)
{
    Values v;
    // Twelve money entries m0 to m11, whose names share lengths and prefixes, such as m1, m10 and
    // m11.
    for (int k = 0; k < 12; ++k)
        v.set(QStringLiteral("m") + QString::number(k), Money::fromCents(k));
    // The same names made again (other copies of the characters) replace, and a flag of one of them takes its place.
    v.set(QString::fromLatin1("m1"), QStringLiteral("x"));
    v.set(QString::fromLatin1("m11"), true);
    // m0 to m10 still give text; m11 now holds a flag, so 11 text names remain.
    EXPECT_EQ(v.textNames().size(), 11);
    EXPECT_EQ(v.text(QStringLiteral("m1")), QStringLiteral("x"));
    // A money value reads as text with a comma and two decimals: 10 cents is 0,10.
    EXPECT_EQ(v.text(QStringLiteral("m10")), QStringLiteral("0,10"));
    EXPECT_EQ(v.text(QStringLiteral("m2")), QStringLiteral("0,02"));
    // Reading a flag as text gives an empty text.
    EXPECT_EQ(v.text(QStringLiteral("m11")), QString());
    EXPECT_TRUE(v.flag(QStringLiteral("m11")));
    EXPECT_FALSE(v.has(QStringLiteral("m12")));
}
