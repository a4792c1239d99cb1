// Backup and restore of the pair of database files: the copies are a sound
// matching pair, a failure at any step leaves targets and live files as they
// were, and nothing is done while another program has the databases open.
#include "maintenance/Backup.h"

#include "maintenance/MaintenanceFixtures.h"

#include "core/DataFolderLock.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/LivePair.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {


// A failure at one named step of an operation.
Steps failAt(const QString& step)
{
    // The Steps callback throws only when the reported step's name equals the given one. One run
    // of an operation therefore fails at exactly that step and goes through all the others.
    return [step](const QString& now) {
        if (now == step)
            throw std::runtime_error("injected failure");
    };
}

namespace FILE_LOCAL {
QString count(db::Database& db, const QString& sql)
{
    return db.scalar(sql).toText();
}
} // namespace FILE_LOCAL

// Runs once per engine, with the backend as the test parameter. The seed gives the live pair the
// state "1/1" and a user of level 5, and makes a fresh folder for copies in each test.
class BackupTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        db().exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"),
                  {QStringLiteral("Banco A"), QStringLiteral("1")});
        session().userLevel = 5;
        copies_ = std::make_unique<QTemporaryDir>();
    }
    bool embedded() const { return GetParam() == db::Backend::Sqlite; }
    QString copyPath(const QString& name) const { return QDir(copies_->path()).filePath(name); }
    // Records a failure when the dialog's rules refuse the name, but still returns the choice, so
    // the test goes on.
    CopyChoice pair(const QString& name)
    {
        const CopyChoice c = chooseBackupTarget(session().install, copyPath(name));
        EXPECT_TRUE(c.accepted());
        return c;
    }
    QString mainPath() { return session().install.mainDatabasePath(); }
    QString accountsPath() { return session().install.accountsDatabasePath(); }
    // The rows that tell one state of the pair from another.
    QString state(db::Database& d)
    {
        return FILE_LOCAL::count(d, QStringLiteral("SELECT count(*) FROM TCondominio")) + QLatin1Char('/')
               + FILE_LOCAL::count(d, QStringLiteral("SELECT count(*) FROM contas.TConta"));
    }
    // Collects what an operation may leave behind: ".part" and ".pairing" files among the copies,
    // and in the live folder any name containing "B.db" or ending in ".new", ".undo" or
    // ".replacing". After each operation, finished or failed, the tests expect this list to be
    // empty.
    QStringList leftovers() const
    {
        QStringList found;
        for (const QString& f : QDir(copies_->path()).entryList(QDir::Files))
            if (f.endsWith(QStringLiteral(".part")) || f.endsWith(QStringLiteral(".pairing")))
                found << f;
        for (const QString& f : QDir(session_folder()).entryList(QDir::Files))
            if (f.contains(QStringLiteral("B.db")) || f.endsWith(QStringLiteral(".new"))
                || f.endsWith(QStringLiteral(".undo")) || f.endsWith(QStringLiteral(".replacing")))
                found << f;
        return found;
    }
    // session() is not const, hence the cast; the folder is only read.
    QString session_folder() const { return const_cast<BackupTest*>(this)->session().install.databaseFolder(); }

    std::unique_ptr<QTemporaryDir> copies_;
};

// A pair of copies opened as the program opens its databases.
std::unique_ptr<db::SqliteDatabase> openCopy(const CopyChoice& c, const QString& key)
{
    // Returns null when the key does not open the main file, so a copy keyed with another password
    // is told apart without attaching anything.
    auto d = db::SqliteDatabase::open(c.main, key, db::SqliteDatabase::OpenMode::Existing);
    if (!d->keyWorks())
        return nullptr;
    d->attach(c.contas, db::schema::accountsSchema, key);
    return d;
}

TEST_P(BackupTest, BothCopiesOpenWithThePasswordAndHoldTheCommittedRows)
{
    if (!embedded())
        GTEST_SKIP() << "the server's dump has its own test";
    const CopyChoice c = pair(QStringLiteral("copia-LUMIRO-dez.db"));
    const Outcome o = backup(session(), c);
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(o.text, txt::CopiaDeSegurancaEfectuadaComSucesso);
    // The accounts copy's name is derived from the main name, with "LUMIRO" replaced by "Contas".
    EXPECT_EQ(c.contas, copyPath(QStringLiteral("copia-Contas-dez.db")));

    auto copy = openCopy(c, session().install.databasePassword);
    ASSERT_TRUE(copy);
    EXPECT_EQ(state(*copy), QStringLiteral("1/1"));
    EXPECT_TRUE(copy->integrityProblems().isEmpty());
    // Keyed: without the password the file is not readable.
    EXPECT_FALSE(db::SqliteDatabase::open(c.main, QStringLiteral("outra"), db::SqliteDatabase::OpenMode::Existing)->keyWorks());
    // Neither copy may be readable by the file's group or by others.
    for (const QString& f : {c.main, c.contas})
        EXPECT_EQ(QFileInfo(f).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0) << f.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // The program goes on working on its databases, and others may open them.
    db().exec(QStringLiteral("UPDATE TCondominio SET Nome = 'Outro'"));
    // A backup leaves the live pair writable and shareable: the update goes through, and a second
    // session with workstation "02" still opens.
    EXPECT_NE(test::secondSession(folder(), QStringLiteral("02")), nullptr);
}

