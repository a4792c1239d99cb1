/*
 * Checks the late-payment arithmetic: the single half-to-even rounding of ExactAmount, the count
 * of started months in penaltyMonths, and calcularPenalizacoes and calcularPenaPecuniaria over
 * notices stored for one payer. The fixture seeds payer_ as owner of the fraction of kPenaltyCond.
 * Each test adds notices through notice(). calculate() then writes a PenaltyTerms set into the
 * condominium row, reads it back with PenaltyRules::read and computes the amounts for a date D.
 * Because the terms are stored again before each read, a test can change one field and recalculate
 * on the same notices.
 */
#include "processing/PenaltyFixtures.h"

#include "processing/PenaltyCalculation.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

namespace {

const QString kFraccao = QStringLiteral("   A");

// Each test starts with only payer_ and the fraction; notices are added per test, so a test that
// loops over cases must delete TAviso between them.
class PenaltyCalculationTest : public test::EngineTest {
protected:
    void seed() override
    {
        payer_ = addPayer(db(), QStringLiteral("Ana Lopes"));
        penaltyCondominium(db(), kPenaltyCond, payer_);
    }

    // The terms are stored before they are read, so the amounts come from the condominium row as
    // PenaltyRules::read finds it; the payer and fraction are always payer_ and kFraccao.
    PenaltyAmounts calculate(const PenaltyTerms& terms, const QDate& d)
    {
        setPenalties(db(), kPenaltyCond, terms);
        const auto rules = PenaltyRules::read(db(), kPenaltyCond);
        EXPECT_TRUE(rules.has_value());
        return calcularPenalizacoes(db(), *rules, kPenaltyCond, kFraccao, payer_, d);
    }
    // Adds a notice of payer_ whose value and debit both equal debito. An invalid vencimento makes
    // the fixture store the issue date as the due date, and Mes stays NULL unless mes is given.
    std::int64_t notice(const QDate& emissao, const char* debito, const QString& tipo = QStringLiteral("O"),
                        const QDate& vencimento = QDate(), std::optional<int> mes = std::nullopt)
    {
        OwedNotice n;
        n.codPagador = payer_;
        n.tipo = tipo;
        n.emissao = emissao;
        n.vencimento = vencimento;
        n.debito = eur(debito);
        n.mes = mes;
        return addNotice(db(), kPenaltyCond, n);
    }
    // Only the default-interest rate and grace are set; the compensatory rate and every penalty
    // value stay zero, the kind stays empty and the date rule stays "E".
    static PenaltyTerms defaultInterest(const char* rate, int grace = 0)
    {
        PenaltyTerms s;
        s.txJuroMora = eur(rate);
        s.nDiasAtraso = grace;
        return s;
    }

    std::int64_t payer_ = 0;
};
LUMIRO_BOTH_ENGINES(PenaltyCalculationTest);

} // namespace

TEST(ExactAmountTest, RoundsOnceHalfToEven)
{
    // 1,00 at 36,5 % a year for 5 days is exactly 0,005.
    const ExactAmount half = ExactAmount::yearlyRate(eur("1"), eur("36,5"), 5);
    EXPECT_EQ(half.rounded(4), eur("0,005"));
    // 0,005 lies exactly halfway between 0,00 and 0,01, so half-to-even gives 0,00.
    EXPECT_EQ(half.rounded(2), eur("0")) << "a half goes to the even cent";
    EXPECT_EQ((half + half).rounded(2), eur("0,01"));
    // Sums stay exact and are rounded once: 0,010 gives 0,01 and 0,015 goes to the even 0,02,
    // whereas rounding each half first would give 0.
    EXPECT_EQ((half + half + half).rounded(2), eur("0,02"));
    // Half-to-even applies to negatives too: -2,5 gives -2, not -3.
    EXPECT_EQ(ExactAmount::of(eur("-2,5")).rounded(0), eur("-2"));
    // rate takes no yearly fraction: 200 × 1,5 % × 3 = 9.
    EXPECT_EQ(ExactAmount::rate(eur("200"), eur("1,5"), 3).rounded(2), eur("9"));
    EXPECT_EQ(ExactAmount::of(Money::max()).rounded(2), Money::max());
    // The sum itself holds the value exactly; MoneyOutOfRange is only thrown when it is rounded
    // back to Money.
    EXPECT_THROW((ExactAmount::of(Money::max()) + ExactAmount::of(eur("1"))).rounded(2), MoneyOutOfRange);
    // yearlyRate throws while building an amount beyond the range, before any rounding.
    EXPECT_THROW((ExactAmount::yearlyRate(Money::max(), Money::max(), 1000000)), MoneyOutOfRange);
}

