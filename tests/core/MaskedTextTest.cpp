#include "core/MaskedText.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(MaskedText, ShowsStoredTextsInTheirMasks)
{
    const struct {
        const char* stored;
        const char* mask;
        const char* shown;
    } cases[] = {
        {"", "##,##", "__,__"},          {"5", "##", "5_"},           {"5", "##,##", "5_,__"},
        {"10,00", "##,##", "10,00"},     {"4_,5_", "##,##", "4_,5_"}, {"12", "###", "12_"},
        {"2024", "####", "2024"},        {"15-02-2024", "##-##-####", "15-02-2024"},
        {"", "##-##-####", "__-__-____"}, {"  7 ", "###", "7__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(masked::display(QString::fromLatin1(c.stored), QString::fromLatin1(c.mask)), QString::fromLatin1(c.shown))
            << c.stored << " in " << c.mask;
}

TEST(MaskedText, RateBoxesReadPromptsAsZeros)
{
    EXPECT_EQ(masked::value(QStringLiteral("4_,5_")), Money::fromCents(4050));
    EXPECT_EQ(masked::value(QStringLiteral("5_,__")), Money::fromUnits(50));
    EXPECT_EQ(masked::value(QStringLiteral("05,__")), Money::fromUnits(5));
    EXPECT_EQ(masked::value(QStringLiteral("__,__")), Money());
    EXPECT_EQ(masked::value(QString()), Money());
    EXPECT_EQ(masked::zerosForPrompts(QStringLiteral("5_,__")), QStringLiteral("50,00"));
}

TEST(MaskedText, EmptinessAndLeadingNumbers)
{
    EXPECT_TRUE(masked::isEmpty(QStringLiteral("__,__")));
    EXPECT_TRUE(masked::isEmpty(QStringLiteral("__-__-____")));
    EXPECT_TRUE(masked::isEmpty(QString()));
    EXPECT_FALSE(masked::isEmpty(QStringLiteral("_0,__")));
    EXPECT_EQ(masked::leadingNumber(QStringLiteral("5__")), 5);
    EXPECT_EQ(masked::leadingNumber(QStringLiteral("12_")), 12);
    EXPECT_EQ(masked::leadingNumber(QStringLiteral("___")), 0);
    EXPECT_EQ(masked::leadingNumber(QStringLiteral("_5_")), 0);
}

TEST(MaskedText, RatesAndNumbersAsBoxesShowThem)
{
    EXPECT_EQ(masked::rate(Money::fromCents(550)), QStringLiteral("05,50"));
    EXPECT_EQ(masked::rate(Money::fromUnits(10)), QStringLiteral("10,00"));
    EXPECT_EQ(masked::rate(Money::fromRaw(12345)), QStringLiteral("01,23"));
    EXPECT_EQ(masked::number(5, 2), QStringLiteral("5_"));
    EXPECT_EQ(masked::number(std::nullopt, 3), QStringLiteral("___"));
    EXPECT_EQ(masked::qtInputMask(QStringLiteral("##,##")), QStringLiteral("00,00;_"));
    EXPECT_EQ(masked::qtInputMask(QStringLiteral("##-##-####")), QStringLiteral("00-00-0000;_"));
}
