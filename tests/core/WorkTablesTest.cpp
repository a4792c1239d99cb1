/*
 * Exercises WorkTables, the per-workstation database behind reports: opening creates Tabela1 and
 * TCriterios, insert and insertRows accept only known columns, rows come back in insertion order,
 * and values() formats them as text for reports. A second holder is kept out through the lock file
 * at lockPath, so it gets Busy until the first closes, while a lock left by an ended process, or
 * an empty or cut one, is taken over. Old files gain the missing columns, and a file keyed with
 * another password is made anew. Each test points both folders into its own temporary directory.
 */
#include "core/report/WorkTables.h"
#include "core/db/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace lumiro;
using namespace lumiro::report;

namespace {

class WorkTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start from the defaults and move both folders into dir_, so each test works on its own
        // files.
        settings_ = InstallSettings::defaults();
        settings_.dataFolder = dir_.filePath(QStringLiteral("dados"));
        settings_.workstationFolder = dir_.filePath(QStringLiteral("posto"));
    }
    QTemporaryDir dir_;
    InstallSettings settings_;
};


} // namespace

TEST_F(WorkTablesTest, CreatesTheEncryptedTablesAndKeepsRowsInOrder)
{
    WorkTables tables(settings_);
    ASSERT_EQ(tables.open(), WorkTables::OpenResult::Opened);
    // A plain SQLite file begins with these 16 bytes, so a different start shows the file is not
    // stored plain.
    EXPECT_NE(test::firstBytes(WorkTables::databasePath(settings_)), QByteArray("SQLite format 3\0", 16));

    QStringList expected;
    for (int i = 1; i <= 21; ++i)
        expected << QStringLiteral("Campo%1").arg(i);
    // Tabela1 has exactly Campo1 to Campo21, in that order.
    EXPECT_EQ(WorkTables::columns(WorkTable::Tabela1), expected);
    for (const QString& c : expected)
        EXPECT_TRUE(tables.db().columnsOf(QStringLiteral("Tabela1")).contains(c)) << c.toStdString();
    for (const char* c : {"Campo1", "Campo5", "Campo8", "Data1", "Data2"})
        EXPECT_TRUE(tables.db().columnsOf(QStringLiteral("TCriterios")).contains(QString::fromLatin1(c))) << c;

    // Values of several types go in, and "campo15" in lowercase is accepted as Campo15.
    tables.insert(WorkTable::Tabela1, {{QStringLiteral("Campo1"), QStringLiteral("Zé")},
                                       {QStringLiteral("Campo3"), Money::fromCents(123456)},
                                       {QStringLiteral("Campo14"), QDate(2024, 2, 29)},
                                       {QStringLiteral("campo15"), 7}});
    tables.insert(WorkTable::Tabela1, {{QStringLiteral("Campo1"), QStringLiteral("Ana")}});
    tables.insert(WorkTable::TCriterios, {{QStringLiteral("Campo6"), Money::fromCents(-50)}, {QStringLiteral("Data2"), QDate(2024, 12, 31)}});
    // Campo22 is no column of Tabela1, and a name carrying SQL is refused the same way, as an
    // unknown column.
    EXPECT_THROW(tables.insert(WorkTable::Tabela1, {{QStringLiteral("Campo22"), 1}}), std::invalid_argument);
    EXPECT_THROW(tables.insert(WorkTable::TCriterios, {{QStringLiteral("Campo1); DROP TABLE Tabela1; --"), 1}}),
                 std::invalid_argument);

    const auto rows = tables.rows(WorkTable::Tabela1);
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] is the first row inserted, so order follows insertion.
    EXPECT_EQ(rows[0].text(u"Campo1"), QStringLiteral("Zé"));
    EXPECT_EQ(rows[0].money(u"Campo3"), Money::fromCents(123456));
    EXPECT_EQ(rows[1].money(u"Campo18"), Money()) << "the later amount columns default to 0";

    // values() lists tables under lowercase keys ("tabela1", "criterios"), writes 123456 cents as
    // "1.234,56" and dates as dd-MM-yyyy, and gives an amount never set as empty text, whereas
    // rows() reads it as 0.
    const Values v = tables.values();
    const auto& t1 = *v.findList(QStringLiteral("tabela1"));
    ASSERT_EQ(t1.size(), 2u);
    EXPECT_EQ(t1[0].text(QStringLiteral("Campo3")), QStringLiteral("1.234,56"));
    EXPECT_EQ(t1[0].text(QStringLiteral("Campo14")), QStringLiteral("29-02-2024"));
    EXPECT_EQ(t1[0].text(QStringLiteral("Campo15")), QStringLiteral("7"));
    EXPECT_EQ(t1[1].text(QStringLiteral("Campo3")), QString());
    EXPECT_EQ(v.findList(QStringLiteral("criterios"))->front().text(QStringLiteral("Campo6")), QStringLiteral("-0,50"));
    EXPECT_EQ(v.findList(QStringLiteral("criterios"))->front().text(QStringLiteral("Data2")), QStringLiteral("31-12-2024"));
    EXPECT_TRUE(v.flag(QStringLiteral("temTabela1")));

    // Rows survive a refresh and a new opening, until emptied.
    tables.refresh();
    EXPECT_EQ(tables.rows(WorkTable::Tabela1).size(), 2u);
    tables.close();
    EXPECT_FALSE(tables.isOpen());
    // emptyAll is static and works on closed files; after it, reopening shows both tables empty.
    EXPECT_TRUE(WorkTables::emptyAll(settings_));
    ASSERT_EQ(tables.open(), WorkTables::OpenResult::Opened);
    EXPECT_TRUE(tables.rows(WorkTable::Tabela1).empty());
    EXPECT_TRUE(tables.rows(WorkTable::TCriterios).empty());
}

