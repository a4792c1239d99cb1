/*
 * Checks the login rules against a database of each engine: which users are listed, how typed
 * passwords are matched, what a login writes into the session, the administrator's first password
 * and the delay after failures. The fixture starts each database test logged out, with a known
 * administrator password and three users of its own besides the administrator: one
 * Spanish-speaking and one inactive.
 */
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/Login.h"
#include "shell/PasswordChange.h"
#include "shell/PasswordHash.h"
#include "ShellFixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;

class LoginLogic : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base fixture has skipped the test there is no database to fill, so the users
        // are not added.
        if (IsSkipped())
            return;
        test::logOut(session());
        test::setAdministratorPassword(db(), QStringLiteral("Admin"));
        test::addUser(db(), QStringLiteral("10"), QStringLiteral("Zé"), 2, QStringLiteral("lisboa"));
        test::addUser(db(), QStringLiteral("2"), QStringLiteral("Pilar"), 3, QStringLiteral("Madrid"), QStringLiteral("ES"));
        test::addUser(db(), QStringLiteral("3"), QStringLiteral("Inativo"), 1, QStringLiteral("x"), QStringLiteral("PT"),
                      false);
    }
};
LUMIRO_BOTH_ENGINES(LoginLogic);

TEST_P(LoginLogic, ListsTheActiveUsersInCodeOrder)
{
    const auto users = Login::activeUsers(db());
    // The administrator plus users 2 and 10; the inactive user 3 is left out. Codes sort as
    // numbers, so text order 1, 10, 2 would fail here.
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].code, QStringLiteral("1"));
    EXPECT_EQ(users[1].code, QStringLiteral("2"));
    EXPECT_EQ(users[1].language, QStringLiteral("ES"));
    EXPECT_EQ(users[2].code, QStringLiteral("10"));
    EXPECT_EQ(users[2].name, QStringLiteral("Zé"));
}

TEST_P(LoginLogic, PasswordsCompareWithoutRegardToCase)
{
    struct Case {
        const char* code;
        const char* typed;
        Login::Outcome outcome;
        int text;
    } cases[] = {
        {"10", "LISBOA", Login::Outcome::Ok, 0},
        {"10", "Lisboa", Login::Outcome::Ok, 0},
        {"10", "lisbo", Login::Outcome::WrongPassword, txt::SenhaInvalida},
        {"10", "", Login::Outcome::WrongPassword, txt::SenhaInvalida},
        {"3", "x", Login::Outcome::UserNotFound, txt::UtilizadorInexistente}, // inactive users cannot log in
        {"77", "x", Login::Outcome::UserNotFound, txt::UtilizadorInexistente},
    };
    for (const Case& c : cases) {
        const Login::Attempt a = Login::authenticate(session(), QString::fromLatin1(c.code), QString::fromUtf8(c.typed));
        EXPECT_EQ(a.outcome, c.outcome) << c.code << " " << c.typed;
        EXPECT_EQ(a.textId, c.text) << c.code << " " << c.typed;
    }
}

TEST_P(LoginLogic, ASuccessfulLoginFillsTheSession)
{
    // A failure leaves no user but already speaks the chosen user's language.
    EXPECT_EQ(Login::authenticate(session(), QStringLiteral("2"), QStringLiteral("x")).outcome,
              Login::Outcome::WrongPassword);
    EXPECT_TRUE(session().userCode.isEmpty());
    EXPECT_EQ(session().languageOffset, kSpanishOffset);

    ASSERT_EQ(Login::authenticate(session(), QStringLiteral("2"), QStringLiteral("madrid")).outcome, Login::Outcome::Ok);
    EXPECT_EQ(session().userCode, QStringLiteral("2"));
    EXPECT_EQ(session().userName, QStringLiteral("Pilar"));
    EXPECT_EQ(session().userLevel, 3);
    EXPECT_EQ(session().languageOffset, kSpanishOffset);

    ASSERT_EQ(Login::authenticate(session(), QStringLiteral("1"), QStringLiteral("ADMIN")).outcome, Login::Outcome::Ok);
    // The administrator gets level 5 and language offset 0, replacing Pilar's Spanish offset from
    // the previous login.
    EXPECT_EQ(session().userLevel, 5);
    EXPECT_EQ(session().languageOffset, 0);
}

TEST_P(LoginLogic, TheAdministratorChoosesAPasswordAtTheFirstStart)
{
    db().exec(QStringLiteral("UPDATE TUtilizador SET Senha = NULL WHERE CodUtilizador = '1'"));
    EXPECT_TRUE(Login::administratorNeedsPassword(db()));
    // Without a password nobody gets in: there are no default credentials.
    EXPECT_EQ(Login::authenticate(session(), QStringLiteral("1"), QString()).outcome, Login::Outcome::WrongPassword);

    // The return value is a text id, 0 on success: an empty password is refused first, then a
    // confirmation that differs.
    EXPECT_EQ(Login::setAdministratorPassword(db(), QString(), QString()), txt::SenhaInvalida);
    EXPECT_EQ(Login::setAdministratorPassword(db(), QStringLiteral("Novo"), QStringLiteral("Nova")),
              txt::ContraSenhaInvalida);
    EXPECT_TRUE(Login::administratorNeedsPassword(db()));

    // The confirmation is compared without regard to case, as the login is.
    EXPECT_EQ(Login::setAdministratorPassword(db(), QStringLiteral("Novo1"), QStringLiteral("NOVO1")), 0);
    EXPECT_FALSE(Login::administratorNeedsPassword(db()));
    EXPECT_EQ(Login::authenticate(session(), QStringLiteral("1"), QStringLiteral("novo1")).outcome, Login::Outcome::Ok);
}

TEST(LoginDelay, GrowsWithEachFailure)
{
    struct Case {
        int failures;
        int delay;
    } cases[] = {{0, 0}, {1, 1000}, {2, 2000}, {3, 4000}, {4, 8000}, {9, 8000}};
    // The delay doubles per failure from the base and stops at eight times it: 1 gives 1000, 3
    // gives 4000, 4 and 9 both give 8000.
    for (const Case& c : cases)
        EXPECT_EQ(Login::delayAfterFailures(c.failures, 1000), c.delay) << c.failures;
    EXPECT_EQ(Login::delayAfterFailures(5, 0), 0);
    EXPECT_EQ(Login::languageOffset(QStringLiteral("PT")), 0);
    EXPECT_EQ(Login::languageOffset(QStringLiteral("ES")), kSpanishOffset);
    // Any code other than "PT", even an empty one, takes the Spanish offset.
    EXPECT_EQ(Login::languageOffset(QString()), kSpanishOffset);
}
