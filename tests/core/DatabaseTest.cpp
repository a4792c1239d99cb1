/*
 * Tests the database layer on both engines: creating and opening the encrypted files, passwords
 * and rekeying, schema revisions and upgrades, and transactions and savepoints across the main and
 * accounts stores. It also covers error mapping, round trips of text and values, lock waits,
 * batched inserts, and a table changed by another connection. DatabaseWork tests take the backend
 * as their parameter; DatabaseOpen tests build their own test folder. An inner Transaction joins
 * the outer one, and an inner one that ends without commit makes the outer commit throw. A
 * Savepoint can undo only its own work and leave the caller able to commit.
 */
#include "core/HeldRows.h"
#include "core/db/Database.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/RowWrite.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "support/TestDatabase.h"

#include <QFile>

#include <libpq-fe.h>

#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::db;

namespace {


// Inserts an active condominium. A code used twice raises the duplicate error that the transaction
// tests count on.
void insertCondominium(Database& db, const QString& code, const QString& name)
{
    db.exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES (?, ?, '1')"), {code, name});
}

} // namespace

class DatabaseWork : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(DatabaseWork);

TEST(DatabaseOpen, FirstStartCreatesBothEncryptedFiles)
{
    test::TestDataFolder folder;
    OpenReport report;
    auto db = folder.open(&report);
    EXPECT_TRUE(report.created);
    for (const QString& path : {folder.settings().mainDatabasePath(), folder.settings().accountsDatabasePath()}) {
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        // A plain SQLite file starts with this 16-byte header, so a file that starts otherwise is
        // not stored in clear.
        EXPECT_NE(test::firstBytes(path, 16), QByteArray("SQLite format 3\0", 16)) << "file in clear: " << path.toStdString();
    }
    EXPECT_TRUE(db->tableExists(QStringLiteral("TCondominio")));
    // The accounts tables are reached through the contas schema prefix, so one connection sees
    // both files.
    EXPECT_TRUE(db->tableExists(QStringLiteral("contas.TConta")));
    db.reset();

    // A second start opens what is there and creates nothing.
    OpenReport again;
    auto reopened = folder.open(&again);
    EXPECT_FALSE(again.created);
    EXPECT_FALSE(again.upgraded);
}

TEST(DatabaseOpen, BothFilesGetThePageCacheOfTheSetting)
{
    test::TestDataFolder folder;
    folder.open();
    InstallSettings s = folder.settings();
    // 3 MB per file. A negative cache_size is counted in KiB in SQLite, so the expected value is
    // -3 * 1024.
    s.pageCacheMb = 3;
    auto db = openDatabases(s);
    for (const QString& file : {QStringLiteral("main"), schema::accountsSchema})
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA %1.cache_size").arg(file)).toInt(), -3 * 1024) << file.toStdString();
}

TEST(DatabaseOpen, WrongPasswordRefusesAndLeavesFilesUntouched)
{
    test::TestDataFolder folder;
    folder.open();
    // The first megabyte of each file is kept to show that the refused open wrote nothing there.
    const QByteArray mainBefore = test::firstBytes(folder.settings().mainDatabasePath(), 1 << 20);
    const QByteArray accountsBefore = test::firstBytes(folder.settings().accountsDatabasePath(), 1 << 20);

    InstallSettings wrong = folder.settings();
    wrong.databasePassword = QStringLiteral("WRONG123");
    // The old password is wrong too, so the attempt with the old key cannot open the files either.
    wrong.oldDatabasePassword = QStringLiteral("ALSOBAD9");
    try {
        openDatabases(wrong);
        FAIL() << "opened with a wrong password";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::WrongPassword);
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(test::firstBytes(folder.settings().mainDatabasePath(), 1 << 20), mainBefore);
    EXPECT_EQ(test::firstBytes(folder.settings().accountsDatabasePath(), 1 << 20), accountsBefore);
}

TEST(DatabaseOpen, FilesKeyedWithTheOldPasswordAreRekeyed)
{
    test::TestDataFolder folder;
    // An installation that still uses the old password...
    InstallSettings old = folder.settings();
    // The installation uses the old password as its current one, so the files are created with
    // that key.
    old.databasePassword = folder.settings().oldDatabasePassword;
    {
        auto db = openDatabases(old);
        insertCondominium(*db, QStringLiteral("A1"), QStringLiteral("Velho"));
    }
    // ...opened by this program: both files now open with the password.
    OpenReport report;
    auto db = folder.open(&report);
    // Both files had the old key, so both are rekeyed, and the row written under the old key is
    // still read back.
    EXPECT_TRUE(report.rekeyedMain);
    EXPECT_TRUE(report.rekeyedAccounts);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {"A1"}).toText(),
              QStringLiteral("Velho"));
    db.reset();

    InstallSettings noOld = folder.settings();
    // Without an old password the open still succeeds and rekeys nothing, because the files
    // already carry the current key.
    noOld.oldDatabasePassword.clear();
    OpenReport second;
    EXPECT_NO_THROW(openDatabases(noOld, &second));
    EXPECT_FALSE(second.rekeyedMain);
}