TEST_P(BackupTest, AFailureAtAnyStepLeavesNoNewFileAndAnOlderBackupAsItWas)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice c = pair(QStringLiteral("Lumiro-semana.db"));
    ASSERT_TRUE(backup(session(), c).done);
    const QByteArray oldMain = test::maintenance::digest(c.main);
    const QByteArray oldContas = test::maintenance::digest(c.contas);
    // The live pair moves to "2/1", so a finished new backup can be told apart from the old one.
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));

    // A failure at any step before the first rename is reported as an error. Both old files keep
    // their bytes, and nothing temporary stays behind.
    for (const char* step : {"main copy", "accounts copy", "main stamped", "stamped", "verified"}) {
        SCOPED_TRACE(step);
        const Outcome o = backup(session(), c, failAt(QString::fromLatin1(step)));
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::OcorreuUmErroENaoFoi);
        EXPECT_EQ(o.kind, MessageKind::Error);
        EXPECT_EQ(test::maintenance::digest(c.main), oldMain);
        EXPECT_EQ(test::maintenance::digest(c.contas), oldContas);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
    // Past the first rename both copies are whole: the pair is finished, not
    // left half new.
    ASSERT_TRUE(backup(session(), c, failAt(QStringLiteral("main renamed"))).done);
    auto finished = openCopy(c, session().install.databasePassword);
    ASSERT_TRUE(finished);
    EXPECT_EQ(state(*finished), QStringLiteral("2/1"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // A first backup that fails leaves no file at all.
    const CopyChoice fresh = pair(QStringLiteral("Lumiro-novo.db"));
    // With no earlier backup at the target, a failed copy leaves neither file there, and the live
    // pair is untouched.
    EXPECT_FALSE(backup(session(), fresh, failAt(QStringLiteral("accounts copy"))).done);
    EXPECT_FALSE(QFile::exists(fresh.main));
    EXPECT_FALSE(QFile::exists(fresh.contas));
    EXPECT_EQ(state(db()), QStringLiteral("2/1"));
}

TEST_P(BackupTest, AnotherProgramWithTheDatabasesOpenStopsBackupAndRestore)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice earlier = pair(QStringLiteral("Lumiro-antes.db"));
    ASSERT_TRUE(backup(session(), earlier).done);
    const QByteArray liveMain = test::maintenance::digest(mainPath());
    const QByteArray liveAccounts = test::maintenance::digest(accountsPath());
    {
        // The second session stays open for this block only. While it lives, both operations are
        // refused.
        const auto other = test::secondSession(folder(), QStringLiteral("02"));
        const CopyChoice c = pair(QStringLiteral("Lumiro-hoje.db"));
        const db::Database* before = session().database.get();
        // Each refusal is given as information with two texts, and the message shows them on two
        // lines.
        for (const Outcome& o : {backup(session(), c), restore(session(), earlier)}) {
            EXPECT_FALSE(o.done);
            EXPECT_EQ(o.text, txt::NaoFoiPossivelEfectuarEstaOperacao);
            EXPECT_EQ(o.secondText, txt::AntesDeContinuarVerifiqueQueO);
            EXPECT_EQ(o.kind, MessageKind::Information);
        }
        EXPECT_EQ(inUseElsewhere().message(session()),
                  session().text(txt::NaoFoiPossivelEfectuarEstaOperacao) + QLatin1Char('\n')
                      + session().text(txt::AntesDeContinuarVerifiqueQueO));
        EXPECT_FALSE(QFile::exists(c.main));
        EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
        EXPECT_EQ(test::maintenance::digest(accountsPath()), liveAccounts);
        // Refused before the program's databases were closed; both
        // programs go on working.
        EXPECT_EQ(session().database.get(), before);
        EXPECT_EQ(state(db()), QStringLiteral("1/1"));
        EXPECT_EQ(state(other->db()), QStringLiteral("1/1"));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
    // Once the other program is gone, the backup goes through.
    EXPECT_TRUE(backup(session(), pair(QStringLiteral("Lumiro-depois.db"))).done);
}

TEST_P(BackupTest, ARestorePutsTheChosenPairInPlaceAndOpensIt)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice c = pair(QStringLiteral("Lumiro-sexta.db"));
    ASSERT_TRUE(backup(session(), c).done);
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    ASSERT_EQ(state(db()), QStringLiteral("2/1"));

    // The restore replaces the live "2/1" pair with the backup's "1/1".
    const Outcome o = restore(session(), chooseRestoreSource(session().install, c.main));
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(o.text, txt::RestauroDaBaseDeDadosEfectuada);
    EXPECT_EQ(state(db()), QStringLiteral("1/1"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // The copies chosen are left as they were, and the restored pair is held
    // as the program's own: another program opens it, maintenance then waits.
    EXPECT_TRUE(checkPair(c.main, c.contas, session().install.databasePassword) == PairCheck::Sound);
    const auto other = test::secondSession(folder(), QStringLiteral("02"));
    // After the restore, a second session can open the pair, and a backup is then refused as in
    // use, just as with the pair the program opened at start.
    EXPECT_EQ(backup(session(), pair(QStringLiteral("Lumiro-x.db"))).text, txt::NaoFoiPossivelEfectuarEstaOperacao);
}

TEST_P(BackupTest, ARestoreIsRefusedBeforeAnythingIsClosedForAUserOrAFileNotFitForIt)
{
    if (!embedded()) {
        // On the server, for anyone and without a question: its
        // administrator restores the dump.
        bool asked = false;
        // On the server engine, the restore is refused with the server text whatever the user's
        // level, and the question callback is never called.
        const Outcome o = restore(session(), CopyChoice{copyPath(QStringLiteral("Lumiro.db")), {}, 0, {}}, {},
                                  [&asked](const RestoreQuestion&) { return asked = true; });
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::ComOServidorDeBaseDe);
        EXPECT_FALSE(asked);
        return;
    }
    const CopyChoice good = pair(QStringLiteral("Lumiro-bom.db"));
    ASSERT_TRUE(backup(session(), good).done);
    const QByteArray liveMain = test::maintenance::digest(mainPath());
    const QByteArray liveAccounts = test::maintenance::digest(accountsPath());

    // A pair keyed with another password, a pair of plain files, a pair of
    // which only the accounts file is foreign, and a pair from a newer program.
    QDir(copies_->path()).mkdir(QStringLiteral("outro"));
    {
        // Both files of this pair are keyed with "chave" instead of the installation's password;
        // the accounts file is a byte copy of the main file.
        auto d = db::SqliteDatabase::open(copyPath(QStringLiteral("outro/Lumiro.db")), QStringLiteral("chave"),
                                          db::SqliteDatabase::OpenMode::Create);
        d->exec(QStringLiteral("CREATE TABLE TCondominio (x)"));
        QFile::copy(copyPath(QStringLiteral("outro/Lumiro.db")), copyPath(QStringLiteral("outro/Contas.db")));
    }
    for (const auto& [name, bytes] : {std::pair("texto-Lumiro.db", "isto não é uma base de dados"), std::pair("Lumiro-misto.db", "")}) {
        QFile f(copyPath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QFile::copy(copyPath(QStringLiteral("texto-Lumiro.db")), copyPath(QStringLiteral("texto-Contas.db")));
    QFile::remove(copyPath(QStringLiteral("Lumiro-misto.db")));
    // After these copies, the "misto" pair has the good backup's main file beside a text file as
    // its accounts file. The "novo" pair is a whole copy of the good backup.
    QFile::copy(good.main, copyPath(QStringLiteral("Lumiro-misto.db")));
    QFile::copy(copyPath(QStringLiteral("texto-Contas.db")), copyPath(QStringLiteral("Contas-misto.db")));
    QFile::copy(good.main, copyPath(QStringLiteral("Lumiro-novo.db")));
    QFile::copy(good.contas, copyPath(QStringLiteral("Contas-novo.db")));
    {
        auto d = openCopy(pair(QStringLiteral("Lumiro-novo.db")), session().install.databasePassword);
        // Raising the accounts schema's revision past the program's makes this pair look as if a
        // newer program wrote it.
        d->exec(QStringLiteral("UPDATE contas.SchemaRevision SET Revision = ?"), {db::schema::revision() + 1});
    }

    struct Case {
        const char* file;
        int level;
        int text;
    };
    // The first case is refused for the user's level of 4. The others are refused for what the
    // file holds: a wrong key, plain text, a foreign accounts file, or a newer revision.
    const Case cases[] = {
        {"Lumiro-bom.db", 4, txt::SomenteUtilizadoresComNivelDe},
        {"outro/Lumiro.db", 5, txt::OFicheiroEscolhidoNaoEUma},
        {"texto-Lumiro.db", 5, txt::OFicheiroEscolhidoNaoEUma},
        {"Lumiro-misto.db", 5, txt::OFicheiroEscolhidoNaoEUma},
        {"Lumiro-novo.db", 5, txt::ACopiaDeSegurancaFoiFeita},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        session().userLevel = k.level;
        const CopyChoice source = chooseRestoreSource(session().install, copyPath(QString::fromUtf8(k.file)));
        ASSERT_TRUE(source.accepted());
        const db::Database* before = session().database.get();
        const Outcome o = restore(session(), source);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, k.text);
        // Every refusal happens before the live databases are closed, and leaves their bytes
        // unchanged.
        EXPECT_EQ(session().database.get(), before) << "the databases were closed";
        EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
        EXPECT_EQ(test::maintenance::digest(accountsPath()), liveAccounts);
    }
}

TEST_P(BackupTest, AFailureAtAnyStepOfARestoreLeavesBothLiveFilesAsBefore)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice c = pair(QStringLiteral("Lumiro-ontem.db"));
    ASSERT_TRUE(backup(session(), c).done);
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    const CopyChoice source = chooseRestoreSource(session().install, c.main);
    const QByteArray liveMain = test::maintenance::digest(mainPath());
    const QByteArray liveAccounts = test::maintenance::digest(accountsPath());

    for (const char* step : {"main copied", "accounts copied", "unstamped", "safety copies", "marker",
                             "main renamed", "accounts renamed", "reopened"}) {
        SCOPED_TRACE(step);
        // A failure at any step of the restore leaves the session open on the same "2/1" pair,
        // with the live files' bytes unchanged and no temporary file left behind.
        const Outcome o = restore(session(), source, failAt(QString::fromLatin1(step)));
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::OcorreuUmErroENaoFoi);
        ASSERT_TRUE(session().isOpen());
        EXPECT_EQ(state(db()), QStringLiteral("2/1"));
        EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
        EXPECT_EQ(test::maintenance::digest(accountsPath()), liveAccounts);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

TEST_P(BackupTest, APairOfAnOlderRevisionIsUpgradedWhenItIsOpenedAgain)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice c = pair(QStringLiteral("Lumiro-velho.db"));
    ASSERT_TRUE(backup(session(), c).done);
    {
        auto d = openCopy(c, session().install.databasePassword);
        d->exec(QStringLiteral("DROP INDEX TCondominio_Nome"));
        // Both schemas are marked one revision back, and an index is dropped. After the restore,
        // the revision is current again and the index is back.
        d->exec(QStringLiteral("UPDATE SchemaRevision SET Revision = ?"), {db::schema::revision() - 1});
        d->exec(QStringLiteral("UPDATE contas.SchemaRevision SET Revision = ?"), {db::schema::revision() - 1});
    }
    const Outcome o = restore(session(), chooseRestoreSource(session().install, c.main));
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(db::schema::storedRevision(db()), db::schema::revision());
    EXPECT_TRUE(db().indexesOf(QStringLiteral("TCondominio")).contains(QStringLiteral("TCondominio_Nome")));
}

TEST_P(BackupTest, AReplacementStoppedHalfWayIsUndoneByTheNextOpening)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice c = pair(QStringLiteral("Lumiro-meio.db"));
    ASSERT_TRUE(backup(session(), c).done);
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    const InstallSettings s = session().install;
    // The session is closed so that the exclusive lock on the data folder can be taken below.
    session().database.reset();
    for (const char* step : {"marker", "main renamed", "accounts renamed"}) {
        SCOPED_TRACE(step);
        {
            const auto lock = files::DataFolderLock::take(s.databaseFolder(), files::DataFolderLock::Mode::Exclusive);
            ASSERT_TRUE(lock);
            // The backup's pair is staged as ".new" files beside the live ones, the way a restore
            // stages them before replacing.
            ASSERT_TRUE(db::livepair::copyDurably(c.main, s.mainDatabasePath() + QStringLiteral(".new")));
            ASSERT_TRUE(db::livepair::copyDurably(c.contas, s.accountsDatabasePath() + QStringLiteral(".new")));
            // The program stops there: nothing is undone by it.
            EXPECT_THROW(db::livepair::replace(s, s.mainDatabasePath() + QStringLiteral(".new"),
                                               s.accountsDatabasePath() + QStringLiteral(".new"),
                                               failAt(QString::fromLatin1(step))),
                         std::runtime_error);
        }
        // The staged files are removed before reopening, so the opening has only what the
        // interrupted replacement left. It must bring back the "2/1" pair from before and leave no
        // replacement pending.
        QFile::remove(s.mainDatabasePath() + QStringLiteral(".new"));
        QFile::remove(s.accountsDatabasePath() + QStringLiteral(".new"));
        auto reopened = db::openDatabases(s);
        EXPECT_EQ(state(*reopened), QStringLiteral("2/1"));
        EXPECT_FALSE(db::livepair::replacementPending(s));
    }
}

