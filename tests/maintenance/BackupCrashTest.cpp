// Backup and restore made by a program of their own, killed at each moment
// of their work: the live pair always opens sound, wholly the old pair or
// wholly the restored one, and an older backup at the target is never cut
// short. Another program holding the databases stops both operations.
#include "maintenance/Backup.h"

#include "maintenance/MaintenanceFixtures.h"

#include "core/db/DatabaseOpener.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {



// "<condominiums>/<accounts>" of a pair, or why it is not sound.
QString pairState(db::Database& d)
{
    // Counts the rows of TCondominio in the main file and of TConta in the attached contas schema,
    // and joins them as "<condominiums>/<accounts>". For example, the fixture's condominium C1 and
    // its one account give "1/1", and adding C2 gives "2/2".
    return d.scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toText() + QLatin1Char('/')
           + d.scalar(QStringLiteral("SELECT count(*) FROM contas.TConta")).toText();
}

// The pair is checked with checkPair before it is opened, so a torn or mismatched pair reads as
// "unsound" and is never opened. A sound pair is opened the way the program opens its own: the
// main file as an existing file, with the contas file attached under the accounts schema and the
// same key.
QString fileState(const QString& main, const QString& contas, const QString& key)
{
    if (checkPair(main, contas, key) != PairCheck::Sound)
        return QStringLiteral("unsound");
    auto d = db::SqliteDatabase::open(main, key, db::SqliteDatabase::OpenMode::Existing);
    d->attach(contas, db::schema::accountsSchema, key);
    return pairState(*d);
}

// Each test starts with a data folder holding one condominium and one account, so the live pair
// reads "1/1". It also gets an empty folder for copies and a process environment that points the
// worker at both.
class BackupCrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureApplication();
        // The environment is built once and handed to every worker process started by run() and to
        // the holder, so all of them see the same installation and copies folder.
        env_ = test::maintenance::workerEnvironment(folder_.settings(), copies_.path());
        auto d = folder_.open();
        // Enough pages for the copy to go block by block.
        db::Transaction tx(*d);
        // The 4000 rows, each with a description repeated eight times, go in under a single
        // transaction. The commit comes before add(), so the counted rows never share a
        // transaction with the filler.
        for (int i = 0; i < 4000; ++i)
            test::RowBuilder(QStringLiteral("TAccao"))
                .set(QStringLiteral("Descricao"), QStringLiteral("Acção %1 ").arg(i).repeated(8))
                .insert(*d);
        tx.commit();
        add(*d, QStringLiteral("C1"));
    }
    // Adds one condominium and one TConta row whose bank is "Banco <code>" and whose account is
    // the code itself. Each call raises both counts by one, so a call with "C2" turns "1/1" into
    // "2/2".
    void add(db::Database& d, const QString& code)
    {
        test::addCondominium(d, code, QStringLiteral("Edifício ") + code);
        d.exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"),
               {QStringLiteral("Banco ") + code, code});
    }
    // Only builds a path inside the copies folder; no file is created.
    QString copy(const QString& name) const { return QDir(copies_.path()).filePath(name); }
    // Opens the live pair from the folder settings, as the program starts, so any replacement left
    // half done is dealt with by that opening before the rows are counted. The cast holds because
    // this fixture's folder uses the embedded engine.
    QString liveState()
    {
        auto d = db::openDatabases(folder_.settings());
        if (!static_cast<db::SqliteDatabase&>(*d).integrityProblems().isEmpty())
            return QStringLiteral("unsound");
        return pairState(*d);
    }
    // Runs the worker to its end or its death; its exit code, -1 when killed.
    int run(const QStringList& arguments)
    {
        // The worker is run without a timeout. A worker killed at its planted moment ends as
        // CrashExit and counts as -1. A normal exit with a non-zero code also records the worker's
        // error output, but its code is still returned so the caller's ASSERT shows the mismatch.
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QStringLiteral(LUMIRO_BACKUP_WORKER), arguments);
        EXPECT_TRUE(p.waitForFinished(-1));
        if (p.exitStatus() == QProcess::CrashExit)
            return -1;
        if (p.exitCode() != 0)
            ADD_FAILURE() << p.readAllStandardError().toStdString();
        return p.exitCode();
    }

    test::TestDataFolder folder_;
    QTemporaryDir copies_;
    QProcessEnvironment env_;
};

} // namespace

