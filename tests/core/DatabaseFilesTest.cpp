/*
 * Tests how opening the databases treats files and schemas it does not expect, and what an open
 * leaves on disk. Each refusal case spoils the files or the server tables of a fresh test folder
 * and opens it again. The open must fail with a reason and with a message naming the spoiled part,
 * and the bytes or tables must stay as they were. Other cases change the recorded collation
 * version to see the text indexes rebuilt exactly once, and set the umask to zero to check that
 * the folders and files stay private to their owner.
 */
#include "core/Log.h"
#include "core/SetupRow.h"
#include "core/report/WorkTables.h"
#include "core/DataFolderLock.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Defined before the include so that the SQLCipher header declares its encryption functions.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace lumiro;
using namespace lumiro::db;

namespace {

// Returns "<missing>" when the file cannot be opened, so a file that has vanished compares unequal
// to an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The old file is removed so the bytes go into a new file. The ASSERT returns only from this
// helper, not from the calling test.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A database keyed with the installation's password that holds a table of
// some other program.
void makeForeignDatabase(const QString& path, const QString& key)
{
    // Opening in Create mode on the freed path gives a new file with the given key that holds only
    // the foreign table and none of the program's own.
    QFile::remove(path);
    auto other = SqliteDatabase::open(path, key, SqliteDatabase::OpenMode::Create);
    other->exec(QStringLiteral("CREATE TABLE Clientes (Nome TEXT)"));
}

// Sorts names in the reverse of the real order: an index built under it is
// out of order for the program's collation.
int reversedCollation(void*, int lenA, const void* a, int lenB, const void* b)
{
    // Compares the shared prefix byte by byte and negates the result, so "Alfa" sorts after
    // "Bravo".
    const int n = std::min(lenA, lenB);
    const int c = std::memcmp(a, b, std::size_t(n));
    if (c != 0)
        return -c;
    // When one name is a prefix of the other, the longer sorts first: "Al" (2) against "Alfa" (4)
    // gives 2, so "Al" comes after "Alfa".
    return lenB - lenA;
}

// Returns the permission bits, including setuid, setgid and sticky, or -1 when stat fails. A
// missing path therefore never equals 0700 or 0600.
int permissionsOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

TEST(DatabaseOpen, EmptyForeignOrHalfFilesAreRefusedAndLeftUntouched)
{
    struct Case {
        const char* what;
        bool mainFile; // the file spoiled
        std::function<void(const InstallSettings&)> spoil;
        QString named; // in the message
    };
    const Case cases[] = {
        {"empty main file", true,
         [](const InstallSettings& s) { replaceFile(s.mainDatabasePath(), QByteArray()); }, QStringLiteral("Lumiro.db")},
        {"empty accounts file", false,
         [](const InstallSettings& s) { replaceFile(s.accountsDatabasePath(), QByteArray()); }, QStringLiteral("Contas.db")},
        {"main file of another program", true,
         [](const InstallSettings& s) { makeForeignDatabase(s.mainDatabasePath(), s.databasePassword); },
         QStringLiteral("Lumiro.db")},
        {"accounts file of another program", false,
         [](const InstallSettings& s) { makeForeignDatabase(s.accountsDatabasePath(), s.databasePassword); },
         QStringLiteral("Contas.db")},
        {"main file in the accounts file's place", false,
         [](const InstallSettings& s) {
             // The accounts path now holds a file readable with the installation's key but written
             // for the main store.
             QFile::remove(s.accountsDatabasePath());
             QFile::copy(s.mainDatabasePath(), s.accountsDatabasePath());
         },
         QStringLiteral("Contas.db")},
        {"main file that is no database", true,
         [](const InstallSettings& s) { replaceFile(s.mainDatabasePath(), QByteArray(8192, 'L')); }, QStringLiteral("Lumiro.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestDataFolder folder;
        // The first open creates both files, so there is something to spoil.
        folder.open();
        c.spoil(folder.settings());
        const QString mainPath = folder.settings().mainDatabasePath();
        const QString accountsPath = folder.settings().accountsDatabasePath();
        // The bytes are read after spoiling, so the comparison below checks only what the failed
        // open did.
        const QByteArray mainBefore = bytesOf(mainPath);
        const QByteArray accountsBefore = bytesOf(accountsPath);
        try {
            folder.open();
            ADD_FAILURE() << "opened";
        } catch (const OpenError& e) {
            // A case passes with either reason.
            EXPECT_TRUE(e.reason() == OpenError::Reason::Damaged || e.reason() == OpenError::Reason::WrongPassword);
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        EXPECT_EQ(bytesOf(mainPath), mainBefore);
        EXPECT_EQ(bytesOf(accountsPath), accountsBefore);
        // Nothing beside the two files and the data folder's lock.
        QStringList left = QDir(folder.settings().databaseFolder()).entryList(QDir::Files);
        left.removeOne(files::DataFolderLock::fileName());
        // Only the two database files remain: the failed open left no extra file behind.
        EXPECT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    }
}

TEST(DatabaseOpenServer, ADatabaseWithOnlyOneOfItsSchemasIsRefusedUntouched)
{
    if (!test::postgresAvailable())
        GTEST_SKIP() << "no test server configured";
    auto tablesOf = [](Database& db) {
        QStringList names;
        for (const Row& r : db.query(QStringLiteral("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                                                    "WHERE table_schema IN ('public', 'contas') ORDER BY 1")))
            names << r.at(0).toText();
        return names;
    };
    struct Case {
        const char* what;
        std::function<void(Database&)> spoil;
        QString named;
    };
    const Case cases[] = {
        {"no accounts schema", [](Database& db) { db.exec(QStringLiteral("DROP SCHEMA contas CASCADE")); },
         QStringLiteral("contas")},
        {"no main tables",
         [](Database& db) {
             // Drops every main-store table, then the revision table, leaving only the accounts
             // schema.
             for (const schema::Table& t : schema::tables())
                 if (t.store == schema::Store::Main)
                     db.exec(QStringLiteral("DROP TABLE %1").arg(t.qualifiedName()));
             db.exec(QStringLiteral("DROP TABLE SchemaRevision"));
         },
         QStringLiteral("principa")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestDataFolder folder(Backend::Postgres);
        QStringList before;
        {
            // The connection is closed at the end of this scope, before the open under test runs;
            // before keeps the tables as the spoiling left them.
            auto db = folder.open();
            c.spoil(*db);
            before = tablesOf(*db);
        }
        try {
            folder.open();
            ADD_FAILURE() << "opened";
        } catch (const OpenError& e) {
            EXPECT_EQ(e.reason(), OpenError::Reason::Damaged);
            // The message names the server database as well as the part that is missing.
            EXPECT_TRUE(e.message().contains(folder.settings().server.database)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        // Looked at through a plain connection: nothing was created.
        InstallSettings plain = folder.settings();
        // A plain connection makes none of the opener's checks and creates nothing, so it shows
        // the tables as the failed open left them.
        auto look = PostgresDatabase::connect({plain.server.host, plain.server.port, plain.server.database, plain.server.user,
                                               plain.databasePassword});
        EXPECT_EQ(tablesOf(*look), before);
    }
}

TEST(DatabaseOpen, TextIndexesAreRebuiltOnceWhenTheCollationVersionChanges)
{
    test::TestDataFolder folder;
    const InstallSettings& s = folder.settings();
    folder.open();
    {
        // Rows indexed under another collation, as an older ICU would have
        // left them, in a database that records another collation version.
        auto raw = SqliteDatabase::open(s.mainDatabasePath(), s.databasePassword, SqliteDatabase::OpenMode::Existing);
        // Attaching the accounts file with the same key puts both stores in reach of this raw
        // connection.
        raw->attach(s.accountsDatabasePath(), schema::accountsSchema, s.databasePassword);
        // Registering "CI" on this connection makes the index entries below follow
        // reversedCollation instead of the program's order.
        ASSERT_EQ(sqlite3_create_collation_v2(raw->handle(), "CI", SQLITE_UTF8, nullptr, reversedCollation, nullptr),
                  SQLITE_OK);
        // Each code is the first three letters of its name. Six rows leave the index out of order
        // in several places.
        for (const char* name : {"Alfa", "Bravo", "Charlie", "Delta", "Eco", "Foxtrot"})
            raw->exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES (?, ?, '1')"),
                      {QString::fromLatin1(name).left(3), name});
        raw->exec(QStringLiteral("PRAGMA main.user_version = 1"));
        raw->exec(QStringLiteral("PRAGMA contas.user_version = 1"));
    }
    {
        // Under the program's collation the index is now out of order.
        auto check = SqliteDatabase::open(s.mainDatabasePath(), s.databasePassword, SqliteDatabase::OpenMode::Existing);
        // The spoiled index is confirmed here, before the program's open is tested.
        ASSERT_FALSE(check->integrityProblems().isEmpty());
    }

    OpenReport report;
    auto db = folder.open(&report);
    // The rebuild is reported to the caller and written to the workstation log, which is found
    // through the database and the data folder.
    EXPECT_TRUE(report.collationRebuilt);
    EXPECT_EQ(static_cast<SqliteDatabase&>(*db).integrityProblems(), QStringList());
    const WorkstationLog log(*db, s.dataFolder);
    const QString logged = QString::fromUtf8(bytesOf(log.filePath()));
    EXPECT_TRUE(logged.contains(QStringLiteral("REINDEX"))) << logged.toStdString();
    db.reset();

    // Once: the next opening finds the version it recorded.
    OpenReport again;
    folder.open(&again);
    EXPECT_FALSE(again.collationRebuilt);
    // The log is unchanged, byte for byte, so the second open wrote no new rebuild entry.
    EXPECT_EQ(QString::fromUtf8(bytesOf(log.filePath())), logged);
}

// Whatever the umask, what the program creates is for its user only.
TEST(FirstStart, FoldersAndFilesAreTheOwnersOnly)
{
    // With a umask of 0 nothing is masked off, so the checks see the modes the program itself asks
    // for.
    const mode_t previous = ::umask(0);
    {
        test::TestDataFolder folder;
        const InstallSettings& s = folder.settings();
        auto db = folder.open();
        // The log must exist for its permission check, so logging is turned on before escreveLog
        // writes a line.
        SetupRow::write(*db, {{QStringLiteral("writeLogs"), true}});
        const WorkstationLog log(*db, s.dataFolder);
        log.escreveLog(QStringLiteral("linha"));
        report::WorkTables work(s);
        // The work tables' file is one of the paths checked below, so the tables are opened and
        // one row is written.
        ASSERT_EQ(work.open(), report::WorkTables::OpenResult::Opened);
        work.insert(report::WorkTable::Tabela1, {});

        // The folders must be 0700 and the files 0600: only the owner may read and write them.
        for (const QString& dir : {s.dataFolder, s.databaseFolder(), s.workstationFolder})
            EXPECT_EQ(permissionsOf(dir), 0700) << dir.toStdString();
        for (const QString& file : {s.mainDatabasePath(), s.accountsDatabasePath(), log.filePath(), report::WorkTables::databasePath(s)})
            EXPECT_EQ(permissionsOf(file), 0600) << file.toStdString();
    }
    ::umask(previous);
}