// The stamp a file of a pair carries: "<id>" or "none".
QString stampOf(const QString& file, const QString& key)
{
    // The answer is "none" when the file has no BackupPair table, and otherwise the stored PairId
    // as text.
    auto d = db::SqliteDatabase::open(file, key, db::SqliteDatabase::OpenMode::Existing);
    if (!d->tableExists(QStringLiteral("BackupPair")))
        return QStringLiteral("none");
    return d->scalar(QStringLiteral("SELECT PairId FROM BackupPair")).toText();
}

// A pair of files put together under the names of a restore's choice.
void assemble(const QString& main, const QString& contas, const QString& intoMain, const QString& intoContas)
{
    // A failed copy ends the helper through its ASSERT. The calling test then goes on, with the
    // failure already recorded.
    ASSERT_TRUE(QFile::copy(main, intoMain));
    ASSERT_TRUE(QFile::copy(contas, intoContas));
}

// A copy as the program made them before copies were stamped.
void unstamp(const QString& file, const QString& key)
{
    auto d = db::SqliteDatabase::open(file, key, db::SqliteDatabase::OpenMode::Existing);
    // Dropping the BackupPair table is all that makes a copy unstamped here.
    d->exec(QStringLiteral("DROP TABLE BackupPair"));
}

TEST_P(BackupTest, ARestoreTakesOnlyTwoFilesCopiedTogetherAndAsksBeforeReplacingAnything)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const QString key = session().install.databasePassword;
    // The times taken one second before and after the backup bound the moment that the restore
    // question reports for it.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const CopyChoice first = pair(QStringLiteral("Lumiro-segunda.db"));
    ASSERT_TRUE(backup(session(), first).done);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    db().exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"),
              {QStringLiteral("Banco B"), QStringLiteral("2")});
    const CopyChoice second = pair(QStringLiteral("Lumiro-terca.db"));
    ASSERT_TRUE(backup(session(), second).done);
    // One stamp in both files of a backup, another for each backup.
    EXPECT_EQ(stampOf(first.main, key), stampOf(first.contas, key));
    EXPECT_EQ(stampOf(second.main, key), stampOf(second.contas, key));
    EXPECT_NE(stampOf(first.main, key), stampOf(second.main, key));
    // The live main file carries no stamp, only the copies do.
    EXPECT_EQ(stampOf(mainPath(), key), QStringLiteral("none"));
    test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Edifício Mar"));

    // Pairs whose two files were not copied together: two backups mixed
    // either way, a backup's main file beside the live accounts file, and a
    // stamped main file beside an accounts file whose stamp is gone.
    assemble(first.main, second.contas, copyPath(QStringLiteral("Lumiro-a.db")), copyPath(QStringLiteral("Contas-a.db")));
    assemble(second.main, first.contas, copyPath(QStringLiteral("Lumiro-b.db")), copyPath(QStringLiteral("Contas-b.db")));
    assemble(second.main, accountsPath(), copyPath(QStringLiteral("Lumiro-c.db")), copyPath(QStringLiteral("Contas-c.db")));
    assemble(second.main, second.contas, copyPath(QStringLiteral("Lumiro-d.db")), copyPath(QStringLiteral("Contas-d.db")));
    // With its stamp dropped, Contas-d no longer matches its main file, although both come from
    // the same backup.
    unstamp(copyPath(QStringLiteral("Contas-d.db")), key);
    const QByteArray liveMain = test::maintenance::digest(mainPath());
    const QByteArray liveAccounts = test::maintenance::digest(accountsPath());
    int asked = 0;
    for (const char* name : {"Lumiro-a.db", "Lumiro-b.db", "Lumiro-c.db", "Lumiro-d.db"}) {
        SCOPED_TRACE(name);
        const db::Database* open = session().database.get();
        const Outcome o = restore(session(), chooseRestoreSource(session().install, copyPath(QString::fromLatin1(name))),
                                  {}, [&asked](const RestoreQuestion&) { return ++asked, true; });
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::OsFicheirosEscolhidosNaoSaoDa);
        EXPECT_EQ(o.kind, MessageKind::Warning);
        EXPECT_EQ(session().database.get(), open) << "the databases were closed";
        EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
        EXPECT_EQ(test::maintenance::digest(accountsPath()), liveAccounts);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(state(db()), QStringLiteral("3/2"));

    // The pair of one backup: the question names it and the time it was
    // made; "no" leaves everything as it was, "yes" restores it.
    std::vector<RestoreQuestion> questions;
    const CopyChoice source = chooseRestoreSource(session().install, first.main);
    const Outcome declined = restore(session(), source, {}, [&](const RestoreQuestion& q) {
        questions.push_back(q);
        return false;
    });
    EXPECT_FALSE(declined.done);
    // A "no" ends the restore without a message, and everything stays as it was.
    EXPECT_EQ(declined.text, 0);
    EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
    EXPECT_EQ(test::maintenance::digest(accountsPath()), liveAccounts);
    EXPECT_EQ(state(db()), QStringLiteral("3/2"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].main, first.main);
    EXPECT_GE(questions[0].madeAt, before);
    EXPECT_LE(questions[0].madeAt, after);
    EXPECT_TRUE(questions[0].text(session()).contains(QDir::toNativeSeparators(first.main)));

    const Outcome o = restore(session(), source, {}, [](const RestoreQuestion&) { return true; });
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(state(db()), QStringLiteral("1/1"));
    // The live pair carries no stamp: a copy of one of its files made by
    // hand never passes for half of that backup.
    session().database.reset();
    // Once the restore is done and the session closed, neither live file carries the backup's
    // stamp.
    EXPECT_EQ(stampOf(mainPath(), key), QStringLiteral("none"));
    EXPECT_EQ(stampOf(accountsPath(), key), QStringLiteral("none"));
}

