/*
 * Tests masked, which fits stored text and amounts into edit masks and reads them back. In a mask,
 * "#" is a digit, "a" is a letter or digit, "_" marks an empty position, and other characters are
 * kept. display() fills a mask from stored text. readNumber() reads a box into Money or a refusal,
 * numberShown() and numberText() format Money, and fits() says whether a text reads back as itself
 * inside the mask. qtInputMask() converts a mask to Qt's input-mask syntax.
 */
#include "core/MaskedText.h"
#include "core/TextIds.h"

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
    // Stored digits fill from the left and are trimmed first ("  7 " in "###" gives "7__"). A
    // stored text that already has the separators is kept as it is.
    for (const auto& c : cases)
        EXPECT_EQ(masked::display(QString::fromLatin1(c.stored), QString::fromLatin1(c.mask)), QString::fromLatin1(c.shown))
            << c.stored << " in " << c.mask;
}

TEST(MaskedText, RateBoxesReadPromptsAsZeros)
{
    const QString rate = QStringLiteral("##,##");
    // Blanks read as zeros: "4_,5_" is 40,50, that is 4050 cents, and "5_,__" is 50.
    EXPECT_EQ(masked::readNumber(QStringLiteral("4_,5_"), rate).value(), Money::fromCents(4050));
    EXPECT_EQ(masked::readNumber(QStringLiteral("5_,__"), rate).value(), Money::fromUnits(50));
    EXPECT_EQ(masked::readNumber(QStringLiteral("05,__"), rate).value(), Money::fromUnits(5));
    EXPECT_EQ(masked::readNumber(QStringLiteral("__,__"), rate).value(), Money());
    EXPECT_EQ(masked::readNumber(QString(), rate).value(), Money());
    EXPECT_EQ(masked::blanksAsZeros(QStringLiteral("5_,__")), QStringLiteral("50,00"));
}

// A rate box reads its text once, for its check and its save; a value its
// mask cannot hold is shown whole and reads back as it was.
TEST(MaskedText, RateBoxesShowWholeWhatTheirMaskCannotHold)
{
    const QString rate = QStringLiteral("##,##");
    const struct {
        std::int64_t raw;
        const char* mask;
        const char* shown;
        bool fits; // shown in the mask, else whole in a plain box
    } shown[] = {
        {55000, "##,##", "05,50", true},    {0, "##,##", "00,00", true},     {999900, "##,##", "99,99", true},
        {1234500, "##,##", "123,45", false}, {-50000, "##,##", "-5", false},  {12345, "##,##", "1,2345", false},
        {122500, "##,#", "12,25", false},    {999000, "##,#", "99,9", true},  {-100, "##,##", "-0,01", false},
        // Whole numbers of three or four digits fit the mask's positions
        // but would read as another rate there: shown whole.
        {1000000, "##,##", "100", false},   {6080000, "##,##", "608", false}, {12340000, "##,##", "1234", false},
        {1000000, "##,#", "100", false},    {9990000, "##,#", "999", false},
    };
    // Money::fromRaw holds four decimals, so 55000 is 5,5. Every case must read back to the same
    // raw value. fits records whether the text sits inside the mask or is shown whole in a plain
    // box.
    for (const auto& c : shown) {
        const QString mask = QString::fromLatin1(c.mask);
        const QString text = masked::numberShown(Money::fromRaw(c.raw), mask);
        EXPECT_EQ(text, QString::fromLatin1(c.shown)) << c.raw;
        EXPECT_EQ(masked::readNumber(text, mask).value(), Money::fromRaw(c.raw)) << c.shown;
        EXPECT_EQ(masked::fits(text, mask), c.fits) << c.shown;
    }
    // Refused: a group separator, too many digits, two commas, a lone sign, a letter and an inner
    // space.
    for (const char* refused : {"ï¼" "5,00", "12.345,67", "999999999999999", "1,2,3", "-", "5a,00", "1 2"})
        EXPECT_EQ(masked::readNumber(QString::fromUtf8(refused), rate).refusal(), txt::ValorInvalido) << refused;
    // In a rate box's mask a text fits only where it reads as itself.
    EXPECT_FALSE(masked::fits(QStringLiteral("100"), rate));
    // "5" alone would read as 50 in this mask, and "100" as another rate, while "10" reads as 10.
    EXPECT_FALSE(masked::fits(QStringLiteral("5"), rate));
    EXPECT_TRUE(masked::fits(QStringLiteral("10"), rate));
    EXPECT_TRUE(masked::fits(QStringLiteral("4_,5_"), rate));
    EXPECT_TRUE(masked::fits(QStringLiteral("50,0"), QStringLiteral("##,#")));
    EXPECT_TRUE(masked::fits(QStringLiteral("5"), QStringLiteral("##")));
    EXPECT_FALSE(masked::fits(QStringLiteral("1234"), QStringLiteral("###")));
    EXPECT_EQ(masked::number(QStringLiteral("-5")), -5);
    EXPECT_TRUE(masked::isEmpty(QStringLiteral("ï¼_,__")));
}

TEST(MaskedText, EmptinessAndNumbers)
{
    EXPECT_TRUE(masked::isEmpty(QStringLiteral("__,__")));
    EXPECT_TRUE(masked::isEmpty(QStringLiteral("__-__-____")));
    EXPECT_TRUE(masked::isEmpty(QString()));
    // A single typed digit makes the box non-empty.
    EXPECT_FALSE(masked::isEmpty(QStringLiteral("_0,__")));
}

