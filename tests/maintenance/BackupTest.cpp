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
    QString session_folder() const { return const_cast<BackupTest*>(this)->session().install.databaseFolder(); }

    std::unique_ptr<QTemporaryDir> copies_;
};

// A pair of copies opened as the program opens its databases.
std::unique_ptr<db::SqliteDatabase> openCopy(const CopyChoice& c, const QString& key)
{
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
    EXPECT_EQ(c.contas, copyPath(QStringLiteral("copia-Contas-dez.db")));

    auto copy = openCopy(c, session().install.databasePassword);
    ASSERT_TRUE(copy);
    EXPECT_EQ(state(*copy), QStringLiteral("1/1"));
    EXPECT_TRUE(copy->integrityProblems().isEmpty());
    // Keyed: without the password the file is not readable.
    EXPECT_FALSE(db::SqliteDatabase::open(c.main, QStringLiteral("outra"), db::SqliteDatabase::OpenMode::Existing)->keyWorks());
    for (const QString& f : {c.main, c.contas})
        EXPECT_EQ(QFileInfo(f).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0) << f.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // The program goes on working on its databases, and others may open them.
    db().exec(QStringLiteral("UPDATE TCondominio SET Nome = 'Outro'"));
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
    test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));

    for (const char* step : {"main copy", "accounts copy", "verified"}) {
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
        const auto other = test::secondSession(folder(), QStringLiteral("02"));
        const CopyChoice c = pair(QStringLiteral("Lumiro-hoje.db"));
        const db::Database* before = session().database.get();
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
        // The restore closed and reopened the program's databases; both
        // programs go on working.
        EXPECT_NE(session().database.get(), before);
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

    const Outcome o = restore(session(), chooseRestoreSource(session().install, c.main));
    ASSERT_TRUE(o.done) << o.detail.toStdString();
    EXPECT_EQ(o.text, txt::RestauroDaBaseDeDadosEfectuada);
    EXPECT_EQ(state(db()), QStringLiteral("1/1"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // The copies chosen are left as they were, and the restored pair is held
    // as the program's own: another program opens it, maintenance then waits.
    EXPECT_TRUE(checkPair(c.main, c.contas, session().install.databasePassword) == PairCheck::Sound);
    const auto other = test::secondSession(folder(), QStringLiteral("02"));
    EXPECT_EQ(backup(session(), pair(QStringLiteral("Lumiro-x.db"))).text, txt::NaoFoiPossivelEfectuarEstaOperacao);
}

TEST_P(BackupTest, ARestoreIsRefusedBeforeAnythingIsClosedForAUserOrAFileNotFitForIt)
{
    if (!embedded()) {
        // On the server, for anyone: its administrator restores the dump.
        const Outcome o = restore(session(), CopyChoice{copyPath(QStringLiteral("Lumiro.db")), {}, 0, {}});
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::ComOServidorDeBaseDe);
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
    QFile::copy(good.main, copyPath(QStringLiteral("Lumiro-misto.db")));
    QFile::copy(copyPath(QStringLiteral("texto-Contas.db")), copyPath(QStringLiteral("Contas-misto.db")));
    QFile::copy(good.main, copyPath(QStringLiteral("Lumiro-novo.db")));
    QFile::copy(good.contas, copyPath(QStringLiteral("Contas-novo.db")));
    {
        auto d = openCopy(pair(QStringLiteral("Lumiro-novo.db")), session().install.databasePassword);
        d->exec(QStringLiteral("UPDATE contas.SchemaRevision SET Revision = ?"), {db::schema::revision() + 1});
    }

    struct Case {
        const char* file;
        int level;
        int text;
    };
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

    for (const char* step : {"main copied", "accounts copied", "safety copies", "marker", "main renamed",
                             "accounts renamed", "reopened"}) {
        SCOPED_TRACE(step);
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
    session().database.reset();
    for (const char* step : {"marker", "main renamed", "accounts renamed"}) {
        SCOPED_TRACE(step);
        {
            const auto lock = files::DataFolderLock::take(s.databaseFolder(), files::DataFolderLock::Mode::Exclusive);
            ASSERT_TRUE(lock);
            ASSERT_TRUE(db::livepair::copyDurably(c.main, s.mainDatabasePath() + QStringLiteral(".new")));
            ASSERT_TRUE(db::livepair::copyDurably(c.contas, s.accountsDatabasePath() + QStringLiteral(".new")));
            // The program stops there: nothing is undone by it.
            EXPECT_THROW(db::livepair::replace(s, s.mainDatabasePath() + QStringLiteral(".new"),
                                               s.accountsDatabasePath() + QStringLiteral(".new"),
                                               failAt(QString::fromLatin1(step))),
                         std::runtime_error);
        }
        QFile::remove(s.mainDatabasePath() + QStringLiteral(".new"));
        QFile::remove(s.accountsDatabasePath() + QStringLiteral(".new"));
        auto reopened = db::openDatabases(s);
        EXPECT_EQ(state(*reopened), QStringLiteral("2/1"));
        EXPECT_FALSE(db::livepair::replacementPending(s));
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

LUMIRO_BOTH_ENGINES(BackupTest);

} // namespace