TEST(DatabaseOpen, MissingAccountsFileIsRefusedNotRecreated)
{
    test::TestDataFolder folder;
    folder.open();
    ASSERT_TRUE(QFile::remove(folder.settings().accountsDatabasePath()));
    try {
        folder.open();
        FAIL() << "opened without the accounts file";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::MissingFile);
    }
    // The refused open must not create an empty accounts file in place of the missing one.
    EXPECT_FALSE(QFile::exists(folder.settings().accountsDatabasePath()));
}

TEST_P(DatabaseWork, NewerSchemaIsRefused)
{
    // A revision one above the program's own makes the stored main tables newer than this program.
    db().exec(QStringLiteral("UPDATE SchemaRevision SET Revision = ?"), {schema::revision() + 1});
    try {
        folder().open();
        FAIL() << "opened a database of a newer program";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::NewerSchema);
        EXPECT_TRUE(e.message().contains(QStringLiteral("versão mais recente")));
    }
    // The accounts tables carry their revision too.
    db().exec(QStringLiteral("UPDATE SchemaRevision SET Revision = ?"), {schema::revision()});
    // Main was set back to the program's revision first, so only the accounts revision is too new.
    db().exec(QStringLiteral("UPDATE contas.SchemaRevision SET Revision = ?"), {schema::revision() + 1});
    try {
        folder().open();
        FAIL() << "opened accounts tables of a newer program";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::NewerSchema);
    }
}

TEST(DatabaseOpen, OlderSchemaGetsMissingColumnsAndIndexes)
{
    test::TestDataFolder folder;
    {
        auto db = folder.open();
        // Rolls the database back to look older. TZona is rebuilt with two columns, the name index
        // is dropped, a retired index is added and the widened one is swapped for its narrower
        // form. Revision 0 then makes the open run the upgrade.
        db->exec(QStringLiteral("DROP INDEX TCondominio_Nome"));
        db->exec(QStringLiteral("CREATE TABLE TZonaOld AS SELECT CodZona, CodCondominio FROM TZona"));
        db->exec(QStringLiteral("DROP TABLE TZona"));
        db->exec(QStringLiteral("ALTER TABLE TZonaOld RENAME TO TZona"));
        // Indexes of an older revision that this one retired or widened.
        db->exec(QStringLiteral("CREATE INDEX contas.TMovimentos_Conta ON TMovimentos (nidConta, DataMov)"));
        db->exec(QStringLiteral("DROP INDEX contas.TMovimentos_ListaDataSaldos"));
        db->exec(QStringLiteral("CREATE INDEX contas.TMovimentos_ListaData ON TMovimentos (nidConta, DataMov, nid)"));
        db->exec(QStringLiteral("UPDATE SchemaRevision SET Revision = 0"));
    }
    OpenReport report;
    auto db = folder.open(&report);
    EXPECT_TRUE(report.upgraded);
    EXPECT_TRUE(db->indexesOf(QStringLiteral("TCondominio")).contains(QStringLiteral("TCondominio_Nome")));
    const QStringList movements = db->indexesOf(QStringLiteral("contas.TMovimentos"));
    // After the upgrade the retired indexes are gone and the widened one is back.
    EXPECT_FALSE(movements.contains(QStringLiteral("TMovimentos_Conta")));
    EXPECT_FALSE(movements.contains(QStringLiteral("TMovimentos_ListaData")));
    EXPECT_TRUE(movements.contains(QStringLiteral("TMovimentos_ListaDataSaldos")));
    EXPECT_TRUE(db->columnsOf(QStringLiteral("TZona")).contains(QStringLiteral("Permilagem")));
    EXPECT_EQ(schema::storedRevision(*db), schema::revision());
}


TEST(DatabaseOpen, AnUpgradeGivesEveryUserTheConsultRightOfTheListings)
{
    for (const char* key : {"ContasCorrentes", "Relatorios"}) {
        SCOPED_TRACE(key);
        const QString menu = QString::fromLatin1(key);
        test::TestDataFolder folder;
        {
            auto db = folder.open();
            // A second user, so the upgrade must write one access row for each of the two users
            // the test expects.
            db->exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome, NivelUtilizador) VALUES ('2', 'Rui', 1)"));
            db->exec(QStringLiteral("DELETE FROM TAcessos WHERE Menu = ?"), {menu});
            db->exec(QStringLiteral("DELETE FROM TOpcao WHERE Opcao = ?"), {menu});
            // The revision is set to 6 with the option and its access rows removed, so the next
            // open must add them again.
            db->exec(QStringLiteral("UPDATE SchemaRevision SET Revision = 6"));
        }
        auto db = folder.open();
        // The option row is added once, not once per user.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {menu}).toInt(), 1);
        const auto rows = db->query(QStringLiteral("SELECT CodUtilizador, Consultar, Alterar FROM TAcessos "
                                                   "WHERE Menu = ? ORDER BY CodUtilizador"),
                                    {menu});
        ASSERT_EQ(rows.size(), 2u);
        for (const db::Row& r : rows) {
            // Each user gets the consult right but not the right to change.
            EXPECT_EQ(r.integer(u"Consultar"), 1) << r.text(u"CodUtilizador").toStdString();
            EXPECT_EQ(r.integer(u"Alterar"), 0);
        }
    }
}

