#include "core/Money.h"

#include <gtest/gtest.h>

using lumiro::Money;

namespace {
Money m(const char* text) { return *Money::parse(QString::fromUtf8(text)); }
}

TEST(Money, SumsAreExact)
{
    EXPECT_EQ(m("0,1") + m("0,2"), m("0,30"));
    EXPECT_EQ((m("0,1") + m("0,2")).format(), QStringLiteral("0,30"));
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += m("0,01");
    EXPECT_EQ(total.format(), QStringLiteral("10,00"));
}

TEST(Money, RoundingRules)
{
    struct Case { const char* in; const char* halfEven; const char* halfAway; };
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
    EXPECT_EQ(m("2,5").roundHalfEven(0), m("2"));
    EXPECT_EQ(m("3,5").roundHalfEven(0), m("4"));
    EXPECT_EQ(m("2,5").roundHalfAway(0), m("3"));
}

TEST(Money, ParsesBothSeparatorsAndRefusesJunk)
{
    EXPECT_EQ(m("12,5"), Money::fromCents(1250));
    EXPECT_EQ(m("12.5"), Money::fromCents(1250));
    EXPECT_EQ(m(" 1.234,56 "), Money::fromCents(123456));
    EXPECT_EQ(m("1,234.56"), Money::fromCents(123456));
    EXPECT_EQ(m("-7"), Money::fromUnits(-7));
    EXPECT_EQ(m(",5"), Money::fromCents(50));
    EXPECT_EQ(m("1234,5 €"), Money::fromCents(123450));
    EXPECT_FALSE(Money::parse(QString()));
    EXPECT_FALSE(Money::parse(QStringLiteral("abc")));
    EXPECT_FALSE(Money::parse(QStringLiteral("1,2x")));
    EXPECT_EQ(Money::parseOrZero(QStringLiteral("x")), Money());
}

TEST(Money, FormatsPortugueseStyleWhateverTheLocale)
{
    EXPECT_EQ(m("1234,5").format(), QStringLiteral("1.234,50"));
    EXPECT_EQ(m("1234567,5").format(), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(m("-1234567,505").format(), QStringLiteral("-1.234.567,51"));
    EXPECT_EQ(m("999").format(0), QStringLiteral("999"));
    EXPECT_EQ(m("12,5").format(3), QStringLiteral("12,500"));
    EXPECT_EQ(m("1234,5").format(2, false), QStringLiteral("1234,50"));
    EXPECT_EQ(m("5").formatCurrency(), QStringLiteral("5,00 \u20AC"));
    EXPECT_EQ(m("-12,05").toPlainString(), QStringLiteral("-12.05"));
}

TEST(Money, ProductsAndQuotientsRoundToFourDecimals)
{
    // 1.000,00 at 4,75 % a year for 31 days: 1000 * 0.0475 * 31 / 365
    const Money interest = (m("1000") * m("0,0475") * 31).dividedBy(365);
    EXPECT_EQ(interest.roundHalfAway(2), m("4,03"));
    EXPECT_EQ(m("10").dividedBy(m("3")), Money::fromRaw(33333));
    EXPECT_EQ(m("10").dividedBy(Money()), Money());
    EXPECT_EQ(m("2").dividedBy(3), Money::fromRaw(6667));
}

TEST(Money, MulDivRoundsOnceHalfToEven)
{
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
    for (const Case& c : cases)
        EXPECT_EQ(lumiro::mulDivRoundHalfEven(c.a, c.b, c.divisor), c.expected) << c.a << " " << c.b << " " << c.divisor;
}
