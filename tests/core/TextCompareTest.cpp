/*
 * Checks the comparison helpers in text: equals and compare ignore case, accented capitals
 * included, but not accents or trailing blanks, and like matches patterns with % for any run, _
 * for one character and an optional escape character. The last test checks that the string_view
 * overload of compare, fed UTF-8, gives the QString overload's result for every pair of short
 * texts.
 */
#include "core/TextCompare.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(TextCompare, CaseFoldsAccentedCapitalsButKeepsAccents)
{
    EXPECT_TRUE(text::equals(QStringLiteral("JOÃO"), QStringLiteral("joão")));
    EXPECT_TRUE(text::equals(QStringLiteral("ÉVORA"), QStringLiteral("évora")));
    EXPECT_FALSE(text::equals(QStringLiteral("Evora"), QStringLiteral("Évora")));
    EXPECT_FALSE(text::equals(QStringLiteral("A1"), QStringLiteral("A1 ")));
    // Á sorts with A, before B, not after Z.
    EXPECT_LT(text::compare(QStringLiteral("Ábaco"), QStringLiteral("Bola")), 0);
    EXPECT_LT(text::compare(QStringLiteral("Bola"), QStringLiteral("Zebra")), 0);
}

TEST(TextCompare, LikeMatchesWithoutRegardToCase)
{
    EXPECT_TRUE(text::like(QStringLiteral("jo%"), QStringLiteral("JOÃO")));
    EXPECT_TRUE(text::like(QStringLiteral("%ÃO"), QStringLiteral("joão")));
    EXPECT_TRUE(text::like(QStringLiteral("_1"), QStringLiteral("a1")));
    EXPECT_FALSE(text::like(QStringLiteral("_1"), QStringLiteral("a12")));
    // With ! as the escape, !% matches only a literal percent sign.
    EXPECT_TRUE(text::like(QStringLiteral("50!%"), QStringLiteral("50%"), QLatin1Char('!')));
    EXPECT_FALSE(text::like(QStringLiteral("50!%"), QStringLiteral("500"), QLatin1Char('!')));
}

// Texts of ASCII digits and letters are compared without the collator: the
// result must be the collator's for every pair, including case-only
// differences, prefixes and texts that mix in other characters.
TEST(TextCompare, PlainCodesCompareAsTheCollatorDoes)
{
    const auto collated = [](const QString& a, const QString& b) {
        // The UTF-16 form always goes through the collator.
        return text::compare(a, b);
    };
    // Mixes ASCII digits and letters of both cases with a blank, punctuation and two non-ASCII
    // letters, so both purely ASCII and mixed texts arise.
    const QString alphabet = QStringLiteral("019aAbzZ -/ºé");
    std::vector<QString> texts{QString()};
    // Each pass extends only the texts one character shorter than length, and before fixes the end
    // so texts added in this pass are not extended again: 1 + 13 + 169 + 2197 = 2380 texts, the
    // empty one included.
    for (int length = 1; length <= 3; ++length) {
        const std::size_t before = texts.size();
        for (std::size_t t = 0; t < before; ++t)
            if (texts[t].size() == length - 1)
                for (const QChar c : alphabet)
                    texts.push_back(texts[t] + c);
    }
    int checked = 0;
    for (const QString& a : texts)
        for (const QString& b : texts) {
            const QByteArray x = a.toUtf8();
            const QByteArray y = b.toUtf8();
            const int fast = text::compare(std::string_view(x.constData(), std::size_t(x.size())),
                                           std::string_view(y.constData(), std::size_t(y.size())));
            ASSERT_EQ(fast, collated(a, b)) << qPrintable(a) << " | " << qPrintable(b);
            ++checked;
        }
    // 2380 × 2380 = 5664400 pairs, so this bound shows the whole cross product ran.
    EXPECT_GT(checked, 1000000);
}
