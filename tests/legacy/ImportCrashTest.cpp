// The import killed at random moments: the new data folder is absent or
// complete, never one the program would open half-filled; the server
// database empty or complete.
#include "core/Money.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/RowWrite.h"
#include "core/db/Schema.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

constexpr int kRows = 3000;

std::unique_ptr<QProcess> startWorker(const QProcessEnvironment& env, const QString& target)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_IMPORT_WORKER), {target, QString::number(kRows)});
    return p;
}

// The target after a run or a kill: absent, or the whole pair.
void expectAbsentOrComplete(const InstallSettings& settings, bool& complete)
{
    complete = QFileInfo::exists(settings.dataFolder);
    if (!complete)
        return;
    auto db = db::openDatabases(settings);
    for (const char* table : {"TPagador", "TRecibo"})
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), kRows)
            << table;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TPagador WHERE LMMaisCarta = 1")).toInt(), kRows);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AppVer FROM TSetup")).toText(), db::schema::appVersion());
}

} // namespace

TEST(ImportCrash, KilledAtRandomMomentsTheNewFolderIsAbsentOrComplete)
{
    test::ensureApplication();
    test::TestDataFolder folder;
    InstallSettings settings = folder.settings();
    settings.dataFolder = QDir(folder.path()).filePath(QStringLiteral("importada"));
    const QProcessEnvironment env = test::workerEnvironment(settings, folder.path(), 10000);

    // A whole run, to spread the kills along one.
    auto whole = startWorker(env, settings.dataFolder);
    ASSERT_TRUE(test::waitReady(*whole)) << whole->readAllStandardError().toStdString();
    QElapsedTimer clock;
    clock.start();
    whole->write("go\n");
    ASSERT_TRUE(whole->waitForFinished(120000));
    const double runUs = double(clock.nsecsElapsed()) / 1000;
    ASSERT_EQ(whole->exitCode(), 0) << whole->readAllStandardError().toStdString();
    bool complete = false;
    expectAbsentOrComplete(settings, complete);
    ASSERT_TRUE(complete);

    test::KillMoments moments(runUs);
    int absent = 0;
    int completed = 0;
    for (int kill = 0; kill < 12; ++kill) {
        ASSERT_TRUE(QDir(settings.dataFolder).removeRecursively());
        auto worker = startWorker(env, settings.dataFolder);
        ASSERT_TRUE(test::waitReady(*worker)) << worker->readAllStandardError().toStdString();
        worker->write("go\n");
        ASSERT_TRUE(worker->waitForBytesWritten(10000));
        ASSERT_TRUE(moments.kill(*worker));
        expectAbsentOrComplete(settings, complete);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << moments.seed() << ", kill " << kill;
            return;
        }
        (complete ? completed : absent)++;
        moments.found(complete);
    }
    RecordProperty("absent", absent);
    RecordProperty("complete", completed);
}

// An import killed while it writes leaves its temporary folder beside the
// target; the next import removes it before building its own, and one that
// finishes leaves none.
TEST(ImportCrash, TheFolderOfAKilledImportIsRemovedByTheNextOne)
{
    test::ensureApplication();
    test::TestDataFolder folder;
    InstallSettings settings = folder.settings();
    const QString parent = QDir(folder.path()).filePath(QStringLiteral("novas"));
    ASSERT_TRUE(QDir().mkpath(parent));
    settings.dataFolder = QDir(parent).filePath(QStringLiteral("importada"));
    const QProcessEnvironment env = test::workerEnvironment(settings, folder.path(), 10000);
    const auto building = [&parent] {
        return QDir(parent).entryList({QStringLiteral(".lumiro-import-*")},
                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const auto run = [&](const QStringList& stopAt) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIRO_IMPORT_WORKER), QStringList{settings.dataFolder, QStringLiteral("50")} + stopAt);
        EXPECT_TRUE(test::waitReady(p));
        p.write("go\n");
        EXPECT_TRUE(p.waitForFinished(-1));
        return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
    };

    for (int kill = 0; kill < 3; ++kill) {
        SCOPED_TRACE(kill);
        ASSERT_EQ(run({QStringLiteral("TRecibo")}), -1);
        EXPECT_EQ(building().size(), 1) << building().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(settings.dataFolder));
    }
    ASSERT_EQ(run({}), 0);
    EXPECT_TRUE(building().isEmpty()) << building().join(u' ').toStdString();
    auto db = db::openDatabases(settings);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), 50);
}