TEST_P(BackupTest, APairCopiedBeforeCopiesWereStampedIsRestoredOnlyWhenItsAccountsNameNoMissingReceipt)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const QString key = session().install.databasePassword;
    // A receipt settled by a bank movement, in both files.
    const std::int64_t first = test::maintenance::addReceipt(db(), 1);
    db().exec(QStringLiteral("INSERT INTO contas.TMovimentosDocumentos (NIDMovimento, NidDocumento, TipoDoc) "
                             "VALUES (1, ?, 'R')"),
              {first});
    const CopyChoice older = pair(QStringLiteral("Lumiro-velha.db"));
    ASSERT_TRUE(backup(session(), older).done);
    // A later receipt, also settled by a movement (its kind in small letters,
    // as an older program may have written it).
    const std::int64_t later = test::maintenance::addReceipt(db(), 2);
    // The kind is written as 'r' in small letters. The mixed pair below is still refused, so the
    // check must treat it as a receipt's link.
    db().exec(QStringLiteral("INSERT INTO contas.TMovimentosDocumentos (NIDMovimento, NidDocumento, TipoDoc) "
                             "VALUES (2, ?, 'r')"),
              {later});
    const CopyChoice newer = pair(QStringLiteral("Lumiro-nova.db"));
    ASSERT_TRUE(backup(session(), newer).done);
    // All four files lose their stamps, so only their content can show whether two of them belong
    // together.
    for (const QString& f : {older.main, older.contas, newer.main, newer.contas})
        unstamp(f, key);

    struct Case {
        const char* name;
        QString main;
        QString contas;
        bool restored;
    };
    const Case cases[] = {
        // The older main file with the newer accounts file: a movement names
        // a receipt the main file lacks.
        {"Lumiro-misto", older.main, newer.contas, false},
        {"Lumiro-inteiro", older.main, older.contas, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString main = copyPath(QString::fromLatin1(k.name) + QStringLiteral(".db"));
        const QString contas = copyPath(QString::fromLatin1(k.name).replace(QStringLiteral("Lumiro"), QStringLiteral("Contas"))
                                        + QStringLiteral(".db"));
        assemble(k.main, k.contas, main, contas);
        const QByteArray liveMain = test::maintenance::digest(mainPath());
        QDateTime madeAt;
        const Outcome o = restore(session(), chooseRestoreSource(session().install, main), {},
                                  [&madeAt](const RestoreQuestion& q) {
                                      madeAt = q.madeAt;
                                      return true;
                                  });
        EXPECT_EQ(o.done, k.restored) << o.detail.toStdString();
        if (k.restored) {
            // An unstamped copy is dated by its main file.
            EXPECT_EQ(madeAt, QFileInfo(main).lastModified());
        } else {
            EXPECT_EQ(o.text, txt::OsFicheirosEscolhidosNaoSaoDa);
            EXPECT_FALSE(madeAt.isValid()) << "asked about a pair refused";
            EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
        }
    }
    // Only the whole older pair was restored, so one receipt remains.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TRecibo")).toInt(), 1);
}