TEST(DatabaseOpenServer, FirstStartCreatesTheSchemaAndWrongPasswordIsRefused)
{
    if (!test::postgresAvailable())
        GTEST_SKIP() << "no test server configured";
    test::TestDataFolder folder(Backend::Postgres);
    // The folder's database was copied from a template: drop its tables to
    // see a first start against an empty server database.
    {
        auto db = folder.open();
        // Drops every table and the revision table, so the open below sees an empty server
        // database and creates the schema.
        for (const schema::Table& t : schema::tables())
            db->exec(QStringLiteral("DROP TABLE %1").arg(t.qualifiedName()));
        db->exec(QStringLiteral("DROP TABLE SchemaRevision"));
    }
    OpenReport report;
    auto db = folder.open(&report);
    EXPECT_TRUE(report.created);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM TBancos")).toInt(), 74);
    db.reset();

    InstallSettings wrong = folder.settings();
    wrong.databasePassword = QStringLiteral("WRONG123");
    try {
        openDatabases(wrong);
        FAIL() << "the server accepted a wrong password";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::WrongPassword);
    }
    InstallSettings down = folder.settings();
    // A port on which the test expects no server. The reason must be ServerUnavailable, not
    // WrongPassword.
    down.server.port = 1;
    try {
        openDatabases(down);
        FAIL() << "opened a server that is not there";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::ServerUnavailable);
    }
}

TEST_P(DatabaseWork, OneTransactionCoversMainAndAccounts)
{
    auto countBoth = [this] {
        return std::pair(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(),
                         db().scalar(QStringLiteral("SELECT count(*) FROM contas.TConta")).toInt());
    };
    // Failure after writing to both: both roll back.
    try {
        Transaction tx(db());
        insertCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        // The accounts row is written in the same transaction as the main rows.
        db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"), {"CGD", "123"}, "CodConta");
        // The repeated code throws before commit. tx is then destroyed without commit, and the
        // rows in both stores roll back.
        insertCondominium(db(), QStringLiteral("A1"), QStringLiteral("Duplicado"));
        tx.commit();
        FAIL() << "a duplicate key was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isDuplicate());
    }
    // Neither store keeps a row: 0 and 0.
    EXPECT_EQ(countBoth(), (std::pair<std::int64_t, std::int64_t>(0, 0)));

    // Success: both together.
    {
        Transaction tx(db());
        insertCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"), {"CGD", "123"}, "CodConta");
        tx.commit();
    }
    EXPECT_EQ(countBoth(), (std::pair<std::int64_t, std::int64_t>(1, 1)));
}

TEST_P(DatabaseWork, NestedTransactionJoinsAndDoomsTheOuter)
{
    {
        Transaction outer(db());
        insertCondominium(db(), QStringLiteral("B1"), QStringLiteral("Lua"));
        {
            Transaction inner(db());
            // A Transaction opened inside another does not start its own; it joins the outer one.
            EXPECT_FALSE(inner.isOuter());
            insertCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
            // ends without commit: the whole work must not be committed
        }
        // The outer commit throws because the inner one ended without commit. The outer's
        // destructor then rolls back B1 as well.
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 0);

    {
        Transaction outer(db());
        {
            Transaction inner(db());
            insertCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 1);
}

TEST_P(DatabaseWork, FractionKeyIsUniquePerCondominium)
{
    auto addFraction = [this](const char* fraction, const char* condominium) {
        db().exec(QStringLiteral("INSERT INTO TFraccao (CodFraccao, CodCondominio, Nome) VALUES (?, ?, ?)"),
                  {fraction, condominium, "Fracção"});
    };
    // The fraction code carries leading blanks. The same code under another condominium is
    // accepted, because the key is the pair.
    addFraction("   7", "A1");
    try {
        addFraction("   7", "A1");
        FAIL() << "duplicate fraction key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.legacyNumber(), legacy::Duplicate);
    }
    EXPECT_NO_THROW(addFraction("   7", "B1"));
    // Keys compare without regard to case, as names do.
    EXPECT_THROW(addFraction("   7", "a1"), DbError);
}

TEST_P(DatabaseWork, AStatementCountsTheRowsItChangedItself)
{
    insertCondominium(db(), QStringLiteral("1"), QStringLiteral("Sol"));
    insertCondominium(db(), QStringLiteral("2"), QStringLiteral("Lua"));
    // The SELECTs right after the UPDATEs count 0, so the value is the changes made by the
    // statement itself, not the last count the connection recorded.
    const struct {
        const char* sql;
        std::int64_t changed;
    } statements[] = {
        {"UPDATE TCondominio SET Obs = 'x'", 2},
        {"SELECT CodCondominio FROM TCondominio", 0},
        {"UPDATE TCondominio SET Obs = 'y' WHERE CodCondominio = '1'", 1},
        {"UPDATE TCondominio SET Obs = 'z' WHERE CodCondominio = 'none'", 0},
        {"SELECT count(*) FROM TCondominio", 0},
        {"DELETE FROM TCondominio", 2},
    };
    for (const auto& st : statements)
        EXPECT_EQ(db().exec(QString::fromLatin1(st.sql)), st.changed) << st.sql;
}

TEST_P(DatabaseWork, AwkwardTextRoundTripsUnchanged)
{
    // An apostrophe, LIKE wildcards, quotes and a statement-like text, plus a text of 10003
    // characters; all are bound as values.
    const QString names[] = {
        QStringLiteral("D'Ávila % 100_ \"aspas\"; ´acento´"),
        QStringLiteral("x' OR '1'='1"),
        QString(10000, QLatin1Char('z')) + QStringLiteral("ção"),
    };
    int n = 0;
    for (const QString& name : names) {
        const QString code = QStringLiteral("C%1").arg(n++);
        db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Obs) VALUES (?, ?, ?)"), {code, name, name});
        const auto row = db().queryOne(QStringLiteral("SELECT Nome, Obs FROM TCondominio WHERE CodCondominio = ?"), {code});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(u"Nome"), name);
        // Column names are looked up regardless of case: "obs" finds Obs.
        EXPECT_EQ(row->text(u"obs"), name);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 3);
}