TEST(PenaltyMonthsTest, CountsCalendarMonthsAndAStartedOneWhole)
{
    const QDate jan15(2024, 1, 15);
    // From jan15 there is one whole month to the 15th of the next month, and a second month is
    // started by the 10th of the third: 2.
    EXPECT_EQ(penaltyMonths(jan15, QDate(2024, 3, 10)), 2);
    EXPECT_EQ(penaltyMonths(jan15, QDate(2024, 3, 15)), 2);
    // Five days into the third month counts that month whole: 3.
    EXPECT_EQ(penaltyMonths(jan15, QDate(2024, 3, 20)), 3);
    EXPECT_EQ(penaltyMonths(jan15, jan15), 0);
    // A single day across a month end already counts as a started month.
    EXPECT_EQ(penaltyMonths(QDate(2023, 12, 31), QDate(2024, 1, 1)), 1);
    // An end before the start gives no count at all rather than zero.
    EXPECT_EQ(penaltyMonths(jan15, QDate(2023, 12, 20)), std::nullopt);
}

TEST_P(PenaltyCalculationTest, DefaultInterestCountsTheDaysLateAfterTheGraceOfEachNotice)
{
    // With a grace of 10 days, a notice 60 days old is 50 days late, and one 11 days old is 1 day
    // late: 1000 × 4 % / 365 = 0,1096 → 0,11.
    const QDate d(2024, 3, 31);
    const struct {
        int daysBefore;
        const char* expected;
    } cases[] = {
        {60, "5,48"}, // 1000 × 4 % × 50 / 365 = 5,479…
        {5, "0"},     // within the grace
        {11, "0,11"}, // one day after the grace
        {0, "0"},     // due on D: not late
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysBefore);
        // Clears the notices of the earlier cases so that each case charges exactly one notice.
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        notice(d.addDays(-c.daysBefore), "1000");
        PenaltyTerms s = defaultInterest("4", 10);
        s.txJuroComp = Money();
        EXPECT_EQ(calculate(s, d).jurosMora, eur(c.expected));
    }
    // The grace is deducted from each notice on its own.
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    notice(d.addDays(-60), "1000");
    notice(d.addDays(-5), "1000");
    // 5,48 + 0: the 5-day-old notice stays inside its own grace, and the graces of the two notices
    // are not pooled.
    EXPECT_EQ(calculate(defaultInterest("4", 10), d).jurosMora, eur("5,48"));
}

TEST_P(PenaltyCalculationTest, ANoticeDueOnTheDateIsNoCandidateForAnyCharge)
{
    const QDate d(2024, 3, 31);
    // Due on D and due two days after D: neither is late, so every amount stays zero even with the
    // default, compensatory and fixed-penalty terms all set.
    notice(d, "1000");
    notice(d.addDays(2), "1000");
    PenaltyTerms s = defaultInterest("4");
    s.txJuroComp = eur("3");
    s.tipoPenaliz = QStringLiteral("F");
    s.penasPecVFixo = eur("25");
    EXPECT_EQ(calculate(s, d), PenaltyAmounts{});
}

TEST_P(PenaltyCalculationTest, OnlyOutstandingNoticesOfThePayerAndOfNoPenaltyKindAreCharged)
{
    const QDate d(2024, 3, 31);
    const QDate t = d.addDays(-73);
    // A notice with a zero debit is not outstanding.
    notice(t, "0");
    OwedNotice other;
    other.codPagador = addPayer(db(), QStringLiteral("Outro"));
    other.emissao = t;
    other.debito = eur("1000");
    // Same condominium and date, but another payer, so nothing is charged to payer_.
    addNotice(db(), kPenaltyCond, other);
    PenaltyTerms s = defaultInterest("5");
    s.tipoPenaliz = QStringLiteral("F");
    s.penasPecVFixo = eur("10");
    EXPECT_EQ(calculate(s, d), PenaltyAmounts{});
    // A one-off charge of kind "E" is charged like any other notice; a
    // penalty notice, even with a debt, never.
    notice(t, "1000", QStringLiteral("E"));
    notice(t, "1000", QStringLiteral("C"));
    // Debito is written in raw stored units, 10000 per currency unit. Only the debit is halved and
    // Valor stays 1000, so the expected 5 shows that the charge follows Debito.
    db().exec(QStringLiteral("UPDATE TAviso SET Debito = 500 * 10000 WHERE TipoProc = 'E'"));
    EXPECT_EQ(calculate(s, d).jurosMora, eur("5")) << "500 × 5 % × 73 / 365";
}

