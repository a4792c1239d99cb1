// The repair of the databases: each file compacted through a free temporary
// name and replaced only by a copy proved to hold the same rows; a failure
// or a damaged file leaves the file as it was; nothing while another program
// has the databases open.
#include "maintenance/Repair.h"

#include "maintenance/MaintenanceFixtures.h"

#include "core/TextIds.h"
#include "core/db/SqliteDatabase.h"
#include "core/report/WorkTables.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {

// Each test is run once per engine. Several repair steps apply only to the embedded engine, and
// that is checked through embedded().
class RepairTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userLevel = 5;
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        // One condominium and one account row, so state() reads "1/1" while nothing is lost.
        db().exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES ('Banco A', '1')"));
    }
    bool embedded() const { return GetParam() == db::Backend::Sqlite; }
    QString folderPath(const QString& name) { return QDir(session().install.databaseFolder()).filePath(name); }
    // Lists files whose names contain _TMP in the database folder, then in the workstation folder,
    // each list sorted by name.
    QStringList temporaries()
    {
        return QDir(session().install.databaseFolder()).entryList({QStringLiteral("*_TMP*")}, QDir::Files)
               + QDir(session().install.workstationFolder).entryList({QStringLiteral("*_TMP*")}, QDir::Files);
    }
    QString state()
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toText() + QLatin1Char('/')
               + db().scalar(QStringLiteral("SELECT count(*) FROM contas.TConta")).toText();
    }
    // Hashes of the main and accounts files, used to prove their bytes were not changed.
    std::pair<QByteArray, QByteArray> digests()
    {
        return {test::maintenance::digest(session().install.mainDatabasePath()),
                test::maintenance::digest(session().install.accountsDatabasePath())};
    }
};
LUMIRO_BOTH_ENGINES(RepairTest);

} // namespace

TEST_P(RepairTest, CompactsEachFileThroughTheFirstFreeTemporaryNameKeepingEveryRow)
{
    // On the server engine the repair only refuses, with AReparacaoEACompactacaoDos, and the
    // session stays open.
    if (!embedded()) {
        const Outcome o = repairDatabases(session());
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::AReparacaoEACompactacaoDos);
        EXPECT_TRUE(session().isOpen());
        return;
    }
    // Rows written and deleted leave free pages that compaction gives back.
    {
        // 3000 inserts in one transaction, each description repeated 8 times, then all deleted.
        // This leaves free pages, so the compacted file must be smaller than before.
        db::Transaction tx(db());
        for (int i = 0; i < 3000; ++i)
            test::RowBuilder(QStringLiteral("TAccao"))
                .set(QStringLiteral("Descricao"), QStringLiteral("Acção %1 ").arg(i).repeated(8))
                .insert(db());
        tx.commit();
    }
    db().exec(QStringLiteral("DELETE FROM TAccao"));
    const qint64 before = QFileInfo(session().install.mainDatabasePath()).size();
    // The stored collation version must survive compaction, and 0 would make that comparison
    // meaningless.
    const std::int32_t collation = static_cast<db::SqliteDatabase&>(db()).storedCollationVersion(QStringLiteral("main"));
    ASSERT_NE(collation, 0);
    // A file of the user's holds the first temporary name.
    QFile taken(folderPath(QStringLiteral("Lumiro_TMP0.db")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("do utilizador");
    taken.close();
    const QByteArray users = test::maintenance::digest(taken.fileName());
    // The work-table file is compacted too.
    {
        // The work-table object is scoped so its file is closed before the repair runs.
        report::WorkTables work(session().install);
        ASSERT_EQ(work.open(), report::WorkTables::OpenResult::Opened);
        work.insert(report::WorkTable::Tabela1, {{QStringLiteral("Campo1"), QStringLiteral("linha")}});
    }

    QStringList seen;
    // The callback sees every step name. At each "exported" step it appends the temporary files
    // present at that moment.
    const Outcome o = repairDatabases(session(), [&](const QString& step) {
        if (step == QLatin1String("exported"))
            seen << temporaries();
    });
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(o.text, txt::BaseDeDadosReparada);
    // Three exports, two names each. The main file shows the user's TMP0 plus its own TMP1. The
    // accounts file shows Contas_TMP0, which sorts before Lumiro_TMP0. The work file shows
    // Lumiro_TMP0 from the database folder, then LumiroT_TMP0 from the workstation folder.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Lumiro_TMP0.db"), QStringLiteral("Lumiro_TMP1.db"),
                                 QStringLiteral("Contas_TMP0.db"), QStringLiteral("Lumiro_TMP0.db"),
                                 QStringLiteral("Lumiro_TMP0.db"), QStringLiteral("LumiroT_TMP0.db")}));
    // Afterwards only the user's file is left; every temporary the repair made is gone.
    EXPECT_EQ(temporaries(), QStringList{QStringLiteral("Lumiro_TMP0.db")});
    EXPECT_EQ(test::maintenance::digest(taken.fileName()), users);

    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(state(), QStringLiteral("1/1"));
    auto& sqlite = static_cast<db::SqliteDatabase&>(db());
    EXPECT_TRUE(sqlite.integrityProblems().isEmpty());
    EXPECT_EQ(sqlite.storedCollationVersion(QStringLiteral("main")), collation);
    EXPECT_LT(QFileInfo(session().install.mainDatabasePath()).size(), before);
    // A fresh WorkTables object reads back the single row, so the compacted work file kept its
    // contents.
    report::WorkTables work(session().install);
    ASSERT_EQ(work.open(), report::WorkTables::OpenResult::Opened);
    EXPECT_EQ(work.rows(report::WorkTable::Tabela1).size(), 1u);
}

