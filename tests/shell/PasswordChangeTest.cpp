/*
 * Tests PasswordChange::change against a user made in SetUp: user 4 at level 2 with password
 * "porto", who is also the session's user. One test feeds refused attempts and checks each outcome
 * and message. It then checks that the stored Senha value is unchanged and that an unknown session
 * user gives UserNotFound. The other test checks that differently cased input is accepted and
 * stored as a hash that verifies the new password, not the old one.
 */
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/PasswordChange.h"
#include "shell/PasswordHash.h"
#include "ShellFixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;

class PasswordChanges : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // Stops when the base SetUp skipped the test, so nothing is written for a skipped engine.
        if (IsSkipped())
            return;
        test::addUser(db(), QStringLiteral("4"), QStringLiteral("Rui"), 2, QStringLiteral("porto"));
        test::setRights(db(), QStringLiteral("4"), QStringLiteral("Utilizador"), 1, 1);
        session().userCode = QStringLiteral("4");
        session().userLevel = 2;
    }
    // Reads user 4's stored password value as text, whatever form it has.
    QString stored() { return db().scalar(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = '4'")).toText(); }
};
LUMIRO_BOTH_ENGINES(PasswordChanges);

TEST_P(PasswordChanges, RefusalsLeaveThePasswordAlone)
{
    const QString before = stored();
    struct Case {
        const char* current;
        const char* newPassword;
        const char* confirmation;
        PasswordChange::Outcome outcome;
        QString message;
    } cases[] = {
        {"lisboa", "braga", "braga", PasswordChange::Outcome::WrongCurrent, texto(txt::SenhaActualErrada)},
        {"porto", "braga", "braga2", PasswordChange::Outcome::Mismatch,
         texto(txt::ContraSenhaInvalida) + QStringLiteral("\n Tente novamente!")},
        {"porto", "", "", PasswordChange::Outcome::EmptyNew, texto(txt::SenhaInvalida)},
    };
    // Only the first case gives a wrong current password; the other two are refused for the new
    // value, and each message must match exactly.
    for (const Case& c : cases) {
        const PasswordChange::Result r =
            PasswordChange::change(session(), QString::fromLatin1(c.current), QString::fromLatin1(c.newPassword),
                                   QString::fromLatin1(c.confirmation));
        EXPECT_EQ(r.outcome, c.outcome) << c.current << "/" << c.newPassword;
        EXPECT_EQ(r.message, c.message) << c.current << "/" << c.newPassword;
    }
    // None of the refusals may change the stored value.
    EXPECT_EQ(stored(), before);

    // No user 9 is added, so even user 4's right password yields UserNotFound.
    session().userCode = QStringLiteral("9");
    EXPECT_EQ(PasswordChange::change(session(), QStringLiteral("porto"), QStringLiteral("a"), QStringLiteral("a")).outcome,
              PasswordChange::Outcome::UserNotFound);
}

TEST_P(PasswordChanges, CurrentAndConfirmationCompareWithoutRegardToCase)
{
    const PasswordChange::Result r =
        PasswordChange::change(session(), QStringLiteral("PORTO"), QStringLiteral("Braga"), QStringLiteral("bRAGA"));
    ASSERT_EQ(r.outcome, PasswordChange::Outcome::Saved);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(password::isHash(stored()));
    EXPECT_TRUE(password::verify(QStringLiteral("braga"), stored()));
    EXPECT_FALSE(password::verify(QStringLiteral("porto"), stored()));
    // section(1, 1) takes the field between the first and second '$'. For "pbkdf2-sha256$2000$..."
    // that is 2000, the iteration count, and a change must use at least the default.
    EXPECT_GE(stored().section(QLatin1Char('$'), 1, 1).toInt(), password::kDefaultIterations);
}