TEST_P(DatabaseWork, NamesCompareWithoutRegardToCaseAndSortPortuguese)
{
    insertCondominium(db(), QStringLiteral("1"), QStringLiteral("JOÃO"));
    insertCondominium(db(), QStringLiteral("2"), QStringLiteral("Ábaco"));
    insertCondominium(db(), QStringLiteral("3"), QStringLiteral("Zebra"));
    // Comparing names with = ignores case, so "joão" finds "JOÃO".
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE Nome = ?"), {"joão"}).toText(),
              QStringLiteral("1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio WHERE ") + db().dialect().like(QStringLiteral("Nome")),
                          {"%ÃO"}).toInt(), 1);
    QStringList order;
    for (const Row& r : db().query(QStringLiteral("SELECT Nome FROM TCondominio ORDER BY Nome")))
        order << r.text(u"Nome");
    // "Ábaco" sorts before "JOÃO" in this order, while byte order would put its UTF-8 first byte
    // after "Z".
    EXPECT_EQ(order, (QStringList{QStringLiteral("Ábaco"), QStringLiteral("JOÃO"), QStringLiteral("Zebra")}));
}

TEST_P(DatabaseWork, ValuesKeepTheirTypes)
{
    const QDate day(2026, 2, 28);
    db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, DtAdmissao, ValorMatricial, FormatoPS2) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {"D1", "Datas", day, Money::fromCents(123456), true});
    const auto row = db().queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {"D1"});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date(u"DtAdmissao"), day);
    EXPECT_EQ(row->money(u"ValorMatricial"), Money::fromCents(123456));
    EXPECT_TRUE(row->boolean(u"FormatoPS2"));
    // A column left out of the insert reads as null. An unknown column throws out_of_range instead
    // of giving null.
    EXPECT_TRUE(row->isNull(u"DtConstrucao"));
    EXPECT_THROW((*row)[u"NoSuchColumn"], std::out_of_range);
    // A statement with the wrong number of values is refused, not run.
    EXPECT_THROW(db().exec(QStringLiteral("UPDATE TCondominio SET Nome = ? WHERE CodCondominio = ?"), {"x"}), DbError);
}

TEST_P(DatabaseWork, WriterWaitsForTheLockAndIsRefusedAfterABoundedWait)
{
    db().exec(QStringLiteral("INSERT INTO TContador (CodCondominio, NRecibo) VALUES (?, ?)"), {"A1", 0});
    InstallSettings impatient = folder().settings();
    // 300 ms limits how long the second connection waits for the lock before it fails.
    impatient.busyTimeoutMs = 300;
    auto other = openDatabases(impatient);
    const QString bump = QStringLiteral("UPDATE TContador SET NRecibo = NRecibo + 1 WHERE CodCondominio = ?");
    auto otherWrites = [&] {
        // The second writer works in its own transaction, so a failure leaves nothing of it
        // behind.
        Transaction tx(*other);
        records::holdCounters(*other, QStringLiteral("A1"));
        other->exec(bump, {"A1"});
        tx.commit();
    };
    {
        Transaction tx(db());
        // The UPDATE takes the row's lock, and it is held until this transaction commits, so the
        // other writer fails inside it.
        db().exec(bump, {"A1"});
        try {
            otherWrites();
            FAIL() << "a second writer got the row while the first held it";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isLock()) << e.engineCode().toStdString() << " " << e.engineMessage().toStdString();
        }
        tx.commit();
    }
    // Once the first writer has committed, the second proceeds.
    EXPECT_NO_THROW(otherWrites());
    // 2: one increment from each writer; the refused attempt added nothing.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = ?"), {"A1"}).toInt(), 2);
}