TEST_P(RepairTest, AFailureOrAnotherProgramLeavesTheFilesAsTheyWere)
{
    if (!embedded())
        GTEST_SKIP() << "the server keeps its own files";
    const auto files = digests();
    // A failure thrown at each named step must leave the same bytes, no temporaries, an open
    // session and both rows.
    for (const char* at : {"checked", "exported", "verified"}) {
        SCOPED_TRACE(at);
        const Outcome o = repairDatabases(session(), [at](const QString& step) {
            if (step == QLatin1String(at))
                throw std::runtime_error("injected failure");
        });
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::OcorreuUmErroENaoFoi);
        EXPECT_EQ(digests(), files);
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
        ASSERT_TRUE(session().isOpen());
        EXPECT_EQ(state(), QStringLiteral("1/1"));
    }

    // other stays alive to the end of the test, so a second session holds the databases while the
    // repair is tried.
    const auto other = test::secondSession(folder(), QStringLiteral("02"));
    const Outcome busy = repairDatabases(session());
    // Compared by message text, since Outcome is checked here only through what it shows the user.
    EXPECT_EQ(busy.message(session()), inUseElsewhere().message(session()));
    EXPECT_EQ(digests(), files);
    EXPECT_TRUE(session().isOpen());
}

TEST_P(RepairTest, ADamagedFileIsNamedAndLeftAloneAndADamagedWorkFileMadeAnew)
{
    if (!embedded())
        GTEST_SKIP() << "the server keeps its own files";
    // The work-table file spoilt: it goes, and the repair goes through.
    const QString work = report::WorkTables::databasePath(session().install);
    // The workstation folder may not exist yet in a fresh fixture.
    ASSERT_TRUE(QDir().mkpath(session().install.workstationFolder));
    {
        QFile f(work);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' cannot be read as a database. The repair still succeeds and removes
        // the file.
        f.write(QByteArray(8192, 'x'));
    }
    ASSERT_TRUE(repairDatabases(session()).done);
    EXPECT_FALSE(QFile::exists(work));

    // A page of the accounts file spoilt: named, and not rewritten.
    const QString accounts = session().install.accountsDatabasePath();
    // The session's connection is closed before the accounts file is overwritten underneath it.
    session().database.reset();
    {
        QFile f(accounts);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file is over 8192 bytes, so the 256 zero bytes written at size minus 512 land well
        // past the file's header.
        ASSERT_GT(f.size(), 8192);
        f.seek(f.size() - 512);
        f.write(QByteArray(256, '\0'));
    }
    const QByteArray spoilt = test::maintenance::digest(accounts);
    session().database = db::SqliteDatabase::open(session().install.mainDatabasePath(),
                                                  session().install.databasePassword,
                                                  db::SqliteDatabase::OpenMode::Existing);
    const Outcome o = repairDatabases(session());
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.text, txt::BaseDeDadosDanificadaENao);
    // The message names the damaged file by its native path.
    EXPECT_TRUE(o.message(session()).endsWith(QDir::toNativeSeparators(accounts)));
    // The damaged file is neither rewritten nor replaced, and no temporary is left beside it.
    EXPECT_EQ(test::maintenance::digest(accounts), spoilt);
    EXPECT_TRUE(temporaries().isEmpty());
}
