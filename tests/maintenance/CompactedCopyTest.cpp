// The compacted copy: one committed state of the pair zipped in the
// workstation folder while the databases stay open, said to be done only
// once the archive reads back whole, a former archive kept on a failure.
#include "maintenance/CompactedCopy.h"

#include "maintenance/MaintenanceFixtures.h"

#include "core/TextIds.h"
#include "core/Zip.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {

class CompactedCopyTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userLevel = 5;
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        db().exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES ('Banco A', '1')"));
    }
    // "<condominiums>/<accounts>" of the pair in the archive.
    QString archived()
    {
        QTemporaryDir out;
        if (!zip::extractArchive(compactedCopyPath(session().install), out.path(), qint64(1) << 32))
            return QStringLiteral("unreadable");
        const QString main = QDir(out.path()).filePath(QStringLiteral("Lumiro.db"));
        const QString contas = QDir(out.path()).filePath(QStringLiteral("Contas.db"));
        const QString key = session().install.databasePassword;
        if (checkPair(main, contas, key) != PairCheck::Sound)
            return QStringLiteral("unsound");
        auto d = db::SqliteDatabase::open(main, key, db::SqliteDatabase::OpenMode::Existing);
        d->attach(contas, db::schema::accountsSchema, key);
        return d->scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toText() + QLatin1Char('/')
               + d->scalar(QStringLiteral("SELECT count(*) FROM contas.TConta")).toText();
    }
};
LUMIRO_BOTH_ENGINES(CompactedCopyTest);

} // namespace

TEST_P(CompactedCopyTest, ZipsOneCommittedStateWhileTheDatabasesStayInUse)
{
    const QString archive = compactedCopyPath(session().install);
    if (GetParam() != db::Backend::Sqlite) {
        ASSERT_TRUE(compactedCopy(session()).done);
        EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("Lumiro.dump")});
        return;
    }
    // Another program has the databases open and writes before and after.
    const auto other = test::secondSession(folder(), QStringLiteral("02"));
    other->database->exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES ('Banco B', '2')"));
    const Outcome o = compactedCopy(session());
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(o.text, txt::BaseDeDadosCompactada);
    EXPECT_EQ(zip::entryNames(archive), (QStringList{QStringLiteral("Lumiro.db"), QStringLiteral("Contas.db")}));
    EXPECT_EQ(archived(), QStringLiteral("1/2"));
    test::addCondominium(*other->database, QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    EXPECT_TRUE(session().isOpen());

    // A second copy replaces the first; nothing is left beside it.
    ASSERT_TRUE(compactedCopy(session()).done);
    EXPECT_EQ(archived(), QStringLiteral("2/2"));
    EXPECT_EQ(QDir(session().install.workstationFolder).entryList({QStringLiteral("LM*")}, QDir::AllEntries),
              QStringList{QStringLiteral("LM.zip")});
}

TEST_P(CompactedCopyTest, AFailureIsToldAndKeepsTheFormerArchive)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the same on both engines past the snapshot";
    ASSERT_TRUE(compactedCopy(session()).done);
    const QByteArray former = test::maintenance::digest(compactedCopyPath(session().install));
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    for (const char* at : {"snapshot", "zipped"}) {
        SCOPED_TRACE(at);
        const Outcome o = compactedCopy(session(), [at](const QString& step) {
            if (step == QLatin1String(at))
                throw std::runtime_error("injected failure");
        });
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::OcorreuUmErroENaoFoi);
        EXPECT_EQ(test::maintenance::digest(compactedCopyPath(session().install)), former);
    }
    // A workstation folder where nothing can be made.
    QTemporaryDir elsewhere;
    const QString notAFolder = QDir(elsewhere.path()).filePath(QStringLiteral("ficheiro"));
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    session().install.workstationFolder = notAFolder;
    const Outcome o = compactedCopy(session());
    EXPECT_FALSE(o.done);
    EXPECT_NE(o.text, txt::BaseDeDadosCompactada);
    EXPECT_EQ(o.kind, MessageKind::Error);
}

// Another program writes both files in one transaction while the copy
// reads them: the archive holds the state before that transaction or after
// it, never half of it, and the writer's work is not lost.
TEST_P(CompactedCopyTest, AWriteDuringTheCopyIsInTheArchiveWholeOrNotAtAll)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the server's dump is one snapshot of its own";
    QTemporaryDir workerFolder;
    QProcess writer;
    writer.setProcessEnvironment(test::maintenance::workerEnvironment(session().install, workerFolder.path(), 600000));
    const Outcome o = compactedCopy(session(), [&](const QString& step) {
        if (step != QLatin1String("accounts copy"))
            return;
        // The main file is copied, the accounts file not yet: the writer
        // starts its transaction now and waits for the files.
        writer.start(QStringLiteral(LUMIRO_BACKUP_WORKER), {QStringLiteral("write"), QStringLiteral("W1")});
        ASSERT_TRUE(writer.waitForReadyRead(-1));
        ASSERT_EQ(writer.readLine().trimmed(), QByteArray("writing"));
    });
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    ASSERT_TRUE(writer.waitForFinished(-1));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    QTemporaryDir out;
    ASSERT_TRUE(zip::extractArchive(compactedCopyPath(session().install), out.path(), qint64(1) << 32));
    const QString key = session().install.databasePassword;
    const QString main = QDir(out.path()).filePath(QStringLiteral("Lumiro.db"));
    const QString contas = QDir(out.path()).filePath(QStringLiteral("Contas.db"));
    ASSERT_EQ(checkPair(main, contas, key), PairCheck::Sound);
    auto d = db::SqliteDatabase::open(main, key, db::SqliteDatabase::OpenMode::Existing);
    d->attach(contas, db::schema::accountsSchema, key);
    const int actions = d->scalar(QStringLiteral("SELECT count(*) FROM TAccao WHERE Descricao = 'W1'")).toInt();
    const int accounts = d->scalar(QStringLiteral("SELECT count(*) FROM contas.TConta WHERE Conta = 'W1'")).toInt();
    EXPECT_EQ(actions, accounts);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TAccao WHERE Descricao = 'W1'")).toInt(), 1);
}
