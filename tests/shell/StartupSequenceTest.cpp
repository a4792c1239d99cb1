#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/PasswordHash.h"
#include "shell/StartupSequence.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::shell;

TEST(StartupSequence, VersionTest)
{
    struct Case {
        const char* appVer;
        bool compatible;
    } cases[] = {
        {"2.11.3", true}, {"2.6.9", true}, {"2.6.10", true}, {"2.10.1", true}, {"2.6", false}, {"2.6.1.1", false},
        {"2.61.0", false}, {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupSequence::versaoCompativel(QString::fromLatin1(c.appVer)), c.compatible) << c.appVer;
}

class StartupRun : public ::testing::TestWithParam<db::Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == db::Backend::Postgres && !test::postgresAvailable())
            GTEST_SKIP() << "no test server configured";
        folder_ = std::make_unique<test::TestDataFolder>(GetParam());
        session_.install = folder_->settings();
    }
    std::unique_ptr<test::TestDataFolder> folder_;
    Session session_;
};
LUMIRO_BOTH_ENGINES(StartupRun);

TEST_P(StartupRun, OpensThenRunsTheFixesAndTheChecksInOrder)
{
    QStringList order;
    StartupSequence::Hooks hooks;
    hooks.perStartFixes = [&order](Session& s) {
        ASSERT_TRUE(s.isOpen());
        order << QStringLiteral("fixes");
    };
    hooks.startupChecks = [&order](Session& s) {
        // The settings rows have been brought up to date before the checks.
        EXPECT_EQ(SetupRow::read(s.db()).moeda(), QStringLiteral("Euros"));
        order << QStringLiteral("checks");
        return true;
    };
    const StartupSequence::Result r = StartupSequence(hooks).run(session_);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("fixes"), QStringLiteral("checks")}));
    EXPECT_TRUE(session_.isOpen());
    EXPECT_TRUE(session_.db().tableExists(QStringLiteral("contas.TConta")));
}

TEST_P(StartupRun, AnyFailureLeavesNothingOpen)
{
    // A per-start fix that fails.
    StartupSequence::Hooks failing;
    failing.perStartFixes = [](Session&) { throw std::runtime_error("disco cheio"); };
    StartupSequence::Result r = StartupSequence(failing).run(session_);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(session_.isOpen());
    EXPECT_TRUE(r.message.startsWith(texto(txt::OcorreuUmErroNaAplicacao_11587)));
    EXPECT_TRUE(r.message.contains(QStringLiteral("disco cheio")));

    // Start-up checks that stop the start (they told the user themselves).
    StartupSequence::Hooks stopping;
    bool checked = false;
    stopping.startupChecks = [&checked](Session&) { return !(checked = true); };
    r = StartupSequence(stopping).run(session_);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_FALSE(session_.isOpen());

    // A database of the 2.6 series that the program cannot work on.
    {
        auto db = folder_->open();
        db->exec(QStringLiteral("UPDATE TSetup SET AppVer = '2.6'"));
    }
    r = StartupSequence().run(session_);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.warning);
    EXPECT_EQ(r.message, texto(txt::AAplicacaoNAOSeEncontraNa));
    EXPECT_FALSE(session_.isOpen());
}

TEST(StartupRunSqlite, AWrongDatabasePasswordEndsWithAMessage)
{
    test::TestDataFolder folder;
    folder.open();
    Session session;
    session.install = folder.settings();
    session.install.databasePassword = QStringLiteral("outra");
    session.install.oldDatabasePassword.clear();
    const StartupSequence::Result r = StartupSequence().run(session);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_FALSE(session.isOpen());
}

TEST_P(StartupRun, PasswordsLeftInClearAreHashedAtTheOpening)
{
    {
        auto db = folder_->open();
        // A password left in clear, as an older version stored it.
        test::addUser(*db, QStringLiteral("2"), QStringLiteral("Ana"), 1, db::Value(QStringLiteral("segredo")));
        db->exec(QStringLiteral("UPDATE TUtilizador SET Senha = '' WHERE CodUtilizador = '1'"));
        db->exec(QStringLiteral("UPDATE TSetup SET Moeda = 'Escudos'"));
    }
    ASSERT_TRUE(StartupSequence().run(session_).ok);
    const QString stored = session_.db().scalar(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = '2'")).toText();
    EXPECT_TRUE(password::isHash(stored));
    EXPECT_TRUE(password::verify(QStringLiteral("SEGREDO"), stored));
    EXPECT_TRUE(session_.db().scalar(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = '1'")).isNull());
    EXPECT_EQ(SetupRow::read(session_.db()).moeda(), QStringLiteral("Euros"));
}