// Each moment names a step the worker reports and the time it is reached: "block" 1 and 2 are the
// first and second times the copy reports a block. Here "main renamed" is the only moment at which
// the target may already hold the new pair, so the other eight must leave the older backup byte
// for byte as it was.
TEST_F(BackupCrashTest, ABackupKilledAtAnyMomentNeverCutsAnOlderBackupShort)
{
    const QString key = folder_.settings().databasePassword;
    const QString main = copy(QStringLiteral("Lumiro-velha.db"));
    const QString contas = copy(QStringLiteral("Contas-velha.db"));
    // The first backup becomes the "older backup": "1/1" at Lumiro-velha.db and its accounts copy
    // Contas-velha.db. Its digests are the bytes that each killed run must leave alone.
    ASSERT_EQ(run({QStringLiteral("backup"), main}), 0);
    const QByteArray oldMain = test::maintenance::digest(main);
    const QByteArray oldContas = test::maintenance::digest(contas);
    {
        auto d = db::openDatabases(folder_.settings());
        // The live pair moves to "2/2", so a finished new backup ("2/2") can be told apart from
        // the old one ("1/1").
        add(*d, QStringLiteral("C2"));
    }
    const struct {
        const char* step;
        int nth;
    } moments[] = {{"main copy", 1}, {"block", 1}, {"block", 2}, {"accounts copy", 1}, {"copied", 1},
                   {"main stamped", 1}, {"stamped", 1}, {"verified", 1}, {"main renamed", 1}};
    for (const auto& m : moments) {
        SCOPED_TRACE(testing::Message() << m.step << " " << m.nth);
        // The worker must die at the planted moment; a run that finishes or fails normally breaks
        // the test here.
        ASSERT_EQ(run({QStringLiteral("backup"), main, QString::fromLatin1(m.step), QString::number(m.nth)}), -1);
        // Until both copies are whole the older backup is untouched; after
        // that the pair offered for a restore is wholly the new one.
        const bool copiesWhole = qstrcmp(m.step, "main renamed") == 0;
        if (!copiesWhole) {
            EXPECT_EQ(test::maintenance::digest(main), oldMain);
            EXPECT_EQ(test::maintenance::digest(contas), oldContas);
        }
        // After every kill the target must still be offered for a restore, so a dead backup never
        // leaves the older pair unusable.
        ASSERT_TRUE(chooseRestoreSource(folder_.settings(), main).accepted());
        EXPECT_EQ(fileState(main, contas, key), copiesWhole ? QStringLiteral("2/2") : QStringLiteral("1/1"));
        // A killed backup never touches the live files.
        EXPECT_EQ(liveState(), QStringLiteral("2/2"));
    }
    // The next backup goes through, left-overs of the killed ones or not.
    ASSERT_EQ(run({QStringLiteral("backup"), main}), 0);
    EXPECT_EQ(fileState(main, contas, key), QStringLiteral("2/2"));
    // Left-overs of the earlier killed runs have to be cleared or reused by this full run: no
    // ".part" or ".pairing" file may stay in the copies folder.
    for (const QString& f : QDir(copies_.path()).entryList({QStringLiteral("*.part"), QStringLiteral("*.pairing")}, QDir::Files))
        ADD_FAILURE() << "left over: " << f.toStdString();
}

TEST_F(BackupCrashTest, ARestoreKilledAtAnyMomentLeavesTheOldPairOrTheRestoredOne)
{
    const QString main = copy(QStringLiteral("Lumiro-antiga.db"));
    // The backup holds the "1/1" state; adding C2 then makes the live pair "2/2", so a restore
    // that went through would read "1/1".
    ASSERT_EQ(run({QStringLiteral("backup"), main}), 0);
    {
        auto d = db::openDatabases(folder_.settings());
        add(*d, QStringLiteral("C2"));
    }
    for (const char* step : {"main copied", "accounts copied", "unstamped", "safety copies", "marker",
                             "main renamed", "accounts renamed", "reopened"}) {
        SCOPED_TRACE(step);
        // After each kill, whatever step it stopped at, opening the live folder must give the old
        // "2/2" pair whole.
        ASSERT_EQ(run({QStringLiteral("restore"), main, QString::fromLatin1(step), QStringLiteral("1")}), -1);
        EXPECT_EQ(liveState(), QStringLiteral("2/2"));
    }
    ASSERT_EQ(run({QStringLiteral("restore"), main}), 0);
    // The uninterrupted restore puts "1/1" in place. The database folder may then hold only the
    // two live files and the lock file, so no safety copy, marker or renamed file survives.
    EXPECT_EQ(liveState(), QStringLiteral("1/1"));
    for (const QString& f : QDir(folder_.settings().databaseFolder()).entryList(QDir::Files))
        EXPECT_TRUE(f == QStringLiteral("Lumiro.db") || f == QStringLiteral("Contas.db") || f == QStringLiteral("Lumiro.lock"))
            << "left over: " << f.toStdString();
}

