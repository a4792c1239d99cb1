/*
 * Tests StartupSequence in two parts: the check of a stored AppVer against the program, and a run
 * that opens the session, calls the perStartFixes hook and then the startupChecks hook. StartupRun
 * runs on both engines. Each test gets a fresh data folder, and that folder's settings become the
 * session's installation settings. The failure cases check that a failed run leaves the session
 * closed and returns the expected message or warning. For a refused server start, they also check
 * that the database's table list is unchanged. One case checks that a password stored in clear is
 * hashed, and an old currency replaced, when the database opens.
 */
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/Schema.h"
#include "shell/PasswordHash.h"
#include "shell/StartupSequence.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace lumiro;
using namespace lumiro::shell;

// Each case pairs a stored version with the expected answer. "2.61.0" is refused though its text
// starts with "2.6", while "2.6.10" passes, so the parts are compared as numbers, not as text. An
// empty version is accepted.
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

// Skips Postgres when no test server is set. Otherwise it builds the data folder and hands its
// settings to a session that is not yet open, so each run does the opening itself.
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
    // The hooks append to order, so the final comparison shows both that they ran and in which
    // sequence.
    QStringList order;
    StartupSequence::Hooks hooks;
    hooks.perStartFixes = [&order](Session& s) {
        // Asserting inside the hook proves the database is already open when perStartFixes is
        // called. A failed ASSERT here only leaves the lambda.
        ASSERT_TRUE(s.isOpen());
        order << QStringLiteral("fixes");
    };
    hooks.startupChecks = [&order](Session& s) {
        // The settings rows have been brought up to date before the checks.
        EXPECT_EQ(SetupRow::read(s.db()).moeda(), QStringLiteral("Euros"));
        order << QStringLiteral("checks");
        // Returning true lets the start go on; the second failure case returns false to stop it.
        return true;
    };
    const StartupSequence::Result r = StartupSequence(hooks).run(session_);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("fixes"), QStringLiteral("checks")}));
    EXPECT_TRUE(session_.isOpen());
    // A table of the contas schema exists after a successful start.
    EXPECT_TRUE(session_.db().tableExists(QStringLiteral("contas.TConta")));
}

TEST_P(StartupRun, AnyFailureLeavesNothingOpen)
{
    // A per-start fix that fails.
    StartupSequence::Hooks failing;
    // The thrown text must reach the user: the message starts with the generic application error
    // text and contains the exception's words.
    failing.perStartFixes = [](Session&) { throw std::runtime_error("disco cheio"); };
    StartupSequence::Result r = StartupSequence(failing).run(session_);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(session_.isOpen());
    EXPECT_TRUE(r.message.startsWith(texto(txt::OcorreuUmErroNaAplicacao_11587)));
    EXPECT_TRUE(r.message.contains(QStringLiteral("disco cheio")));

    // Start-up checks that stop the start (they told the user themselves).
    StartupSequence::Hooks stopping;
    bool checked = false;
    // The assignment sets the flag and the negation returns false, so the checks both run and stop
    // the start. The empty message shows the sequence adds no text of its own.
    stopping.startupChecks = [&checked](Session&) { return !(checked = true); };
    r = StartupSequence(stopping).run(session_);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_FALSE(session_.isOpen());

    // A database of the 2.6 series that the program cannot work on.
    {
        auto db = folder_->open();
        // A two-part version, refused by the VersionTest table, is written through a separate
        // handle before the run.
        db->exec(QStringLiteral("UPDATE TSetup SET AppVer = '2.6'"));
    }
    r = StartupSequence().run(session_);
    EXPECT_FALSE(r.ok);
    // This refusal comes as a warning, not as an error.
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
    // With oldDatabasePassword cleared, the wrong databasePassword is the only password the run is
    // given.
    session.install.oldDatabasePassword.clear();
    const StartupSequence::Result r = StartupSequence().run(session);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_FALSE(session.isOpen());
}

