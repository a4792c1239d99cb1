// The import killed at random moments: the new data folder is absent or
// complete, never one the program would open half-filled.
#include "core/db/DatabaseOpener.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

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