namespace {

// What a server database holds after an import onto it ran or was killed:
// nothing at all (no table, no accounts schema), or the whole pair.
bool expectServerEmptyOrComplete(const InstallSettings& settings)
{
    auto db = db::connectServer(settings);
    const std::int64_t tables = db->scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                          "WHERE table_schema IN ('public', 'contas')"))
                                    .toInt();
    const std::int64_t schemas =
        db->scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'contas'")).toInt();
    db.reset();
    if (tables == 0 && schemas == 0)
        return false;
    db::OpenReport opened;
    auto complete = db::openDatabases(settings, &opened);
    EXPECT_FALSE(opened.created) << "a database without the program's tables: " << tables << " tables";
    for (const char* table : {"TPagador", "TRecibo"})
        EXPECT_EQ(complete->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), kRows)
            << table;
    EXPECT_EQ(complete->scalar(QStringLiteral("SELECT COUNT(*) FROM TPagador WHERE LMMaisCarta = 1")).toInt(), kRows);
    EXPECT_EQ(complete->scalar(QStringLiteral("SELECT AppVer FROM TSetup")).toText(), db::schema::appVersion());
    return true;
}

// Kills `worker`s, each started by `start` on a new empty server database,
// along one whole run: the database is empty or complete after each.
void killAlongImportsOntoServer(const std::function<std::unique_ptr<QProcess>(const InstallSettings&)>& start,
                                const std::function<void()>& afterEach)
{
    double runUs = 0;
    {
        test::TestDataFolder target(db::Backend::Postgres, test::ServerStart::Empty);
        auto whole = start(target.settings());
        runUs = test::timedRun(*whole);
        ASSERT_GT(runUs, 0) << whole->readAllStandardError().toStdString();
        ASSERT_TRUE(expectServerEmptyOrComplete(target.settings()));
    }
    test::KillMoments moments(runUs);
    int empty = 0;
    int completed = 0;
    const int kills = test::killCount(12, 40);
    for (int kill = 0; kill < kills; ++kill) {
        test::TestDataFolder target(db::Backend::Postgres, test::ServerStart::Empty);
        auto worker = start(target.settings());
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();
        const bool complete = expectServerEmptyOrComplete(target.settings());
        afterEach();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << moments.seed() << ", kill " << kill;
            return;
        }
        (complete ? completed : empty)++;
        moments.found(complete);
    }
    ::testing::Test::RecordProperty("empty", empty);
    ::testing::Test::RecordProperty("complete", completed);
}

} // namespace

// The pair's import onto the server killed at random moments: the server
// database is left empty or complete, never half-written.
TEST(ImportCrash, KilledAtRandomMomentsTheServerDatabaseIsEmptyOrComplete)
{
    if (!test::postgresAvailable())
        GTEST_SKIP() << "no test server configured";
    test::ensureApplication();
    test::TestDataFolder folder;
    killAlongImportsOntoServer(
        [&](const InstallSettings& target) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(test::workerEnvironment(target, folder.path(), 10000));
            p->start(QStringLiteral(LUMIRO_IMPORT_WORKER), {QStringLiteral("--server"), QString::number(kRows)});
            return p;
        },
        [] {});
}

// A data folder's move onto the server killed at random moments: the server
// database is empty or complete, and the folder stays byte for byte as it
// was, free for the next move.
TEST(ImportCrash, AFolderMovedOntoTheServerAndKilledStaysAsItWas)
{
    if (!test::postgresAvailable())
        GTEST_SKIP() << "no test server configured";
    test::ensureApplication();
    test::TestDataFolder home;
    {
        // The firm the pair's import writes: its payers and receipts, the
        // payers set to letters as the ladder's 2.9.0 step leaves them.
        auto db = home.open();
        db::Transaction tx(*db);
        std::vector<db::Params> payers;
        std::vector<db::Params> receipts;
        for (int i = 1; i <= kRows; ++i) {
            payers.push_back({i, QStringLiteral("Pagador %1").arg(i), true});
            receipts.push_back({i, i, Money::fromRaw(123400)});
        }
        db::insertRows(*db, QStringLiteral("TPagador"), {QStringLiteral("CodPagador"), QStringLiteral("Nome"),
                                                           QStringLiteral("LMMaisCarta")}, payers);
        db::insertRows(*db, QStringLiteral("TRecibo"), {QStringLiteral("CodRecibo"), QStringLiteral("CodPagador"),
                                                          QStringLiteral("Valor")}, receipts);
        tx.commit();
    }
    const QString main = home.settings().mainDatabasePath();
    const QString accounts = home.settings().accountsDatabasePath();
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray mainBefore = bytes(main);
    const QByteArray accountsBefore = bytes(accounts);
    // The settings of the folder's installation, beside the workers' own.
    const QString homeIni = QDir(home.path()).filePath(QStringLiteral("casa"));
    ASSERT_TRUE(QDir().mkpath(homeIni));
    test::workerEnvironment(home.settings(), homeIni, 10000);
    killAlongImportsOntoServer(
        [&](const InstallSettings& target) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(test::workerEnvironment(target, home.path(), 10000));
            p->start(QStringLiteral(LUMIRO_IMPORT_WORKER),
                     {QStringLiteral("--folder"), QDir(homeIni).filePath(QStringLiteral("workers.ini"))});
            return p;
        },
        [&] {
            EXPECT_EQ(bytes(main), mainBefore);
            EXPECT_EQ(bytes(accounts), accountsBefore);
        });
}