TEST_P(BackupTest, AChosenFileReplacedWhileTheQuestionWaitsNeverGoesLive)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const CopyChoice first = pair(QStringLiteral("Lumiro-primeira.db"));
    ASSERT_TRUE(backup(session(), first).done);
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
    db().exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"),
              {QStringLiteral("Banco B"), QStringLiteral("2")});
    const CopyChoice second = pair(QStringLiteral("Lumiro-segunda.db"));
    ASSERT_TRUE(backup(session(), second).done);
    const QString key = session().install.databasePassword;

    // While the question about the first backup waits, one of its files, or
    // both, give way to another backup's or to bytes that are no database.
    const auto replace = [](const QString& file, const QString& by) {
        QFile::remove(file);
        if (by.isEmpty()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("isto não é uma base de dados");
        } else {
            ASSERT_TRUE(QFile::copy(by, file));
        }
    };
    struct Case {
        const char* what;
        const char* name;
        QString main;   // what the main file becomes; empty: left alone
        QString contas; // the same for the accounts file
        bool garbage;
    };
    const Case cases[] = {
        {"accounts file of another backup", "Lumiro-a.db", {}, second.contas, false},
        {"main file of another backup", "Lumiro-b.db", second.main, {}, false},
        {"both files of another backup", "Lumiro-c.db", second.main, second.contas, false},
        {"accounts file no database", "Lumiro-d.db", {}, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const CopyChoice chosen = pair(QString::fromLatin1(k.name));
        assemble(first.main, first.contas, chosen.main, chosen.contas);
        int asked = 0;
        const Outcome o = restore(session(), chooseRestoreSource(session().install, chosen.main), {},
                                  [&](const RestoreQuestion&) {
                                      ++asked;
                                      if (!k.main.isEmpty())
                                          replace(chosen.main, k.main);
                                      // In the garbage case the new accounts path is empty, so
                                      // replace writes bytes that are no database.
                                      if (!k.contas.isEmpty() || k.garbage)
                                          replace(chosen.contas, k.contas);
                                      return true;
                                  });
        EXPECT_EQ(asked, 1);
        // The pair checked before the question is the one restored.
        ASSERT_TRUE(o.done) << o.detail.toStdString();
        EXPECT_EQ(state(db()), QStringLiteral("1/1"));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        // Back to the later state for the next case.
        ASSERT_TRUE(restore(session(), chooseRestoreSource(session().install, second.main)).done);
        ASSERT_EQ(state(db()), QStringLiteral("2/2"));
    }
    session().database.reset();
    EXPECT_EQ(checkPair(mainPath(), accountsPath(), key), PairCheck::Sound);
}