TEST_F(WorkTablesTest, BusyWhileAnotherHolderHasThemAndFreeAfter)
{
    WorkTables first(settings_);
    ASSERT_EQ(first.open(), WorkTables::OpenResult::Opened);
    WorkTables second(settings_);
    // A second object with the same settings is refused and stays closed, and emptyAll also
    // refuses while the first one holds the files.
    EXPECT_EQ(second.open(), WorkTables::OpenResult::Busy);
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(WorkTables::emptyAll(settings_));

    first.close();
    EXPECT_EQ(second.open(), WorkTables::OpenResult::Opened);
    second.close();

    // A lock held by another program (here, a lock file of our own making).
    QLockFile other(WorkTables::lockPath(settings_));
    // tryLock(0) takes the lock without waiting.
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_EQ(second.open(), WorkTables::OpenResult::Busy);
    other.unlock();
    EXPECT_EQ(second.open(), WorkTables::OpenResult::Opened);
}

TEST_F(WorkTablesTest, LockLeftByAnEndedProgramIsTakenOver)
{
    const QString lockPath = WorkTables::lockPath(settings_);
    ASSERT_TRUE(QDir().mkpath(settings_.workstationFolder));
    // The lock file of a program that ended without releasing it: a real
    // lock's content with the process id of a process that has ended.
    QByteArray content;
    {
        // A real lock is taken only to copy the content QLockFile writes, then released.
        QLockFile mine(lockPath);
        ASSERT_TRUE(mine.tryLock(0));
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        content = f.readAll();
        mine.unlock();
    }
    // The child exits at once, and after waitpid its process id belongs to no running process.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    QList<QByteArray> lines = content.split('\n');
    // The first line is taken to hold the process id, so the file now looks like a lock left by
    // the ended child.
    lines[0] = QByteArray::number(qint64(child));
    {
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n'));
    }

    WorkTables tables(settings_);
    EXPECT_EQ(tables.open(), WorkTables::OpenResult::Opened);
    tables.close();

    // A program killed between making the lock file and writing who it is
    // leaves it empty or cut: taken over too, unless a running program holds
    // the file.
    for (const QByteArray& left : {QByteArray(), QByteArray("12")}) {
        {
            QFile f(lockPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(left);
        }
        // An empty file and a cut one ("12") are both taken over.
        EXPECT_EQ(tables.open(), WorkTables::OpenResult::Opened) << left.constData();
        tables.close();
    }
    // This time a live lock holds the file and its content is then truncated, so emptiness alone
    // is not enough and open reports Busy.
    QLockFile held(lockPath);
    ASSERT_TRUE(held.tryLock(0));
    {
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    EXPECT_EQ(tables.open(), WorkTables::OpenResult::Busy);
}

TEST_F(WorkTablesTest, OldOrForeignFilesAreBroughtUpToDate)
{
    // A file from an older program: Tabela1 without its later columns.
    ASSERT_TRUE(QDir().mkpath(settings_.workstationFolder));
    {
        // Built straight through SqliteDatabase with the settings' password, this file is one open
        // can read.
        auto old = db::SqliteDatabase::open(WorkTables::databasePath(settings_), settings_.databasePassword,
                                            db::SqliteDatabase::OpenMode::Create);
        old->exec(QStringLiteral("CREATE TABLE Tabela1 (Ordem INTEGER PRIMARY KEY AUTOINCREMENT, Campo1 TEXT, Campo2 TEXT)"));
        old->exec(QStringLiteral("INSERT INTO Tabela1 (Campo1) VALUES ('antigo')"));
    }
    WorkTables tables(settings_);
    // Opening adds the missing columns and the TCriterios table while keeping the old row.
    ASSERT_EQ(tables.open(), WorkTables::OpenResult::Opened);
    const QStringList cols = tables.db().columnsOf(QStringLiteral("Tabela1"));
    for (const char* c : {"Campo17", "Campo18", "Campo21"})
        EXPECT_TRUE(cols.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(tables.rows(WorkTable::Tabela1).size(), 1u);
    EXPECT_TRUE(tables.db().tableExists(QStringLiteral("TCriterios")));
    const QStringList before = tables.db().columnsOf(QStringLiteral("Tabela1"));
    tables.close();
    ASSERT_EQ(tables.open(), WorkTables::OpenResult::Opened);
    EXPECT_EQ(tables.db().columnsOf(QStringLiteral("Tabela1")), before) << "a second opening changes nothing";
    tables.close();

    // Keyed with another password: made anew rather than failing.
    settings_.databasePassword = QStringLiteral("outra-senha");
    // The existing file cannot be opened with the new password, so open replaces it and the old
    // row is gone.
    WorkTables rekeyed(settings_);
    ASSERT_EQ(rekeyed.open(), WorkTables::OpenResult::Opened);
    EXPECT_TRUE(rekeyed.rows(WorkTable::Tabela1).empty());
}

TEST_F(WorkTablesTest, UnusableFolderFailsWithAMessage)
{
    // A plain file where the workstation folder should be makes the folder impossible to create.
    QFile blocker(settings_.workstationFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    WorkTables tables(settings_);
    EXPECT_EQ(tables.open(), WorkTables::OpenResult::Failed);
    EXPECT_TRUE(tables.lastError().startsWith(QStringLiteral("Erro "))) << tables.lastError().toStdString();
    // db() throws when nothing is open.
    EXPECT_THROW(tables.db(), std::logic_error);
}

TEST_F(WorkTablesTest, RowsWrittenInBatchesComeBackTypedAndInOrderOrNotAtAll)
{
    WorkTables tables(settings_);
    ASSERT_EQ(tables.open(), WorkTables::OpenResult::Opened);
    // More rows than one statement holds (999 values over 3 columns).
    const QStringList columns{QStringLiteral("Campo1"), QStringLiteral("campo3"), QStringLiteral("Campo14")};
    std::vector<db::Params> rows;
    // At 999 values over 3 columns, one statement takes 333 rows, so 700 rows need three
    // statements: rows 0–332, 333–665 and 666–699.
    for (int i = 0; i < 700; ++i)
        rows.push_back({QStringLiteral("F%1").arg(i), Money::fromCents(i * 10 - 5), QDate(2025, 1, 1).addDays(i)});
    tables.insertRows(WorkTable::Tabela1, columns, rows);
    const std::vector<db::Row> back = tables.rows(WorkTable::Tabela1);
    ASSERT_EQ(back.size(), rows.size());
    // 332 and 333 straddle the first statement boundary, and 699 is the last row.
    for (std::size_t i : {std::size_t(0), std::size_t(332), std::size_t(333), std::size_t(699)}) {
        EXPECT_EQ(back[i].text(u"Campo1"), QStringLiteral("F%1").arg(i));
        EXPECT_EQ(back[i].money(u"Campo3"), Money::fromCents(std::int64_t(i) * 10 - 5));
        EXPECT_EQ(back[i].date(u"Campo14"), QDate(2025, 1, 1).addDays(qint64(i)));
    }
    EXPECT_EQ(tables.values().findList(QStringLiteral("tabela1"))->front().text(QStringLiteral("Campo3")),
              QStringLiteral("-0,05"));

    // A write refused in the second statement leaves none of the rows.
    tables.clear();
    // A NUL inside the text makes row 650, in the second statement, fail after the first statement
    // has gone in; the empty table afterwards shows both are undone together.
    rows[650][0] = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_ANY_THROW(tables.insertRows(WorkTable::Tabela1, columns, rows));
    EXPECT_TRUE(tables.rows(WorkTable::Tabela1).empty());
    // Row 650 now has two values for three columns, which is refused as an invalid argument.
    rows[650].pop_back();
    EXPECT_THROW(tables.insertRows(WorkTable::Tabela1, columns, rows), std::invalid_argument);
    EXPECT_THROW(tables.insertRows(WorkTable::Tabela1, {QStringLiteral("Campo1; --")}, {{QStringLiteral("x")}}),
                 std::invalid_argument);
    // Neither refused call leaves any row behind.
    EXPECT_TRUE(tables.rows(WorkTable::Tabela1).empty());
}