namespace {

// Adds up the rows for each code in turn, so a code listed twice is counted twice.
std::int64_t countCondominiums(Database& db, const QStringList& codes)
{
    std::int64_t n = 0;
    for (const QString& c : codes)
        n += db.scalar(QStringLiteral("SELECT count(*) FROM TCondominio WHERE CodCondominio = ?"), {c}).toInt();
    return n;
}

// Makes the engine abandon the open transaction by itself: the embedded
// engine runs out of room (SQLITE_FULL), the server cancels a statement that
// runs past its time limit.
void forceEngineAbort(Database& db)
{
    if (db.backend() == Backend::Sqlite) {
        // Caps the file at its current page count, so the 200000-character insert cannot get new
        // pages and the engine fails.
        const std::int64_t pages = db.scalar(QStringLiteral("PRAGMA main.page_count")).toInt();
        db.exec(QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages));
        db.exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Obs) VALUES (?, ?, ?)"),
                {"FULL", "Grande", QString(200000, QLatin1Char('x'))});
    } else {
        // Sets a 50 ms limit for the current transaction only (the third argument is true), so the
        // 2-second sleep is cancelled.
        db.scalar(QStringLiteral("SELECT set_config('statement_timeout', '50', true)"));
        db.scalar(QStringLiteral("SELECT pg_sleep(2)"));
    }
}

} // namespace

TEST_P(DatabaseWork, ACommitAfterACaughtFailureNeverReportsSuccess)
{
    const bool server = GetParam() == Backend::Postgres;
    try {
        Transaction tx(db());
        insertCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        try {
            insertCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol outra vez"));
            FAIL() << "a duplicate key was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.legacyNumber(), legacy::Duplicate);
        }
        if (server) {
            // The server has abandoned the transaction: a further statement is
            // refused with the first failure, not "transaction is aborted".
            try {
                insertCondominium(db(), QStringLiteral("A2"), QStringLiteral("Lua"));
                FAIL() << "a statement ran in an abandoned transaction";
            } catch (const DbError& e) {
                EXPECT_EQ(e.legacyNumber(), legacy::Duplicate) << e.engineMessage().toStdString();
            }
        }
        // On SQLite this commit stores A1 and throws nothing. On the server it throws with the
        // duplicate's number, which the outer catch receives.
        tx.commit();
        // The embedded engine undoes only the failed statement: the
        // transaction stands and its commit stores what it holds.
        EXPECT_FALSE(server) << "the commit of an abandoned transaction reported success";
    } catch (const DbError& e) {
        // Only the server may reach this catch, and its failure carries the first duplicate's
        // number.
        EXPECT_TRUE(server) << e.engineMessage().toStdString();
        EXPECT_EQ(e.legacyNumber(), legacy::Duplicate) << e.engineMessage().toStdString();
    }
    // On the server the abandoned transaction loses A1 as well, so 0. On SQLite A1 stays, so 1.
    EXPECT_EQ(countCondominiums(db(), {"A1", "A2"}), server ? 0 : 1);

    // The connection works normally after the failed transaction.
    {
        Transaction tx(db());
        insertCondominium(db(), QStringLiteral("B1"), QStringLiteral("Mar"));
        tx.commit();
    }
    EXPECT_EQ(countCondominiums(db(), {"B1"}), 1);

    if (auto* pg = dynamic_cast<PostgresDatabase*>(&db())) {
        // A failure the layer did not see (a statement sent past it): the
        // server answers ROLLBACK to the COMMIT, which must not pass as done.
        Transaction tx(db());
        insertCondominium(db(), QStringLiteral("C1"), QStringLiteral("Rio"));
        // The statement goes straight through libpq, so the layer does not see its error. PQclear
        // frees only the result; the failure remains in the server's transaction.
        PGresult* r = PQexec(pg->handle(), "SELECT 1/0");
        PQclear(r);
        // The commit throws and C1 is not stored.
        EXPECT_THROW(tx.commit(), DbError);
        EXPECT_EQ(countCondominiums(db(), {"C1"}), 0);
    }
}