TEST_F(BackupCrashTest, ARepairKilledAtAnyMomentLeavesEachFileWholeOrItsProvedCopy)
{
    const QString key = folder_.settings().databasePassword;
    const QString mainPath = folder_.settings().mainDatabasePath();
    const QString accountsPath = folder_.settings().accountsDatabasePath();
    const struct {
        const char* step;
        int nth;
    } moments[] = {{"checked", 1}, {"checked", 2}, {"exported", 1}, {"verified", 1}, {"replaced", 1},
                   {"exported", 2}, {"verified", 2}, {"replaced", 2}};
    for (const auto& m : moments) {
        SCOPED_TRACE(testing::Message() << m.step << " " << m.nth);
        // A repair killed at each check, export, verification or replacement, for the first and
        // then the second file. Each time, both the files on disk and the pair as opened must
        // still read "1/1".
        ASSERT_EQ(run({QStringLiteral("repair"), QStringLiteral("-"), QString::fromLatin1(m.step), QString::number(m.nth)}), -1);
        EXPECT_EQ(fileState(mainPath, accountsPath, key), QStringLiteral("1/1"));
        EXPECT_EQ(liveState(), QStringLiteral("1/1"));
    }
    // A later repair goes through beside the copies the killed ones left.
    ASSERT_EQ(run({QStringLiteral("repair"), QStringLiteral("-")}), 0);
    EXPECT_EQ(liveState(), QStringLiteral("1/1"));
    // A repair after the killed ones still finishes, and the live files pass checkPair.
    EXPECT_EQ(checkPair(mainPath, accountsPath, key), PairCheck::Sound);
}

TEST_F(BackupCrashTest, AnotherProgramWithTheDatabasesOpenStopsBothAndNothingChanges)
{
    // The session is built by hand with level 5; another test shows a restore is refused at level
    // 4. The earlier backup is made in this process, before any other program holds the databases.
    Session session;
    session.install = folder_.settings();
    session.database = db::openDatabases(session.install);
    session.userLevel = 5;
    const CopyChoice earlier = chooseBackupTarget(session.install, copy(QStringLiteral("Lumiro-antes.db")));
    ASSERT_TRUE(backup(session, earlier).done);
    const QByteArray liveMain = test::maintenance::digest(session.install.mainDatabasePath());
    const QByteArray liveAccounts = test::maintenance::digest(session.install.accountsDatabasePath());

    QProcess holder;
    holder.setProcessEnvironment(env_);
    // The "hold" worker keeps the databases open and prints "ready" once it holds them. It is
    // released by a line on its input, written below.
    holder.start(QStringLiteral(LUMIRO_BACKUP_WORKER), {QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForReadyRead(-1));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));

    const CopyChoice today = chooseBackupTarget(session.install, copy(QStringLiteral("Lumiro-hoje.db")));
    // Both the backup and the restore are refused with the in-use message. The backup target is
    // never created, the live files keep their bytes, and this process's session stays open.
    EXPECT_EQ(backup(session, today).text, inUseElsewhere().text);
    EXPECT_EQ(restore(session, chooseRestoreSource(session.install, earlier.main)).text, inUseElsewhere().text);
    EXPECT_FALSE(QFile::exists(today.main));
    EXPECT_EQ(test::maintenance::digest(session.install.mainDatabasePath()), liveMain);
    EXPECT_EQ(test::maintenance::digest(session.install.accountsDatabasePath()), liveAccounts);
    ASSERT_TRUE(session.isOpen());

    holder.write("\n");
    ASSERT_TRUE(holder.waitForFinished(-1));
    // Once the holder has ended, the same backup target is accepted.
    EXPECT_TRUE(backup(session, today).done);
}
