/*
 * Checks the password hash format and the verify rules without a database. hash() yields a
 * "pbkdf2-sha256$<iterations>$..." string with its own salt. verify() ignores letter case but
 * nothing else, and no stored value matches unless it is a well-formed hash of the given password.
 */
#include "shell/PasswordHash.h"

#include <gtest/gtest.h>

using namespace lumiro::shell;

TEST(PasswordHash, StoresNoClearTextAndComparesWithoutRegardToCase)
{
    // 2000 iterations keep the test quick; the count appears as the second '$' field.
    const QString stored = password::hash(QStringLiteral("Segredo é meu"), 2000);
    EXPECT_TRUE(password::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Segredo"), Qt::CaseInsensitive));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$2000$")));

    EXPECT_TRUE(password::verify(QStringLiteral("Segredo é meu"), stored));
    EXPECT_TRUE(password::verify(QStringLiteral("SEGREDO É MEU"), stored));
    EXPECT_TRUE(password::verify(QStringLiteral("segredo é meu"), stored));
    // Only letter case is ignored: a dropped accent or a trailing space fails, and so does an
    // empty password.
    EXPECT_FALSE(password::verify(QStringLiteral("Segredo e meu"), stored));
    EXPECT_FALSE(password::verify(QStringLiteral("Segredo é meu "), stored));
    EXPECT_FALSE(password::verify(QString(), stored));
}

TEST(PasswordHash, EachHashHasItsOwnSalt)
{
    const QString a = password::hash(QStringLiteral("abc"), 1000);
    const QString b = password::hash(QStringLiteral("abc"), 1000);
    // Equal passwords give different strings, so the salt is per hash, yet both verify regardless
    // of case.
    EXPECT_NE(a, b);
    EXPECT_TRUE(password::verify(QStringLiteral("ABC"), a));
    EXPECT_TRUE(password::verify(QStringLiteral("ABC"), b));
    // The default is a slow hash.
    EXPECT_GE(password::kDefaultIterations, 600000);
}

TEST(PasswordHash, NothingButAHashMatches)
{
    // A password left in clear, an empty or damaged value: never a match.
    for (const QString& stored : {QString(), QString(QStringLiteral("")), QString(QStringLiteral("abc")),
                                  QString(QStringLiteral("pbkdf2-sha256$x$AAAA$AAAA")),
                                  QString(QStringLiteral("pbkdf2-sha256$1000$AAAA$AAAA"))}) {
        // The last two values have the hash's shape: one has a non-numeric count, the other a
        // digest that does not match "abc". Neither matches even an empty password.
        EXPECT_FALSE(password::verify(QStringLiteral("abc"), stored)) << stored.toStdString();
        EXPECT_FALSE(password::verify(QString(), stored)) << stored.toStdString();
    }
    EXPECT_FALSE(password::isHash(QStringLiteral("abc")));
}