TEST_P(BackupTest, AnUnstampedPairIsRestoredOnlyWhenItsTwoFilesAgreeOnEveryLink)
{
    if (!embedded())
        GTEST_SKIP() << "embedded engine only";
    const QString key = session().install.databasePassword;
    // Receipts and expenses paid by transfer post their bank movements by
    // themselves.
    db().exec(QStringLiteral("UPDATE TSetup SET RT = ?, DT = ?"), {true, true});
    const auto post = [this](const char* kind, std::int64_t document) {
        // Each movement goes to account 1 and is linked to its document under the given kind.
        const std::int64_t nid = db().insert(
            QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, DataMov, Valor, Aplicacao) VALUES (1, ?, ?, 'LM')"),
            {QDate(2025, 4, 1), Money::fromUnits(10)}, QStringLiteral("nid"));
        db().exec(QStringLiteral("INSERT INTO contas.TMovimentosDocumentos (NIDMovimento, NidDocumento, TipoDoc) "
                                 "VALUES (?, ?, ?)"),
                  {nid, document, QString::fromLatin1(kind)});
    };
    const auto byTransfer = [this](std::int64_t n) {
        return test::maintenance::addReceipt(db(), n, {{"TipoDoc", QStringLiteral("T")}, {"Valor", Money::fromUnits(10)}});
    };
    // A receipt from before its form posted by itself, without a movement,
    // then one with its movement; an expense not yet paid.
    byTransfer(1);
    // Receipt 1 has no movement, receipt 2 has one, and the expense stays unpaid.
    post("R", byTransfer(2));
    const std::int64_t expense = test::maintenance::addExpense(db(), 1, {{"DtPag", db::Value()}});
    const CopyChoice a = pair(QStringLiteral("Lumiro-a.db"));
    ASSERT_TRUE(backup(session(), a).done);
    // Three more receipts by transfer, each with its movement.
    for (int n = 3; n <= 5; ++n)
        post("r", byTransfer(n));
    const CopyChoice b = pair(QStringLiteral("Lumiro-b.db"));
    ASSERT_TRUE(backup(session(), b).done);
    // Then only the expense's payment.
    db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = ?, FormPagam = 'T' WHERE CodDespesa = ?"),
              {QDate(2025, 4, 1), expense});
    post("D", expense);
    const CopyChoice c = pair(QStringLiteral("Lumiro-c.db"));
    ASSERT_TRUE(backup(session(), c).done);
    for (const CopyChoice* k : {&a, &b, &c}) {
        unstamp(k->main, key);
        unstamp(k->contas, key);
    }

    struct Case {
        const char* name;
        const CopyChoice& main;
        const CopyChoice& contas;
        bool restored;
        int receipts;
    };
    // A pair is refused when a document in the main file lacks the movement the accounts file
    // should hold for it, or when a movement names a document, or a payment, that the main file
    // lacks. In the pair of backup a, receipt 1 has no movement yet is restored.
    const Case cases[] = {
        // The main file newer by three receipts whose movements the
        // accounts file lacks, and the other way round.
        {"Lumiro-recibos-sem-movimento", b, a, false, 0},
        {"Lumiro-movimentos-sem-recibo", a, b, false, 0},
        // The accounts file newer only by the expense's payment, and the
        // main file newer only by it.
        {"Lumiro-pagamento-sem-despesa", b, c, false, 0},
        {"Lumiro-despesa-sem-pagamento", c, b, false, 0},
        // Sound pairs, the oldest with a receipt that has no movement.
        {"Lumiro-antiga", a, a, true, 2},
        {"Lumiro-nova", c, c, true, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CopyChoice chosen = pair(QString::fromLatin1(k.name) + QStringLiteral(".db"));
        assemble(k.main.main, k.contas.contas, chosen.main, chosen.contas);
        const QByteArray liveMain = test::maintenance::digest(mainPath());
        const QByteArray liveAccounts = test::maintenance::digest(accountsPath());
        bool asked = false;
        const Outcome o = restore(session(), chooseRestoreSource(session().install, chosen.main), {},
                                  [&asked](const RestoreQuestion&) { return asked = true; });
        EXPECT_EQ(o.done, k.restored) << o.detail.toStdString();
        // The question is asked only for pairs that pass the check, so it is asked exactly when
        // the pair is restored.
        EXPECT_EQ(asked, k.restored);
        if (k.restored) {
            // Pair a holds receipts 1 and 2; pair c holds receipts 1 to 5.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TRecibo")).toInt(), k.receipts);
        } else {
            EXPECT_EQ(o.text, txt::OsFicheirosEscolhidosNaoSaoDa);
            EXPECT_EQ(test::maintenance::digest(mainPath()), liveMain);
            EXPECT_EQ(test::maintenance::digest(accountsPath()), liveAccounts);
        }
    }
}