// The block prepares three things left by older data: user 2 with a clear password, the
// administrator with an empty one, and an old currency in TSetup.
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
    // The clear "segredo" verifies as "SEGREDO", so the comparison the login uses is made on
    // upper-cased text.
    EXPECT_TRUE(password::verify(QStringLiteral("SEGREDO"), stored));
    // The administrator's empty password becomes NULL, not a hash of an empty string.
    EXPECT_TRUE(session_.db().scalar(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = '1'")).isNull());
    EXPECT_EQ(SetupRow::read(session_.db()).moeda(), QStringLiteral("Euros"));
}

// A server start that cannot go on tells the user, in the program's words,
// what to check, and changes nothing in the database.
TEST(StartupRunServer, ARefusedServerStartSaysWhatToCheck)
{
    if (!test::postgresAvailable())
        GTEST_SKIP() << "no test server configured";
    // Lists the tables of the public and contas schemas, sorted, over its own connection.
    // Comparing the list before and after the run shows whether the run created or dropped
    // anything.
    const auto tablesOf = [](const InstallSettings& s) {
        auto look = db::PostgresDatabase::connect(
            {s.server.host, s.server.port, s.server.database, s.server.user, s.databasePassword});
        QStringList names;
        for (const db::Row& r : look->query(QStringLiteral(
                 "SELECT table_schema || '.' || table_name FROM information_schema.tables "
                 "WHERE table_schema IN ('public', 'contas') ORDER BY 1")))
            names << r.at(0).toText();
        return names;
    };
    // given edits the settings or the database. message builds the expected text from the settings
    // as given left them. databaseThere says whether the database exists, so its tables can be
    // listed.
    struct Case {
        const char* what;
        std::function<void(InstallSettings&, db::Database&)> given;
        std::function<QString(const InstallSettings&)> message;
        bool databaseThere;
    };
    const Case cases[] = {
        {"no server at that port",
         [](InstallSettings& s, db::Database&) { s.server.port = 1; },
         [](const InstallSettings& s) { return texto(txt::NaoFoiPossivelLigarAoServidor).arg(s.server.host).arg(1); },
         false},
        {"a database name the server does not have",
         [](InstallSettings& s, db::Database&) { s.server.database += QStringLiteral("_nenhuma"); },
         [](const InstallSettings& s) { return texto(txt::OServidorDeBaseDeDados).arg(s.server.host, s.server.database); },
         false},
        {"an installation stopped with part of the accounts tables",
         [](InstallSettings&, db::Database& db) {
             // Drops every table of the main store plus TConta and SchemaRevision. What remains is
             // the rest of the accounts tables, as a stopped installation would leave them.
             for (const db::schema::Table& t : db::schema::tables())
                 if (t.store == db::schema::Store::Main || t.name == QLatin1String("TConta"))
                     db.exec(QStringLiteral("DROP TABLE %1").arg(t.qualifiedName()));
             db.exec(QStringLiteral("DROP TABLE SchemaRevision"));
         },
         [](const InstallSettings& s) { return texto(txt::AInstalacaoDoLumiroNaBase).arg(s.server.database); }, true},
        {"an installation stopped with part of the main tables",
         [](InstallSettings&, db::Database& db) {
             // The reverse case: the whole contas schema, SchemaRevision and TSetup go, and the
             // other main tables stay.
             db.exec(QStringLiteral("DROP SCHEMA contas CASCADE"));
             db.exec(QStringLiteral("DROP TABLE SchemaRevision"));
             db.exec(QStringLiteral("DROP TABLE TSetup"));
         },
         [](const InstallSettings& s) { return texto(txt::AInstalacaoDoLumiroNaBase).arg(s.server.database); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder and database, so the damage one case does never reaches the
        // next.
        test::TestDataFolder folder(db::Backend::Postgres);
        Session session;
        session.install = folder.settings();
        {
            auto db = folder.open();
            c.given(session.install, *db);
        }
        // Nothing is listed when the database is missing, because connecting to list it would
        // fail.
        const QStringList before = c.databaseThere ? tablesOf(session.install) : QStringList();
        const StartupSequence::Result r = StartupSequence().run(session);
        EXPECT_FALSE(r.ok);
        // The expected message is built after given ran, so a changed port or database name
        // appears in it.
        EXPECT_EQ(r.message, c.message(session.install));
        EXPECT_FALSE(session.isOpen());
        if (c.databaseThere) {
            EXPECT_EQ(tablesOf(session.install), before);
        }
    }
}
