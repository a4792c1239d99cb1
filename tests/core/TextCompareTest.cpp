#include "core/TextCompare.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(TextCompare, CaseFoldsAccentedCapitalsButKeepsAccents)
{
    EXPECT_TRUE(text::equals(QStringLiteral("JOÃO"), QStringLiteral("joão")));
    EXPECT_TRUE(text::equals(QStringLiteral("ÉVORA"), QStringLiteral("évora")));
    EXPECT_FALSE(text::equals(QStringLiteral("Evora"), QStringLiteral("Évora")));
    EXPECT_FALSE(text::equals(QStringLiteral("A1"), QStringLiteral("A1 ")));
    EXPECT_LT(text::compare(QStringLiteral("Ábaco"), QStringLiteral("Bola")), 0);
    EXPECT_LT(text::compare(QStringLiteral("Bola"), QStringLiteral("Zebra")), 0);
}

TEST(TextCompare, LikeMatchesWithoutRegardToCase)
{
    EXPECT_TRUE(text::like(QStringLiteral("jo%"), QStringLiteral("JOÃO")));
    EXPECT_TRUE(text::like(QStringLiteral("%ÃO"), QStringLiteral("joão")));
    EXPECT_TRUE(text::like(QStringLiteral("_1"), QStringLiteral("a1")));
    EXPECT_FALSE(text::like(QStringLiteral("_1"), QStringLiteral("a12")));
    EXPECT_TRUE(text::like(QStringLiteral("50!%"), QStringLiteral("50%"), QLatin1Char('!')));
    EXPECT_FALSE(text::like(QStringLiteral("50!%"), QStringLiteral("500"), QLatin1Char('!')));
}