TEST_P(DatabaseWork, AnEngineRollbackEndsTheTransactionForGood)
{
    // Keeps the mapped number of the engine's failure. Every later refusal in this test must carry
    // the same number.
    int firstError = 0;
    try {
        Transaction outer(db());
        insertCondominium(db(), QStringLiteral("A"), QStringLiteral("Antes"));
        try {
            Transaction inner(db());
            forceEngineAbort(db());
            inner.commit();
            FAIL() << "the engine did not fail";
        } catch (const DbError& e) {
            firstError = e.legacyNumber();
        }
        // Nothing after the engine's rollback runs on its own, outside the
        // transaction.
        try {
            insertCondominium(db(), QStringLiteral("B"), QStringLiteral("Depois"));
            FAIL() << "a statement ran after the engine left the transaction";
        } catch (const DbError& e) {
            EXPECT_EQ(e.legacyNumber(), firstError) << e.engineMessage().toStdString();
        }
        // Even a read is refused, so that nothing runs outside the lost transaction.
        EXPECT_THROW(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")), DbError);
        outer.commit();
        FAIL() << "the commit of an abandoned transaction reported success";
    } catch (const DbError& e) {
        EXPECT_EQ(e.legacyNumber(), firstError) << e.engineMessage().toStdString();
    }
    EXPECT_NE(firstError, 0);
    // FULL was never stored, A was rolled back with the transaction, and B was refused.
    EXPECT_EQ(countCondominiums(db(), {"A", "B", "FULL"}), 0);

    // The next transaction starts clean.
    if (GetParam() == Backend::Sqlite)
        db().exec(QStringLiteral("PRAGMA main.max_page_count = 1073741823"));
    // Once SQLite's page cap is lifted, a new transaction on the same connection commits normally.
    Transaction tx(db());
    insertCondominium(db(), QStringLiteral("C"), QStringLiteral("Novo"));
    tx.commit();
    EXPECT_EQ(countCondominiums(db(), {"C"}), 1);
}

TEST_P(DatabaseWork, ASavepointUndoesOnlyItsOwnWorkAndLeavesTheCallerAlive)
{
    const auto count = [this] { return countCondominiums(db(), {"A", "B", "C", "D", "E", "F"}); };
    // Outside a transaction a savepoint is the outermost transaction.
    {
        // With no transaction open, the savepoint is the outermost one, and its rollback removes
        // A.
        Savepoint alone(db());
        EXPECT_TRUE(alone.isOuter());
        insertCondominium(db(), QStringLiteral("A"), QStringLiteral("Só"));
        alone.rollback();
    }
    EXPECT_EQ(count(), 0);

    {
        Transaction caller(db());
        insertCondominium(db(), QStringLiteral("A"), QStringLiteral("Antes"));
        // A failed statement inside: the caller keeps its row and goes on,
        // on the server too, which abandons the transaction at the failure.
        {
            Savepoint own(db());
            EXPECT_FALSE(own.isOuter());
            insertCondominium(db(), QStringLiteral("B"), QStringLiteral("Desfeito"));
            // The savepoint's rollback below undoes B and this failure. That clears the server's
            // abandoned state, so the caller can continue.
            EXPECT_THROW(insertCondominium(db(), QStringLiteral("A"), QStringLiteral("Duplicado")), DbError);
            own.rollback();
        }
        // An inner transaction that ended without commit no longer dooms
        // the caller once its savepoint is rolled back.
        {
            Savepoint own(db());
            {
                // This inner Transaction ends without commit, which would make the caller's commit
                // throw. Rolling back the savepoint around it clears that.
                Transaction inner(db());
                insertCondominium(db(), QStringLiteral("C"), QStringLiteral("Desfeito"));
            }
            // ends without commit or rollback: the destructor rolls back
        }
        // A committed savepoint keeps its work within the caller's.
        {
            Savepoint own(db());
            insertCondominium(db(), QStringLiteral("D"), QStringLiteral("Mantido"));
            {
                Savepoint nested(db());
                insertCondominium(db(), QStringLiteral("E"), QStringLiteral("Desfeito"));
                // Only E is undone; D stays with the outer savepoint.
                nested.rollback();
            }
            own.commit();
        }
        insertCondominium(db(), QStringLiteral("F"), QStringLiteral("Depois"));
        caller.commit();
    }
    // A, D and F stay and B, C and E were undone, so the count over all six codes is also 3.
    EXPECT_EQ(countCondominiums(db(), {"A", "D", "F"}), 3);
    EXPECT_EQ(count(), 3);

    // A savepoint does not save a caller already doomed before it began.
    {
        // The empty inner Transaction makes the caller fail before the savepoint begins, and
        // rolling the savepoint back does not clear that.
        Transaction caller(db());
        { Transaction inner(db()); }
        {
            Savepoint own(db());
            own.rollback();
        }
        EXPECT_THROW(caller.commit(), DbError);
    }
}

TEST_P(DatabaseWork, ASavepointCannotKeepATransactionTheEngineLost)
{
    const bool server = GetParam() == Backend::Postgres;
    try {
        Transaction caller(db());
        insertCondominium(db(), QStringLiteral("A"), QStringLiteral("Antes"));
        {
            Savepoint own(db());
            // The engine fails inside the savepoint: the full disk on SQLite, the cancelled
            // statement on the server.
            EXPECT_THROW(forceEngineAbort(db()), DbError);
            // The server recovers at the savepoint; the embedded engine rolled
            // the whole transaction back after the full disk.
            if (server)
                own.rollback();
            else
                EXPECT_THROW(own.rollback(), DbError);
        }
        caller.commit();
        // Reached only on the server, which recovers at the savepoint and commits A. On SQLite the
        // whole transaction was lost, so this commit throws and A is gone.
        EXPECT_TRUE(server) << "the commit of a lost transaction reported success";
    } catch (const DbError& e) {
        EXPECT_FALSE(server) << e.engineMessage().toStdString();
    }
    // Lifts the page cap that forceEngineAbort set on SQLite, for the rest of the connection's
    // use.
    if (!server)
        db().exec(QStringLiteral("PRAGMA main.max_page_count = 1073741823"));
    EXPECT_EQ(countCondominiums(db(), {"A"}), server ? 1 : 0);
    EXPECT_EQ(countCondominiums(db(), {"FULL"}), 0);
}

TEST_P(DatabaseWork, TextWithANulCharacterIsRefusedNotCut)
{
    // The text is refused; it is not stored cut short at the NUL.
    const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    try {
        insertCondominium(db(), QStringLiteral("N1"), withNul);
        FAIL() << "a text with a NUL character was stored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.engineMessage().contains(QStringLiteral("NUL"))) << e.engineMessage().toStdString();
    }
    // The text is refused as a bound value in a read as well.
    EXPECT_THROW(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio WHERE Nome = ?"), {withNul}), DbError);
    EXPECT_EQ(countCondominiums(db(), {"N1"}), 0);
    // The refusal leaves an open transaction usable, on both engines alike.
    Transaction tx(db());
    EXPECT_THROW(insertCondominium(db(), QStringLiteral("N2"), withNul), DbError);
    insertCondominium(db(), QStringLiteral("N3"), QStringLiteral("abcd"));
    tx.commit();
    // 1: only N3 is stored, and the refused N2 did not spoil the transaction.
    EXPECT_EQ(countCondominiums(db(), {"N2", "N3"}), 1);
}

TEST_P(DatabaseWork, StatementsFollowATableChangedByAnotherProgram)
{
    db().exec(QStringLiteral("CREATE TABLE TProva (A INTEGER, B TEXT)"));
    db().exec(QStringLiteral("INSERT INTO TProva (A, B) VALUES (?, ?)"), {1, "x"});
    const QString all = QStringLiteral("SELECT * FROM TProva");
    auto row = db().queryOne(all);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(u"A"), 1);

    // Another workstation's newer program adds a column.
    auto other = openDatabases(folder().settings());
    other->exec(QStringLiteral("ALTER TABLE TProva ADD COLUMN C INTEGER"));
    other->exec(QStringLiteral("UPDATE TProva SET C = 3"));
    try {
        row = db().queryOne(all);
        ASSERT_TRUE(row);
        // The repeated SELECT * picks up the added column and returns three values.
        EXPECT_EQ(row->size(), 3);
        EXPECT_EQ(row->integer(u"A"), 1);
        EXPECT_EQ(row->integer(u"C"), 3);
    } catch (const DbError& e) {
        FAIL() << e.engineMessage().toStdString();
    }

    // The table is made again with its columns in another order: values come
    // under their own names.
    other->exec(QStringLiteral("DROP TABLE TProva"));
    // The table is recreated with the same names in another order, and each value must still come
    // back under its own name.
    other->exec(QStringLiteral("CREATE TABLE TProva (B TEXT, C INTEGER, A INTEGER)"));
    other->exec(QStringLiteral("INSERT INTO TProva (A, B, C) VALUES (?, ?, ?)"), {2, "y", 4});
    try {
        row = db().queryOne(all);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->integer(u"A"), 2);
        EXPECT_EQ(row->text(u"B"), QStringLiteral("y"));
        EXPECT_EQ(row->integer(u"C"), 4);
    } catch (const DbError& e) {
        FAIL() << e.engineMessage().toStdString();
    }

    if (GetParam() == Backend::Postgres) {
        // Inside a transaction the statement cannot be tried again: the
        // failure says that a newer program changed the database, and the
        // next transaction works.
        other->exec(QStringLiteral("ALTER TABLE TProva ADD COLUMN D INTEGER"));
        // Inside a transaction the outdated statement fails with NewerSchema instead of being
        // prepared again.
        try {
            Transaction tx(db());
            db().queryOne(all);
            tx.commit();
            FAIL() << "a stale statement ran";
        } catch (const DbError& e) {
            EXPECT_EQ(e.legacyNumber(), legacy::NewerSchema) << e.engineMessage().toStdString();
        }
        Transaction tx(db());
        row = db().queryOne(all);
        ASSERT_TRUE(row);
        // Four columns: B, C, A and D.
        EXPECT_EQ(row->size(), 4);
        tx.commit();
    }
}

