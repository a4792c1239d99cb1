/*
 * Checks the fixed-point Money type and the lumiro::money helpers. The tests cover exact sums,
 * both rounding rules, parsing with either decimal separator, Portuguese-style formatting,
 * four-decimal products and quotients, the multiply-divide helper, weighted shares,
 * format-to-parse round trips, digit-by-digit construction and refusal to wrap at the edges.
 * Amounts are mostly built from text through m, so expectations read as typed amounts. Raw values
 * carry four decimals: fromRaw(1250) is 0,125 while fromCents(1250) is 12,50. The tests share only
 * the constant kTop.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

using lumiro::Money;
namespace money = lumiro::money;
using lumiro::MoneyOutOfRange;

namespace {
// Dereferences the parsed optional unchecked, so only texts that parse accepts may be passed here.
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }
}

TEST(Money, SumsAreExact)
{
    // 0,1 and 0,2 are held as raw 1000 and 2000, so their sum is exactly raw 3000, and format
    // writes two decimals unless told otherwise.
    EXPECT_EQ(m("0,1") + m("0,2"), m("0,30"));
    EXPECT_EQ((m("0,1") + m("0,2")).format(), QStringLiteral("0,30"));
    Money total;
    // A thousand additions of raw 100 must give exactly raw 100000, 10,00; any drift in
    // accumulation would show in the text.
    for (int i = 0; i < 1000; ++i)
        total += m("0,01");
    EXPECT_EQ(total.format(), QStringLiteral("10,00"));
}

TEST(Money, RoundingRules)
{
    // Each input is rounded to two decimals by both rules, which differ only on an exact half.
    struct Case { const char* in; const char* halfEven; const char* halfAway; };
    // 1,005 is raw 10050, that is 100,5 cents: half to even keeps 100, half away gives 101. 0,1249
    // lies below the half, so both rules give 0,12.
    const Case cases[] = {
        {"0,125", "0,12", "0,13"},
        {"0,135", "0,14", "0,14"},
        {"-0,125", "-0,12", "-0,13"},
        {"2,5", "2,50", "2,50"},
        {"0,1249", "0,12", "0,12"},
        {"1,005", "1,00", "1,01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m(c.in).roundHalfEven(2), m(c.halfEven)) << c.in;
        EXPECT_EQ(m(c.in).roundHalfAway(2), m(c.halfAway)) << c.in;
    }
    // With zero decimals the even neighbour of 2,5 is 2 and of 3,5 is 4, while half away takes 2,5
    // to 3.
    EXPECT_EQ(m("2,5").roundHalfEven(0), m("2"));
    EXPECT_EQ(m("3,5").roundHalfEven(0), m("4"));
    EXPECT_EQ(m("2,5").roundHalfAway(0), m("3"));
}

TEST(Money, ParsesBothSeparatorsAndRefusesJunk)
{
    // Either comma or dot may be the decimal separator, and in a text with both the later one is
    // decimal, so both orders give 123456 cents. Surrounding spaces, a missing whole part and a
    // trailing euro sign are accepted.
    EXPECT_EQ(m("12,5"), Money::fromCents(1250));
    EXPECT_EQ(m("12.5"), Money::fromCents(1250));
    EXPECT_EQ(m(" 1.234,56 "), Money::fromCents(123456));
    EXPECT_EQ(m("1,234.56"), Money::fromCents(123456));
    EXPECT_EQ(m("-7"), Money::fromUnits(-7));
    EXPECT_EQ(m(",5"), Money::fromCents(50));
    EXPECT_EQ(m("1234,5 €"), Money::fromCents(123450));
    // An empty string, letters, or junk after the digits give no value rather than a partial
    // number.
    EXPECT_FALSE(Money::parse(QString()));
    EXPECT_FALSE(Money::parse(QStringLiteral("abc")));
    EXPECT_FALSE(Money::parse(QStringLiteral("1,2x")));
}

TEST(Money, FormatsPortugueseStyleWhateverTheLocale)
{
    // Dots group thousands and a comma marks decimals regardless of the system locale.
    // -1234567,505 shows the two-place rounding is half away from zero: ,505 becomes ,51 where
    // half to even would keep ,50.
    EXPECT_EQ(m("1234,5").format(), QStringLiteral("1.234,50"));
    EXPECT_EQ(m("1234567,5").format(), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(m("-1234567,505").format(), QStringLiteral("-1.234.567,51"));
    EXPECT_EQ(m("999").format(0), QStringLiteral("999"));
    EXPECT_EQ(m("12,5").format(3), QStringLiteral("12,500"));
    // The second argument turns grouping off. formatCurrency appends a space and the euro sign,
    // and toPlainString uses a dot with no grouping.
    EXPECT_EQ(m("1234,5").format(2, false), QStringLiteral("1234,50"));
    EXPECT_EQ(m("5").formatCurrency(), QStringLiteral("5,00 \u20AC"));
    EXPECT_EQ(m("-12,05").toPlainString(), QStringLiteral("-12.05"));
}

TEST(Money, ProductsAndQuotientsRoundToFourDecimals)
{
    // 1.000,00 at 4,75 % a year for 31 days: 1000 * 0.0475 * 31 / 365
    const Money interest = (m("1000") * m("0,0475") * 31).dividedBy(365);
    EXPECT_EQ(interest.roundHalfAway(2), m("4,03"));
    // 10 ÷ 3 is 3,3333, and 2 ÷ 3 is 0,66666… rounded to 0,6667 (raw 6667). Division by a zero
    // Money gives zero instead of throwing.
    EXPECT_EQ(m("10").dividedBy(m("3")), Money::fromRaw(33333));
    EXPECT_EQ(m("10").dividedBy(Money()), Money());
    EXPECT_EQ(m("2").dividedBy(3), Money::fromRaw(6667));
}

TEST(Money, MulDivRoundsOnceHalfToEven)
{
    // Each case computes a × b ÷ divisor in integers, rounded once to the nearest with ties to
    // even; a zero divisor yields 0.
    struct Case { std::int64_t a, b, divisor, expected; };
    const Case cases[] = {
        {25, 1, 2, 12},     // 12,5 -> 12
        {27, 1, 2, 14},     // 13,5 -> 14
        {-25, 1, 2, -12},
        {25, -1, 2, -12},
        {251, 1, 2, 126},   // above the half
        {7, 1, 0, 0},
        // 301,50 over 12 months in cents: 25,125 -> 25,12
        {m("301,5").raw(), 1, 100 * 12, 2512},
        // 0,12505 € in cents, once: 12,505 -> 13; rounding to four decimals
        // first would give 0,1250 and then 12 (half to even).
        {12505, 1, 1000, 13},
        // Products beyond 64 bits stay exact.
        {INT64_C(9000000000000000000), 4, INT64_C(8000000000000000000), 4},
    };
    // In the last case the product, 36·10^18, exceeds int64, yet the exact quotient 4,5 is found
    // and goes to the even 4.
    for (const Case& c : cases)
        EXPECT_EQ(lumiro::mulDivRoundHalfEven(c.a, c.b, c.divisor), c.expected) << c.a << " " << c.b << " " << c.divisor;
    // Only a result outside int64 throws: INT64_MAX × 2 ÷ 1 cannot be held.
    EXPECT_THROW(lumiro::mulDivRoundHalfEven(INT64_MAX, 2, 1), lumiro::MoneyOutOfRange);
}

namespace {
// The largest amount Money holds: 922.337.203.685.477,0000.
const Money kTop = Money::fromRaw(std::int64_t(922337203685477) * 10000);
} // namespace

// The one share of an amount by weights, under both roundings and both ways of
// holding the quotient.
TEST(Money, AShareIsRoundedToCentsAsItsCallerNames)
{
    using money::Held;
    using money::Rounding;
    // value × weight ÷ total is rounded to cents by the given rule. Held::AsCurrency first rounds
    // the quotient to four decimals, so 0,014999 becomes 0,0150 and then, half to even, 0,02.
    // Held::Exact rounds the exact quotient once.
    struct Case {
        const char* value;
        const char* weight;
        const char* total;
        Rounding rounding;
        Held held;
        const char* expected;
    };
    const auto E = Rounding::HalfEven;
    const auto A = Rounding::HalfAway;
    const Case cases[] = {
        // An exact half: to the even cent, or away from zero.
        {"1", "1", "8", E, Held::Exact, "0,12"},          // 0,125
        {"1", "1", "8", A, Held::Exact, "0,13"},
        {"1,35", "1", "10", E, Held::Exact, "0,14"},      // 0,135: the even cent is above
        {"1,35", "1", "10", A, Held::Exact, "0,14"},
        {"-1", "1", "8", E, Held::Exact, "-0,12"},
        {"-1", "1", "8", A, Held::Exact, "-0,13"},
        // Below and above the half, both roundings agree.
        {"100", "1", "3", E, Held::Exact, "33,33"},
        {"200", "1", "3", A, Held::Exact, "66,67"},
        // A percentage of a quota over twelve months: 301,50 × 100 ÷ 1200.
        {"301,50", "100", "1200", E, Held::Exact, "25,12"},
        {"301,50", "100", "1200", A, Held::Exact, "25,13"},
        // 0,014999 exactly goes down; held as currency it is 0,0150 first,
        // which then goes to the even cent above.
        {"100", "1,4999", "10000", E, Held::Exact, "0,01"},
        {"100", "1,4999", "10000", E, Held::AsCurrency, "0,02"},
        // 0,0050005 held as currency is 0,0050, a half.
        {"0,01", "0,5001", "1", E, Held::AsCurrency, "0"},
        {"0,01", "0,5001", "1", A, Held::AsCurrency, "0,01"},
        {"0,01", "0,5001", "1", E, Held::Exact, "0,01"},
        // A zero total gives 0.
        {"100", "5", "0", E, Held::Exact, "0"},
        {"100", "5", "0", A, Held::AsCurrency, "0"},
        // Products beyond 64 bits stay exact.
        {"900000000000", "900000", "1000000", E, Held::Exact, "810000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(money::share(m(c.value), m(c.weight), m(c.total), c.rounding, c.held), m(c.expected))
            << c.value << " × " << c.weight << " ÷ " << c.total << (c.rounding == E ? " even" : " away")
            << (c.held == Held::AsCurrency ? " as currency" : "");
    // quotient gives the product over the total at four decimals, without the rounding to cents:
    // 10 × 1 ÷ 3 is 3,3333.
    EXPECT_EQ(money::quotient(m("10"), m("1"), m("3")), Money::fromRaw(33333));
    EXPECT_EQ(money::quotient(m("0,01"), m("0,00005"), m("1")), Money()) << "0,0000005: half of nothing, to even";
    // kTop × 2 ÷ 1 is twice the largest amount, so share throws rather than wrapping.
    EXPECT_THROW(money::share(kTop, m("2"), m("1"), Rounding::HalfEven), MoneyOutOfRange);
}

// Whatever format writes, parse reads back as the value format showed.
TEST(Money, WhatFormatWritesParseReadsBack)
{
    // Edge values make formatting round. Raw 49999 (4,9999) shows as 5 at zero decimals. 7100 and
    // 1125 units show with a dot that parse must read as grouping. Raw 999999999999999950 shows as
    // 100.000.000.000.000,00 at two decimals.
    const Money values[] = {Money(),
                            Money::fromRaw(1),
                            Money::fromRaw(-5),
                            Money::fromRaw(49999),
                            Money::fromUnits(7100),
                            Money::fromUnits(1125),
                            Money::fromRaw(1250),
                            Money::fromUnits(-1000),
                            Money::fromRaw(999999999999999950), // 99.999.999.999.999,995
                            -Money::fromRaw(999999999999999950),
                            kTop,
                            -kTop,
                            Money::fromRaw(kTop.raw() - 1),
                            Money::fromRaw(1234567890123)};
    for (const Money v : values)
        for (int decimals = 0; decimals <= 4; ++decimals)
            for (bool grouping : {true, false}) {
                const QString text = v.format(decimals, grouping);
                const auto back = Money::parse(text);
                ASSERT_TRUE(back.has_value()) << text.toStdString();
                // parse must return the value rounded half away to the shown decimals, which ties
                // format to that rule.
                EXPECT_EQ(*back, v.roundHalfAway(decimals)) << text.toStdString();
            }
    // These pin loop outcomes as literals: the rolled-over large amount, a single dot group of
    // three digits, and leading zeros beyond the digit count of kTop.
    EXPECT_EQ(Money::parse(QStringLiteral("100.000.000.000.000,00")), Money::fromUnits(100000000000000));
    EXPECT_EQ(Money::parse(QStringLiteral("7.100")), Money::fromUnits(7100));
    EXPECT_EQ(Money::parse(QStringLiteral("000000000000000")), Money());   // fifteen zeros are 0
    EXPECT_EQ(Money::parse(QStringLiteral("00000000000000000012,5")), Money::fromCents(1250));
    EXPECT_EQ(Money::parse(QStringLiteral("922.337.203.685.477")), kTop);
    // Refused: one unit above kTop, kTop with a fifth decimal, misplaced or mixed groups, repeated
    // separators and stray signs.
    for (const char* refused : {"922.337.203.685.478", "922337203685477,00005", "1.2.3,4", "1,2,3", "12.34.567",
                                "1.234.56", "1,234,56.7", "--1", "1-", "\xEF\xBC\x95"})
        EXPECT_FALSE(Money::parse(QString::fromUtf8(refused)).has_value()) << refused;
}

// The plain text of an amount reads back as the amount, whatever its
// decimals: "1.005" would read as 1005.
TEST(Money, PlainTextReadsBack)
{
    // Each text goes through parse, toPlainString and parse again. toPlainString keeps four
    // decimals, as the last check shows for 1,005, so a dot followed by exactly three digits never
    // appears.
    for (const char* text : {"1,005", "-1,005", "1234,567", "0,001", "1,0005", "12,5", "1005", "0", "-0,5"}) {
        const Money v = *Money::parse(QString::fromLatin1(text));
        EXPECT_EQ(Money::parse(v.toPlainString()), v) << text << " as " << v.toPlainString().toStdString();
    }
    EXPECT_EQ(Money::parse(QStringLiteral("1,005"))->toPlainString(), QStringLiteral("1.0050"));
}

// The digits of a typed decimal are read exactly and rounded once.
TEST(Money, DigitsAreRoundedOnceFromTheExactText)
{
    using R = Money::Rounding;
    // fromDigits takes a sign flag, the whole and fraction digit strings, the decimals to keep and
    // the rule, and returns raw units of four decimals.
    const struct {
        const char* whole;
        const char* fraction;
        int decimals;
        R rounding;
        std::int64_t raw;
    } cases[] = {
        {"0", "00500001", 2, R::HalfEven, 100}, {"0", "014999", 2, R::HalfEven, 100},
        {"0", "005", 2, R::HalfEven, 0},        {"0", "015", 2, R::HalfEven, 200},
        {"0", "005", 2, R::HalfAway, 100},      {"2", "5", 0, R::HalfEven, 20000},
        {"3", "5", 0, R::HalfEven, 40000},      {"1", "00004999", 4, R::HalfAway, 10000},
        {"1", "00005", 4, R::HalfEven, 10000},  {"", "5", 4, R::HalfAway, 5000},
    };
    // 1,00004999 to four decimals gives 1,0000, since it is rounded once from the full text;
    // rounding first to five places would give 1,00005 and then 1,0001 half away. An empty whole
    // part counts as zero.
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromDigits(false, QString::fromLatin1(c.whole), QString::fromLatin1(c.fraction), c.decimals,
                                    c.rounding),
                  Money::fromRaw(c.raw))
            << c.whole << "," << c.fraction;
    // Signs round symmetrically: -0,005 half away is -0,01.
    EXPECT_EQ(Money::fromDigits(true, u"0", u"005", 2, R::HalfAway), Money::fromCents(-1));
    // A whole part one above kTop's and a digit outside 0–9 give no value, while any number of
    // leading zeros is accepted.
    EXPECT_FALSE(Money::fromDigits(false, u"922337203685478", u"", 2, R::HalfEven));
    EXPECT_FALSE(Money::fromDigits(false, u"５", u"", 2, R::HalfEven));
    EXPECT_EQ(Money::fromDigits(false, u"000000000000000000001", u"", 2, R::HalfEven), Money::fromUnits(1));
    // asTyped writes a comma, no grouping and no trailing zeros, so raw 1250 shows as 0,125.
    EXPECT_EQ(Money::fromCents(1250).asTyped(), QStringLiteral("12,5"));
    EXPECT_EQ(Money::fromUnits(-3).asTyped(), QStringLiteral("-3"));
    EXPECT_EQ(Money::fromRaw(1250).asTyped(), QStringLiteral("0,125"));
}

// An operation whose result Money cannot hold fails; it never wraps, and the
// edges themselves round, negate and format exactly.
TEST(Money, NeverWraps)
{
    const Money one = Money::fromRaw(1);
    // kTop is raw 9223372036854770000, just under INT64_MAX, and the range is symmetric. One raw
    // unit beyond it must throw MoneyOutOfRange rather than wrap.
    EXPECT_THROW(kTop + one, lumiro::MoneyOutOfRange);
    EXPECT_EQ(Money::max(), kTop);
    EXPECT_EQ(Money::min(), -kTop);
    EXPECT_ANY_THROW(-kTop - one);
    Money m = kTop;
    // A failed compound assignment leaves its target unchanged, as the next check shows.
    EXPECT_ANY_THROW(m += one);
    EXPECT_EQ(m, kTop);
    EXPECT_ANY_THROW(m -= kTop * 3);
    EXPECT_ANY_THROW(kTop * 2);
    EXPECT_ANY_THROW(kTop * Money::fromUnits(2));
    // Dividing by 0,5 doubles kTop. The factories themselves refuse the int64 extremes and units
    // or cents beyond kTop.
    EXPECT_ANY_THROW(kTop.dividedBy(Money::fromRaw(5000)));
    EXPECT_ANY_THROW(Money::fromRaw(INT64_MIN));
    EXPECT_ANY_THROW(Money::fromRaw(INT64_MAX));
    EXPECT_ANY_THROW(Money::fromUnits(INT64_MAX / 1000));
    EXPECT_ANY_THROW(Money::fromCents(INT64_MIN / 10));

    // At the edges, negation, rounding, truncation, multiplication by one and formatting of ±kTop
    // stay inside the range.
    EXPECT_EQ(-(-kTop), kTop);
    EXPECT_EQ((-kTop).roundHalfAway(0), -kTop);
    EXPECT_EQ((-kTop).roundHalfEven(2), -kTop);
    // -kTop + 0,5 is …476,5, which half away goes back to -kTop. -kTop + 0,6 is …476,4, which goes
    // to …476, one unit above -kTop.
    EXPECT_EQ(Money::fromRaw(-kTop.raw() + 5000).roundHalfAway(0), -kTop);
    EXPECT_EQ(Money::fromRaw(-kTop.raw() + 6000).roundHalfAway(0), -kTop + Money::fromUnits(1));
    EXPECT_EQ((-kTop).format(2), QStringLiteral("-922.337.203.685.477,00"));
    EXPECT_EQ((-kTop).truncated(0), -kTop);
    EXPECT_EQ(kTop * Money::fromUnits(1), kTop);
    EXPECT_EQ((-kTop).dividedBy(-1), kTop);
    EXPECT_EQ(kTop - kTop, Money());
}
