#include "core/report/Tabulation.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

namespace {

Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}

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
    t.add(named(QStringLiteral("a1")), {eur(10000), eur(0)}, QStringLiteral("A"), hA);
    t.add(named(QStringLiteral("a2")), {eur(2550), eur(1000)}, QStringLiteral("A"));
    t.add(named(QStringLiteral("b1")), {eur(500)}, QStringLiteral("B"));
    // The same key again after another is a new group: the caller sorts.
    t.add(named(QStringLiteral("a3")), {eur(1), eur(2)}, QStringLiteral("A"));

    Values v;
    t.writeTo(v);
    const auto& groups = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].text(QStringLiteral("titulo")), QStringLiteral("Condomínio A"));
    EXPECT_EQ(groups[0].text(QStringLiteral("contagem")), QStringLiteral("2"));
    EXPECT_EQ(groups[0].text(QStringLiteral("total_debito")), QStringLiteral("125,50"));
    EXPECT_EQ(groups[0].text(QStringLiteral("total_credito")), QStringLiteral("10,00"));
    EXPECT_EQ(groups[1].text(QStringLiteral("total_credito")), QStringLiteral("0,00"));
    EXPECT_EQ(groups[2].findList(QStringLiteral("linhas"))->front().text(QStringLiteral("nome")), QStringLiteral("a3"));

    EXPECT_EQ(v.text(QStringLiteral("total_debito")), QStringLiteral("130,51"));
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));
    EXPECT_TRUE(v.flag(QStringLiteral("temLinhas")));
    const auto& rows = *v.findList(QStringLiteral("linhas"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].text(QStringLiteral("linha")), QStringLiteral("2"));
    EXPECT_EQ(rows[1].text(QStringLiteral("marca")), QStringLiteral("<a name=\"%1\"></a>").arg(rowMarkName(2)));
    EXPECT_EQ(rows[1].text(QStringLiteral("debito")), QStringLiteral("25,50"));
    EXPECT_EQ(t.total(QStringLiteral("credito")), eur(1002));
}

TEST(Tabulation, RunningBalancesOverAllRowsOrPerGroup)
{
    Tabulation t({QStringLiteral("debito"), QStringLiteral("credito")});
    t.addBalance(QStringLiteral("saldo"), QStringLiteral("debito"), QStringLiteral("credito"), eur(1000));
    t.addBalance(QStringLiteral("saldoGrupo"), QStringLiteral("debito"), QStringLiteral("credito"), Money(), true);
    t.add(Values(), {eur(500), eur(0)}, QStringLiteral("X"));
    t.add(Values(), {eur(0), eur(2000)}, QStringLiteral("X"));
    t.add(Values(), {eur(300), eur(0)}, QStringLiteral("Y"));

    Values v;
    t.writeTo(v);
    const auto& rows = *v.findList(QStringLiteral("linhas"));
    const char* expected[][2] = {{"15,00", "5,00"}, {"-5,00", "-15,00"}, {"-2,00", "3,00"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text(QStringLiteral("saldo")), QString::fromLatin1(expected[i][0])) << i;
        EXPECT_EQ(rows[i].text(QStringLiteral("saldoGrupo")), QString::fromLatin1(expected[i][1])) << i;
    }
    EXPECT_EQ(t.balance(QStringLiteral("saldo")), eur(-200));
}

TEST(Tabulation, PageTotalsCarryEarlierPagesOver)
{
    Tabulation t({QStringLiteral("valor"), QStringLiteral("outro")});
    for (int i = 1; i <= 5; ++i)
        t.add(Values(), {eur(i * 100), eur(1)});
    const PageTotalSource source = t.pageTotals({QStringLiteral("valor")});
    ASSERT_EQ(source.rows.size(), 5u);

    // Rows 1-2 on page 1, 3-4 on page 2, row 5 on page 3; a row that was
    // not found on any page counts nowhere.
    const auto pages = pageTotalValues(source, {0, 0, 1, 1, 2}, 3);
    ASSERT_EQ(pages.size(), 3u);
    const char* expected[][3] = {{"3,00", "0,00", "3,00"}, {"7,00", "3,00", "10,00"}, {"5,00", "10,00", "15,00"}};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(pages[p].text(QStringLiteral("valor_pagina")), QString::fromLatin1(expected[p][0])) << p;
        EXPECT_EQ(pages[p].text(QStringLiteral("valor_transporte")), QString::fromLatin1(expected[p][1])) << p;
        EXPECT_EQ(pages[p].text(QStringLiteral("valor_acumulado")), QString::fromLatin1(expected[p][2])) << p;
    }
    const auto missing = pageTotalValues(source, {0, -1, 1}, 2);
    EXPECT_EQ(missing[1].text(QStringLiteral("valor_acumulado")), QStringLiteral("4,00"));
}