TEST_P(BackupTest, TheServersDumpHoldsBothSchemasAndIsListed)
{
    if (embedded())
        GTEST_SKIP() << "server engine only";
    const CopyChoice c = pair(QStringLiteral("Lumiro-servidor.dump"));
    const Outcome o = backup(session(), c);
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    QProcess list;
    // pg_restore's listing must show table data in the public schema, where the table name may
    // appear in either case, and in the contas schema.
    list.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), c.main});
    ASSERT_TRUE(list.waitForFinished(-1));
    const QByteArray listing = list.readAllStandardOutput();
    EXPECT_EQ(list.exitCode(), 0);
    EXPECT_TRUE(listing.contains("TABLE DATA public tcondominio") || listing.contains("TABLE DATA public TCondominio"))
        << listing.left(2000).toStdString();
    EXPECT_TRUE(listing.contains("TABLE DATA contas")) << listing.left(2000).toStdString();
    EXPECT_EQ(QFileInfo(c.main).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_FALSE(QFile::exists(c.main + QStringLiteral(".part")));

    // A server that refuses the dump: nothing is left at the target.
    session().install.server.database = QStringLiteral("nao_existe_lumiro");
    const CopyChoice other = pair(QStringLiteral("Lumiro-falha.dump"));
    EXPECT_EQ(backup(session(), other).text, txt::OcorreuUmErroENaoFoi);
    EXPECT_FALSE(QFile::exists(other.main));
    EXPECT_FALSE(QFile::exists(other.main + QStringLiteral(".part")));
}

// Instantiates every test above for both engines; each test skips itself on the engine it does not
// cover.
LUMIRO_BOTH_ENGINES(BackupTest);

} // namespace