TEST(MaskedText, RatesAndNumbersAsBoxesShowThem)
{
    EXPECT_EQ(masked::numberText(Money::fromUnits(10), QStringLiteral("##,##")), QStringLiteral("10,00"));
    // An integer is padded with prompts to the given width, and no value gives all prompts.
    EXPECT_EQ(masked::number(5, 2), QStringLiteral("5_"));
    EXPECT_EQ(masked::number(std::nullopt, 3), QStringLiteral("___"));
    // "#" becomes Qt's digit "0", and ";_" sets the blank character.
    EXPECT_EQ(masked::qtInputMask(QStringLiteral("##,##")), QStringLiteral("00,00;_"));
    EXPECT_EQ(masked::qtInputMask(QStringLiteral("##-##-####")), QStringLiteral("00-00-0000;_"));
}

TEST(MaskedText, StoredValuesOfSettingsBoxes)
{
    struct Case { const char* stored; const char* mask; const char* shown; };
    const Case cases[] = {
        {"5", "##", "5_"},       {"30", "###", "30_"},     {"", "##,#", "__,_"},
        {"05,5", "##,#", "05,5"}, {"", "##,##", "__,__"},  {"123456789", "##########", "123456789_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(masked::display(QString::fromUtf8(c.stored), QString::fromUtf8(c.mask)), QString::fromUtf8(c.shown))
            << c.stored << " in " << c.mask;
}

TEST(MaskedText, ReadingBoxes)
{
    // Rate and percentage boxes read "_" as "0": a half-filled box is a number.
    struct Rate { const char* box; const char* mask; std::int64_t cents; };
    // "5_,_" in "##,#" reads as 50,0, that is 5000 cents.
    const Rate rates[] = {{"__,__", "##,##", 0}, {"05,50", "##,##", 550}, {"5_,_", "##,#", 5000},
                          {"12,5_", "##,##", 1250}, {"", "##,##", 0}, {"__,_", "##,#", 0}};
    for (const Rate& r : rates)
        EXPECT_EQ(masked::readNumber(QString::fromUtf8(r.box), QString::fromUtf8(r.mask)).value(),
                  Money::fromCents(r.cents))
            << r.box;

    // Day counts and tax numbers are the digits typed.
    struct Whole { const char* box; std::int64_t n; };
    // Whole numbers take only the typed digits, so "_5" and "5_" are both 5. Unlike rates, their
    // blanks do not become zeros.
    const Whole wholes[] = {{"5_", 5}, {"_5", 5}, {"30_", 30}, {"___", 0}, {"0__", 0}, {"123456789_", 123456789}};
    for (const Whole& w : wholes)
        EXPECT_EQ(masked::number(QString::fromUtf8(w.box)), w.n) << w.box;

    EXPECT_TRUE(masked::isEmpty(QStringLiteral("__,_")));
    EXPECT_TRUE(masked::isEmpty(QString()));
    EXPECT_FALSE(masked::isEmpty(QStringLiteral("0__")));
    EXPECT_FALSE(masked::isEmpty(QStringLiteral("_,5")));
}

TEST(MaskedText, NumbersInTheShapeOfAMask)
{
    struct Case { std::int64_t raw; const char* mask; const char* text; };
    const Case cases[] = {
        {55000, "##,##", "05,50"}, {55000, "##,#", "05,5"},   {0, "##,##", "00,00"},
        {120000, "###", "012"},    {1234500, "##,##", "123,45"},
        // Four decimals stored, two shown: halves away from zero.
        {12345, "##,##", "01,23"}, {12355, "##,##", "01,24"}, {12250, "##,##", "01,23"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(masked::numberText(Money::fromRaw(c.raw), QString::fromUtf8(c.mask)), QString::fromUtf8(c.text))
            << c.raw << " in " << c.mask;

    EXPECT_EQ(masked::blanksAsZeros(QStringLiteral("5_,_")), QStringLiteral("50,0"));
    // A box with no digit stays all prompts, so it still reads as empty.
    EXPECT_EQ(masked::blanksAsZeros(QStringLiteral("__,_")), QStringLiteral("__,_"));
}

TEST(MaskedText, LetterOrDigitPositions)
{
    // Positions marked "a" take letters or digits, and letters in either case fit there. In Qt's
    // syntax "a" maps to "n".
    const QString card = QStringLiteral("##########-#-aaa");
    EXPECT_EQ(masked::emptyText(card), QStringLiteral("__________-_-___"));
    EXPECT_EQ(masked::display(QStringLiteral("1234567890-1-ZZ4"), card), QStringLiteral("1234567890-1-ZZ4"));
    EXPECT_TRUE(masked::fits(QStringLiteral("1234567890-1-zz4"), card));
    // A letter in a digit position does not fit.
    EXPECT_FALSE(masked::fits(QStringLiteral("12345A7890-1-ZZ4"), card));
    EXPECT_EQ(masked::qtInputMask(card), QStringLiteral("0000000000-0-nnn;_"));
    EXPECT_EQ(masked::display(QStringLiteral("P12345"), QStringLiteral("a#####")), QStringLiteral("P12345"));
}

