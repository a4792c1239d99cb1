/*
 * Checks the pure helpers behind periodic notices by calling them with plain values. They cover
 * how a calendar month maps to a position in a period that may start mid-year, and how a
 * twelve-letter S/N mask turns that position into billed or not, a count and a rank. They also
 * cover how month words fill the '?' of a description by periodicity and language, how issue and
 * due dates fall back, and how a fraction's quotas split into owner and tenant shares rounded half
 * to even. Each test runs one helper over a table of cases and names the failing case in its
 * output.
 */
#include "ProcessingFixtures.h"

#include "processing/PeriodicNotices.h"

#include "core/Texts.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::periodic;
using lumiro::test::processing::eur;

TEST(PeriodicNotices, MonthIndexAndMaskPosition)
{
    EXPECT_EQ(monthIndex(1, QDate(2025, 1, 1)), 1);
    EXPECT_EQ(monthIndex(12, QDate(2025, 1, 1)), 12);
    EXPECT_EQ(monthIndex(2, QDate(2024, 10, 1)), 5); // a period starting in October
    // With a period starting in October, October is 1, November 2, December 3, January 4 and
    // February 5, so month 2 gives 5 and September closes the period as 12.
    EXPECT_EQ(monthIndex(10, QDate(2024, 10, 1)), 1);
    EXPECT_EQ(monthIndex(9, QDate(2024, 10, 1)), 12);

    // months counts every S in the mask. rank counts the S letters at or before the index, so it
    // stays 3 on the unmarked eighth month of the quarterly mask. An index past a short mask is
    // unmarked but keeps both totals.
    struct Case { const char* mask; int index; bool billed; int months; int rank; };
    const Case cases[] = {
        {"SSSSSSSSSSSS", 3, true, 12, 3},
        {"SNNSNNSNNSNN", 7, true, 4, 3},
        {"SNNSNNSNNSNN", 8, false, 4, 3},
        {"NNNNNNNNNNNN", 1, false, 0, 0},
        {"SS", 5, false, 2, 2},       // a short mask bills nothing past its end
        {"", 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        const MonthMask::Position p = MonthMask::fromText(QString::fromLatin1(c.mask)).position(c.index);
        EXPECT_EQ(p.marked, c.billed) << c.mask << " " << c.index;
        EXPECT_EQ(p.months, c.months) << c.mask;
        EXPECT_EQ(p.rank, c.rank) << c.mask << " " << c.index;
    }
}

TEST(PeriodicNotices, MonthTextsByPeriodicity)
{
    // Every budget case uses this one template, so only the filled-in word differs between rows.
    const QString orc = QStringLiteral("Quota de condomínio - ?");
    struct Case { int periodicity; int rank; const char* budget; const char* reserveFund; };
    // Periodicities 1 to 5 each choose a word, and rank is written as an ordinal except for 4,
    // whose text ignores it. Periodicities 0 and 6 lie outside that range: the budget text carries
    // an error phrase and the reserve text is empty.
    const Case cases[] = {
        {1, 3, "Quota de condomínio - 3ª mensalidade", "FR 3ª mensalidade"},
        {2, 4, "Quota de condomínio - 4º trimestre", "FR 4º trimestre"},
        {3, 2, "Quota de condomínio - 2º semestre", "FR 2º semestre"},
        {4, 1, "Quota de condomínio - Valor anual", "FR Valor anual"},
        {5, 2, "Quota de condomínio - 2ª prestação", "FR 2ª prestação"},
        {0, 1, "Quota de condomínio - Problema na BD.", ""},
        {6, 1, "Quota de condomínio - Problema na BD.", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(budgetMonthText(orc, c.periodicity, c.rank, 0), QString::fromUtf8(c.budget)) << c.periodicity;
        EXPECT_EQ(reserveFundMonthText(QStringLiteral("FR ?"), c.periodicity, c.rank, 0), QString::fromUtf8(c.reserveFund))
            << c.periodicity;
    }
    // Every '?' in the template is replaced, not only the first.
    EXPECT_EQ(reserveFundMonthText(QStringLiteral("? e ?"), 1, 2, 0), QStringLiteral("2ª mensalidade e 2ª mensalidade"));
    EXPECT_EQ(budgetMonthText(QStringLiteral("Quota ?"), 1, 3, 0), QStringLiteral("Quota 3ª mensalidade"));
    // An empty template stays empty instead of becoming the bare month word.
    EXPECT_EQ(budgetMonthText(QString(), 1, 3, 0), QString());
    // In Spanish the words come from the Spanish texts, except the reserve
    // fund's fifth periodicity, which stays Portuguese.
    EXPECT_EQ(budgetMonthText(QStringLiteral("?"), 5, 2, kSpanishOffset), QStringLiteral("2ª cuota"));
    EXPECT_EQ(reserveFundMonthText(QStringLiteral("?"), 5, 2, kSpanishOffset), QStringLiteral("2ª prestação"));
    EXPECT_EQ(reserveFundMonthText(QStringLiteral("?"), 1, 2, kSpanishOffset), QStringLiteral("2ª mensualidad"));
}

TEST(PeriodicNotices, IssueAndDueDates)
{
    // issueDate takes day, month and year; a missing or zero day falls back to the first of the
    // month.
    EXPECT_EQ(issueDate(5, 3, 2025), QDate(2025, 3, 5));
    EXPECT_EQ(issueDate(0, 3, 2025), QDate(2025, 3, 1));
    EXPECT_EQ(issueDate(std::nullopt, 3, 2025), QDate(2025, 3, 1));
    // dueDate adds days to the issue date, so 5 March plus 8 is 13 March; without a day count the
    // due date stays on the issue date.
    EXPECT_EQ(dueDate(QDate(2025, 3, 5), 8), QDate(2025, 3, 13));
    EXPECT_EQ(dueDate(QDate(2025, 3, 5), std::nullopt), QDate(2025, 3, 5));
}

// Who pays what, in which order, for every combination of the two splits.
TEST(PeriodicNotices, SharesOfAFractionInTheirOrder)
{
    using T = TipoProcessamento;
    // Short aliases keep the table below in aligned columns.
    const auto O = T::Orcamento, F = T::FundoReserva;
    const auto owner = Payer::Owner, tenant = Payer::Tenant;
    const std::optional<Money> none;
    // Budget 1200 over 12 months (100,00), reserve fund 240 (20,00).
    struct Case {
        std::optional<Money> percOrc;   // nullopt: no budget quota billed
        std::optional<Money> percFr;    // nullopt: no reserve-fund quota billed
        std::vector<Share> expected;
    };
    const Money p100 = Money::fromUnits(100), p0 = Money(), p30 = Money::fromUnits(30), p25 = Money::fromUnits(25);
    // Budget per month is 1200 / 12 = 100 and reserve 240 / 12 = 20. An owner percentage of 100
    // gives all to the owner and 0 all to the tenant; 25 splits the reserve 5 owner and 15 tenant,
    // and 30 splits the budget 30 and 70. Reserve shares always come first. A split reserve lists
    // the tenant first; a split budget lists the owner first unless the reserve is split too, as
    // in the last row.
    const std::vector<Case> cases = {
        {none, none, {}},
        {none, p100, {{F, owner, eur("20")}}},
        {none, p0, {{F, tenant, eur("20")}}},
        {none, p25, {{F, tenant, eur("15")}, {F, owner, eur("5")}}},
        {p100, none, {{O, owner, eur("100")}}},
        {p100, p100, {{F, owner, eur("20")}, {O, owner, eur("100")}}},
        {p100, p0, {{F, tenant, eur("20")}, {O, owner, eur("100")}}},
        {p100, p25, {{F, tenant, eur("15")}, {F, owner, eur("5")}, {O, owner, eur("100")}}},
        {p0, none, {{O, tenant, eur("100")}}},
        {p0, p100, {{F, owner, eur("20")}, {O, tenant, eur("100")}}},
        {p0, p0, {{F, tenant, eur("20")}, {O, tenant, eur("100")}}},
        {p0, p25, {{F, tenant, eur("15")}, {F, owner, eur("5")}, {O, tenant, eur("100")}}},
        {p30, none, {{O, owner, eur("30")}, {O, tenant, eur("70")}}},
        {p30, p100, {{F, owner, eur("20")}, {O, owner, eur("30")}, {O, tenant, eur("70")}}},
        {p30, p0, {{F, tenant, eur("20")}, {O, owner, eur("30")}, {O, tenant, eur("70")}}},
        {p30, p25, {{F, tenant, eur("15")}, {F, owner, eur("5")}, {O, tenant, eur("70")}, {O, owner, eur("30")}}},
    };
    for (const Case& c : cases) {
        FractionQuotas q;
        // A quota is set only when its percentage is, so nullopt in the table leaves that whole
        // kind unbilled.
        q.quotaOrc = c.percOrc ? std::optional<Money>(eur("1200")) : std::nullopt;
        q.percOrcProp = c.percOrc;
        q.quotaFR = c.percFr ? std::optional<Money>(eur("240")) : std::nullopt;
        q.percFrProp = c.percFr;
        // Both month counts are 12 and divide each yearly quota.
        const std::vector<Share> got = fractionShares(q, 12, 12);
        // ASSERT stops the case before indexing past the shorter vector.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].tipo, c.expected[i].tipo) << i;
            EXPECT_EQ(got[i].payer, c.expected[i].payer) << i;
            EXPECT_EQ(got[i].valor, c.expected[i].valor) << i;
        }
    }
}

TEST(PeriodicNotices, EachShareIsRoundedOnceHalfToEven)
{
    struct Case { const char* quota; std::optional<int> perc; int months; const char* owner; const char* tenant; };
    // With 100 the tenant gets nothing and only one share comes back. With 50 each half is rounded
    // on its own, so a quota of 0,25 gives 0,12 and 0,12, one cent short of the quota.
    const Case cases[] = {
        {"301,50", 100, 12, "25,12", nullptr},   // 25,125 goes to the even cent
        {"301,62", 100, 12, "25,14", nullptr},   // 25,135 goes up to the even cent
        {"100", 100, 3, "33,33", nullptr},
        {"100", 50, 8, "6,25", "6,25"},
        {"100,10", 50, 4, "12,51", "12,51"},    // 12,5125 each: rounded once, not via 12,513
        {"0,50", 50, 1, "0,25", "0,25"},
        {"0,25", 50, 1, "0,12", "0,12"},        // 0,125 each
    };
    for (const Case& c : cases) {
        FractionQuotas q;
        q.quotaOrc = eur(c.quota);
        q.percOrcProp = Money::fromUnits(*c.perc);
        // A reserve month count of zero keeps reserve shares out, so only budget shares return,
        // owner first.
        const auto shares = fractionShares(q, c.months, 0);
        ASSERT_EQ(shares.size(), c.tenant ? 2u : 1u) << c.quota;
        EXPECT_EQ(shares[0].valor, eur(c.owner)) << c.quota;
        if (c.tenant) {
            EXPECT_EQ(shares[1].valor, eur(c.tenant)) << c.quota;
        }
    }
}

TEST(PeriodicNotices, WhatIsBilledAndWhatCannotBeValued)
{
    FractionQuotas q;
    q.quotaOrc = eur("1200");
    // A billed quota with no owner percentage cannot be split, and budgetUnvalued reports it,
    // unless the month count or the quota is zero.
    q.percOrcProp = std::nullopt;
    EXPECT_TRUE(budgetUnvalued(q, 12));
    EXPECT_FALSE(budgetUnvalued(q, 0));   // the budget is not billed this month
    q.quotaOrc = Money();
    EXPECT_FALSE(budgetUnvalued(q, 12));  // a zero quota bills nothing
    // A zero quota yields no share at all rather than a zero-valued one.
    EXPECT_TRUE(fractionShares(q, 12, 12).empty());
    // An empty owner's percentage of the reserve fund means the tenant pays.
    FractionQuotas fr;
    fr.quotaFR = eur("240");
    // Unlike the budget, a reserve fund with no percentage is not left unvalued: it goes wholly to
    // the tenant.
    const auto shares = fractionShares(fr, 0, 12);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].payer, Payer::Tenant);
    EXPECT_TRUE(fractionShares(fr, 0, 0).empty()); // no reserve-fund text: nothing
}