TEST_P(DatabaseWork, ALoopNeverSeesItsOwnWrites)
{
    for (int i = 1; i <= 5; ++i)
        insertCondominium(db(), QStringLiteral("L%1").arg(i), QStringLiteral("Nome %1").arg(i));
    // Read through the name index while each row's name moves past the
    // others in that index.
    QStringList seen;
    // Each visited row is renamed "Z …". That keeps it at or above "Nome" but moves it after the
    // others in name order, so a loop that saw its own writes would visit it again. The cap of 50
    // only stops such a loop from running for ever.
    db().forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE Nome >= ? ORDER BY Nome"), {"Nome"},
                 [&](const Row& r) {
                     seen << r.text(u"Nome");
                     db().exec(QStringLiteral("UPDATE TCondominio SET Nome = ? WHERE CodCondominio = ?"),
                               {QStringLiteral("Z ") + r.text(u"Nome"), r.text(u"CodCondominio")});
                     return seen.size() < 50;
                 });
    EXPECT_EQ(seen, (QStringList{"Nome 1", "Nome 2", "Nome 3", "Nome 4", "Nome 5"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio WHERE ") + db().dialect().like(QStringLiteral("Nome")),
                          {"Z Nome %"}).toInt(), 5);

    // A loop that stops early after a write, with a read nested in it.
    int visits = 0;
    db().forEach(QStringLiteral("SELECT CodCondominio FROM TCondominio ORDER BY Nome"), {}, [&](const Row& r) {
        ++visits;
        db().exec(QStringLiteral("DELETE FROM TCondominio WHERE CodCondominio = ?"), {r.text(u"CodCondominio")});
        // The nested count sees each delete at once: 4 after the first visit, 3 after the second.
        // Returning false after two visits stops the loop.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 5 - visits);
        return visits < 2;
    });
    EXPECT_EQ(visits, 2);
    // Three of the five rows remain.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 3);
}