TEST_P(PenaltyCalculationTest, AfterADefaultInterestNoticeOnlyTheDaysSinceItAreCharged)
{
    const QDate t(2024, 3, 1);
    notice(t.addDays(-40), "1000");                    // before T
    // A "J" notice marks the last default-interest charge; being of a penalty kind, it is never
    // charged itself.
    notice(t, "730", QStringLiteral("J"));             // charged on T
    // Recalculating on T itself charges nothing.
    EXPECT_EQ(calculate(defaultInterest("10", 10), t).jurosMora, Money());
    // Ten days later: the notice before T for those ten days, without grace.
    const QDate d = t.addDays(10);
    // The notice from before T is charged from T, not from its own date, and the grace of 10 is
    // not deducted a second time.
    EXPECT_EQ(calculate(defaultInterest("10", 10), d).jurosMora, eur("2,74")) << "1000 × 10 % × 10 / 365";
    // Under the issue-date rule a notice issued after T counts its own days
    // without grace; under "V" a notice due after T its own days less the grace.
    notice(t.addDays(4), "365");
    // Rounded once over the exact sum: 2,7397 + 0,6 = 3,3397 → 3,34.
    EXPECT_EQ(calculate(defaultInterest("10", 3), d).jurosMora, eur("3,34")) << "2,7397 + 365 × 10 % × 6 / 365";
    PenaltyTerms v = defaultInterest("10", 3);
    v.dtPenasEmisVenc = QStringLiteral("V");
    // The due date equals the issue date here, so 6 days less a grace of 3 leaves 3 days, or 0,3:
    // 3,0397 → 3,04.
    EXPECT_EQ(calculate(v, d).jurosMora, eur("3,04")) << "2,7397 + 365 × 10 % × 3 / 365";
}

TEST_P(PenaltyCalculationTest, FirstCompensatoryInterestCountsFromTheDueDateUnderTheIssueRule)
{
    const QDate d(2024, 6, 30);
    // Issued 60 days before D but due 30 days before: the first compensatory interest counts from
    // the due date, even under "E".
    notice(d.addDays(-60), "1000", QStringLiteral("O"), d.addDays(-30));
    PenaltyTerms s;
    s.txJuroComp = eur("3");
    s.dtPenasEmisVenc = QStringLiteral("E");
    EXPECT_EQ(calculate(s, d).jurosCompensatorios, eur("2,47")) << "1000 × 3 % × 30 / 365, not 60 days";
    // Once charged, the days since the last compensatory notice, under either rule.
    notice(d.addDays(-7), "1", QStringLiteral("C"));
    EXPECT_EQ(calculate(s, d).jurosCompensatorios, eur("0,58")) << "1000 × 3 % × 7 / 365";
    // A calculation on the date of that "C" notice covers zero days.
    EXPECT_EQ(calculate(s, d.addDays(-7)).jurosCompensatorios, Money());
}

TEST_P(PenaltyCalculationTest, MonthlyPenaltyCountsStartedMonthsAtTheRateOfTheNoticesMonth)
{
    PenaltyTerms s;
    s.tipoPenaliz = QStringLiteral("M");
    // penasPecMes is zero-based: index 0 is month 1 and index 11 is month 12, the way setPenalties
    // writes PenasPecMes1 to PenasPecMes12.
    s.penasPecMes[0] = eur("1,5");
    s.penasPecMes[1] = eur("2");
    s.penasPecMes[11] = eur("4");
    // Mes stays NULL, so the rate of the reference month applies: 200 × 1,5 % = 3 for each started
    // month.
    notice(QDate(2024, 1, 15), "200");
    const struct {
        QDate d;
        const char* expected;
    } cases[] = {
        {QDate(2024, 3, 10), "6"},
        {QDate(2024, 3, 20), "9"},
        {QDate(2024, 3, 15), "6"},
    };
    // The cases run 2, 3 and 2 started months, as in PenaltyMonthsTest, giving 6, 9 and 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d.toString().toStdString());
        EXPECT_EQ(calculate(s, c.d).penasPecuniarias, eur(c.expected));
    }
    // The rate of the notice's own month, not of D's; its Null month is the
    // month of its reference date.
    db().exec(QStringLiteral("UPDATE TAviso SET Mes = '2'"));
    // The rate of month 2 is 2 %: 200 × 2 % × 2 = 8.
    EXPECT_EQ(calculate(s, QDate(2024, 3, 10)).penasPecuniarias, eur("8"));
    db().exec(QStringLiteral("UPDATE TAviso SET Mes = '13'"));
    // 200 × 4 % × 2 = 16.
    EXPECT_EQ(calculate(s, QDate(2024, 3, 10)).penasPecuniarias, eur("16")) << "any other month takes the twelfth rate";
    // A grace of G days starts the count G days after the reference date.
    db().exec(QStringLiteral("UPDATE TAviso SET Mes = NULL"));
    s.nDiasAtraso = 10;
    // The count starts 10 days after the reference date, and from there to D two months are
    // started: 200 × 1,5 % × 2 = 6.
    EXPECT_EQ(calculate(s, QDate(2024, 3, 20)).penasPecuniarias, eur("6")) << "from 25-01: 2 months";
}