TEST(DbErrorMapping, EachEngineFailureHasItsOwnMeaning)
{
    struct Case {
        Backend backend;
        const char* code;
        int legacy;
    };
    const Case cases[] = {
        {Backend::Postgres, "57P01", legacy::DiskError},    // connection ended by the server's administrator
        {Backend::Postgres, "08006", legacy::DiskError},    // connection lost
        {Backend::Postgres, "08P01", legacy::Other},        // a statement sent with the wrong number of values
        {Backend::Postgres, "57014", legacy::Cancelled},    // a statement cancelled (time limit)
        {Backend::Postgres, "55P03", legacy::RecordLocked}, // a lock not obtained in time
        {Backend::Sqlite, "9", legacy::Cancelled},          // a statement interrupted
        {Backend::Sqlite, "5", legacy::RecordLocked},
    };
    // The code is the SQLSTATE text on the server and the numeric result code, as text, on SQLite.
    for (const Case& c : cases)
        EXPECT_EQ(legacyErrorNumber(c.backend, QString::fromLatin1(c.code)), c.legacy) << c.code;
}

TEST_P(DatabaseWork, ManyRowsGoInBatchesWithTheirValuesBound)
{
    // More rows than one statement of either engine takes, with Null, text
    // that looks like SQL, dates and money; inside a transaction and out.
    const QStringList columns{QStringLiteral("NAviso"), QStringLiteral("CodCondominio"), QStringLiteral("CodPagador"),
                              QStringLiteral("DtEmissao"), QStringLiteral("Valor"), QStringLiteral("Descricao")};
    // Every seventh row has a null payer, and row 2 has a statement-like description that must be
    // stored as plain text.
    std::vector<Params> rows;
    for (int i = 1; i <= 2500; ++i)
        rows.push_back({i, QStringLiteral("0001"), i % 7 == 0 ? Value() : Value(i), QDate(2025, 1, 1).addDays(i % 28),
                        Money::fromCents(i), i == 2 ? QStringLiteral("'); DROP TABLE TAviso; --") : QString()});
    {
        Transaction tx(db());
        insertRows(db(), QStringLiteral("TAviso"), columns, rows);
        tx.commit();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso")).toInt(), 2500);
    // 2500 / 7 = 357 null payers: rows 7, 14, …, 2499.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodPagador IS NULL")).toInt(), 2500 / 7);
    // The cents 1 to 2500 add up to 2500 * 2501 / 2 = 3126250, compared as the raw money value.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Valor) FROM TAviso")).toInt(), Money::fromCents(2500 * 2501 / 2).raw());
    const auto second = db().queryOne(QStringLiteral("SELECT Descricao, DtEmissao FROM TAviso WHERE NAviso = 2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at(0).toText(), QStringLiteral("'); DROP TABLE TAviso; --"));
    // For row 2, i % 28 is 2, so the date is 1 Jan 2025 plus two days.
    EXPECT_EQ(second->at(1).toDate(), QDate(2025, 1, 3));
    // Keys follow the order of the rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso a JOIN TAviso b ON b.NAviso = a.NAviso + 1 "
                                         "WHERE b.CodAviso < a.CodAviso"))
                  .toInt(),
              0);

    // An empty list inserts nothing and raises no error. A row shorter than the column list throws
    // invalid_argument, and the count stays at 2500.
    insertRows(db(), QStringLiteral("TAviso"), columns, {});
    EXPECT_THROW(insertRows(db(), QStringLiteral("TAviso"), columns, {{1, QStringLiteral("0001")}}), std::invalid_argument);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso")).toInt(), 2500);
}