TEST_P(PenaltyCalculationTest, PecuniaryPenaltyAfterAPenaltyNoticeLooksOnlyAtLaterNotices)
{
    PenaltyTerms s;
    s.tipoPenaliz = QStringLiteral("F");
    s.penasPecVFixo = eur("15");
    const QDate d(2024, 5, 31);
    notice(QDate(2024, 1, 10), "100");
    notice(QDate(2024, 2, 10), "100");
    // 15 for each of the two overdue notices.
    EXPECT_EQ(calculate(s, d).penasPecuniarias, eur("30")) << "once per overdue notice";
    // A penalty notice is never charged itself; it moves the start for later pecuniary penalties.
    notice(QDate(2024, 2, 20), "15", QStringLiteral("P"));
    // Both earlier notices predate the penalty notice, so nothing is left to charge.
    EXPECT_EQ(calculate(s, d).penasPecuniarias, Money());
    notice(QDate(2024, 3, 10), "100");
    EXPECT_EQ(calculate(s, d).penasPecuniarias, eur("15"));

    // Monthly rates after a penalty notice count from the notice's own date.
    s.tipoPenaliz = QStringLiteral("M");
    s.penasPecMes.fill(eur("1"));
    // From the notice date to D there are two whole months and a started third: 3 months at 1 %.
    EXPECT_EQ(calculate(s, d).penasPecuniarias, eur("3")) << "100 × 1 % × 3 months from 10-03";
    // Yearly rate: the days late less the grace.
    s.tipoPenaliz = QStringLiteral("A");
    s.penasPecAnual = eur("36,5");
    s.nDiasAtraso = 2;
    // 82 days from the notice to D, less the grace of 2, leaves 80: 100 × 36,5 % × 80 / 365 = 8.
    EXPECT_EQ(calculate(s, d).penasPecuniarias, eur("8")) << "100 × 36,5 % × 80 / 365";
    s.tipoPenaliz = QString();
    // An empty penalty kind gives no pecuniary penalty.
    EXPECT_EQ(calculate(s, d).penasPecuniarias, Money());
}

TEST_P(PenaltyCalculationTest, OneNoticesPenaltyForTheReceivingCheck)
{
    PenaltyTerms s;
    s.tipoPenaliz = QStringLiteral("F");
    s.penasPecVFixo = eur("12,5");
    s.penasPecAnual = eur("10");
    s.penasPecMes[2] = eur("2");
    // Stored directly, because calcularPenaPecuniaria reads the terms of the condominium itself
    // from the database.
    setPenalties(db(), kPenaltyCond, s);
    const QDate d(2024, 6, 1);
    const QDate ref(2024, 3, 1);
    const QString f = QStringLiteral("F");
    // Fixed value: only for a notice that is late.
    for (const std::int64_t days : {std::int64_t(-5), std::int64_t(0)})
        EXPECT_TRUE(calcularPenaPecuniaria(db(), kPenaltyCond, f, days, eur("100"), ref, 3, d).isZero()) << days;
    // The arguments after the kind are the days late, the amount, the reference date, the month of
    // the notice and D; one day late is enough for the fixed 12,5.
    EXPECT_EQ(calcularPenaPecuniaria(db(), kPenaltyCond, f, 1, eur("100"), ref, 3, d).rounded(4), eur("12,5"));
    // 100 × 10 % × 73 / 365 = 2.
    EXPECT_EQ(calcularPenaPecuniaria(db(), kPenaltyCond, QStringLiteral("A"), 73, eur("100"), ref, 3, d).rounded(4), eur("2"));
    // Month 3 takes penasPecMes[2] = 2 %, and ref to D is three months: 100 × 2 % × 3 = 6.
    EXPECT_EQ(calcularPenaPecuniaria(db(), kPenaltyCond, QStringLiteral("M"), 92, eur("100"), ref, 3, d).rounded(4), eur("6"));
    // An unknown kind yields zero rather than failing.
    EXPECT_TRUE(calcularPenaPecuniaria(db(), kPenaltyCond, QStringLiteral("X"), 92, eur("100"), ref, 3, d).isZero());
    // ZZ has no stored row, so there are no terms to apply.
    EXPECT_TRUE(calcularPenaPecuniaria(db(), QStringLiteral("ZZ"), f, 92, eur("100"), ref, 3, d).isZero())
        << "a condominium that is not stored";
}
