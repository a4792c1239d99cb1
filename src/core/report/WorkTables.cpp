/*
 * Keeps a scratch SQLite database in the workstation folder with two tables that reports fill and
 * read. A lock file guards it, so that only one running program uses it at a time. open() makes
 * the folder, takes the lock (taking over one left by a program that has ended), connects, and
 * adds any missing tables or columns; close() drops the connection and then the lock. Inserts
 * check each column name against the table's definition before the name enters SQL. Rows come back
 * in insertion order, and values() turns both tables into lists of formatted texts for a template.
 */
#include "WorkTables.h"

#include "core/Dates.h"
#include "core/PrivateFiles.h"
#include "core/db/RowWrite.h"
#include "core/db/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumiro::report {

namespace {

namespace FILE_LOCAL {
// Column kinds of the work tables. Amounts are fixed point (ten-thousandths),
// dates ISO text; the "mixed" columns hold texts, codes, dates or amounts as
// each report lays them out.
enum class Kind { Text, Amount, Whole, Date, Mixed };

struct ColumnDef {
    const char* name;
    Kind kind;
    const char* extra;
};

const std::vector<ColumnDef>& tabela1Columns()
{
    // Tabela1's columns in table order; ensureSchema, columns() and values() all read this one
    // list, so a column added here is created in new files and added to existing ones.
    static const std::vector<ColumnDef> cols = {
        {"Campo1", Kind::Text, ""}, {"Campo2", Kind::Text, ""},
        {"Campo3", Kind::Amount, ""}, {"Campo4", Kind::Amount, ""}, {"Campo5", Kind::Amount, ""},
        {"Campo6", Kind::Amount, ""}, {"Campo7", Kind::Amount, ""},
        {"Campo8", Kind::Mixed, ""}, {"Campo9", Kind::Mixed, ""}, {"Campo10", Kind::Mixed, ""},
        {"Campo11", Kind::Mixed, ""},
        {"Campo12", Kind::Text, ""}, {"Campo13", Kind::Text, ""}, {"Campo14", Kind::Date, ""},
        {"Campo15", Kind::Whole, ""}, {"Campo16", Kind::Whole, ""}, {"Campo17", Kind::Whole, ""},
        {"Campo18", Kind::Amount, " DEFAULT 0"}, {"Campo19", Kind::Amount, " DEFAULT 0"},
        {"Campo20", Kind::Amount, " DEFAULT 0"}, {"Campo21", Kind::Amount, " DEFAULT 0"},
    };
    return cols;
}

const std::vector<ColumnDef>& criteriosColumns()
{
    static const std::vector<ColumnDef> cols = {
        {"Campo1", Kind::Text, ""}, {"Campo2", Kind::Text, ""}, {"Campo3", Kind::Text, ""},
        {"Campo4", Kind::Text, ""}, {"Campo5", Kind::Text, ""},
        {"Campo6", Kind::Amount, ""}, {"Campo7", Kind::Amount, ""}, {"Campo8", Kind::Whole, ""},
        {"Data1", Kind::Date, ""}, {"Data2", Kind::Date, ""},
    };
    return cols;
}

const std::vector<ColumnDef>& definition(WorkTable t)
{
    // Any table other than Tabela1 gets the criteria columns.
    return t == WorkTable::Tabela1 ? tabela1Columns() : criteriosColumns();
}

QString columnSql(const ColumnDef& c)
{
    QString type;
    switch (c.kind) {
    // Text columns get the CI collation, so comparisons and sorts on them use it; dates are plain
    // text without a collation.
    case Kind::Text: type = QStringLiteral(" TEXT COLLATE CI"); break;
    case Kind::Date: type = QStringLiteral(" TEXT"); break;
    case Kind::Amount:
    case Kind::Whole: type = QStringLiteral(" INTEGER"); break;
    case Kind::Mixed: break; // keeps each value as it was written
    }
    return QString::fromLatin1(c.name) + type + QString::fromLatin1(c.extra);
}

// A lock file whose holder ended before it wrote its name (an empty or cut
// file, which QLockFile never takes for stale) and that no running program
// holds: removed. A running holder keeps its native lock on the file from
// the moment it made it.
bool removeAbandonedLock(QLockFile& lock, const QString& path)
{
    qint64 pid = 0;
    QString host;
    QString app;
    // A file from which QLockFile can read a holder is left to QLockFile's own checks.
    if (lock.getLockInfo(&pid, &host, &app))
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    // If the file cannot be opened, for example because it is already gone, the result is false
    // and open() reports the lock as busy.
    if (fd < 0)
        return false;
    // The non-blocking exclusive flock succeeds only when no process holds its native lock on the
    // file, and only then is the file unlinked. Example: an empty file left by a crashed program
    // gives getLockInfo false, flock succeeds, the file is removed, and open() tries the lock
    // again.
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

QString formatted(const db::Value& v, Kind kind)
{
    if (v.isNull())
        return QString();
    switch (kind) {
    case Kind::Amount: return v.toMoney().format(2);
    case Kind::Date: return dates::format(v.toDate());
    default: return v.toText();
    }
}
} // namespace FILE_LOCAL

} // namespace

WorkTables::WorkTables(const InstallSettings& settings)
    : path_(databasePath(settings)),
      lockPath_(lockPath(settings)),
      password_(settings.databasePassword),
      busyTimeoutMs_(settings.busyTimeoutMs)
{
}

WorkTables::~WorkTables()
{
    // Closing on destruction releases the lock file even when the caller never calls close().
    close();
}

QString WorkTables::databasePath(const InstallSettings& settings)
{
    return QDir(settings.workstationFolder).filePath(QStringLiteral("LumiroT.db"));
}

QString WorkTables::lockPath(const InstallSettings& settings)
{
    return QDir(settings.workstationFolder).filePath(QStringLiteral("LumiroT.lock"));
}

QString WorkTables::tableName(WorkTable table)
{
    return table == WorkTable::Tabela1 ? QStringLiteral("Tabela1") : QStringLiteral("TCriterios");
}

QStringList WorkTables::columns(WorkTable table)
{
    QStringList out;
    for (const auto& c : FILE_LOCAL::definition(table))
        out << QString::fromLatin1(c.name);
    return out;
}

WorkTables::OpenResult WorkTables::open()
{
    // An instance that is already open returns at once and keeps its connection and lock.
    if (isOpen())
        return OpenResult::Opened;
    lastError_.clear();
    const QString folder = QFileInfo(path_).absolutePath();
    // If the folder cannot be made, open() stops here, before any lock is taken.
    if (!files::makePrivateFolder(folder)) {
        lastError_ = QStringLiteral("Erro %1\n\nA pasta %2 não pode ser criada.").arg(db::legacy::CannotOpen).arg(folder);
        return OpenResult::Failed;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a lock of a program that is still running counts; a lock left by
    // a program that ended abnormally is taken over, also one that ended
    // before it wrote who it was.
    lock_->setStaleLockTime(0);
    // The lock is tried without waiting. Only LockFailedError, which means another holder, leads
    // to the check for an abandoned file and a second try; any other error goes straight to the
    // branch below.
    if (!lock_->tryLock(0) && !(lock_->error() == QLockFile::LockFailedError
                                && FILE_LOCAL::removeAbandonedLock(*lock_, lockPath_) && lock_->tryLock(0))) {
        const QLockFile::LockError error = lock_->error();
        lock_.reset();
        // Busy carries no error text; any other lock error is reported as a lock file that could
        // not be created.
        if (error == QLockFile::LockFailedError)
            return OpenResult::Busy;
        lastError_ = QStringLiteral("Erro %1\n\nNão foi possível criar o ficheiro %2.").arg(db::legacy::CannotOpen).arg(lockPath_);
        return OpenResult::Failed;
    }
    try {
        openConnection();
        ensureSchema();
    } catch (const db::DbError& e) {
        // The connection is dropped before the lock, so the lock is never released while this
        // program still has the file open.
        db_.reset();
        lock_.reset();
        lastError_ = QStringLiteral("Erro %1\n\n%2").arg(e.legacyNumber()).arg(e.engineMessage());
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

void WorkTables::openConnection()
{
    db_ = db::SqliteDatabase::open(path_, password_, db::SqliteDatabase::OpenMode::Create, busyTimeoutMs_);
    if (!db_->keyWorks()) {
        // Keyed with another password, or not a database at all: the file
        // holds nothing that outlives a report, so it is made anew.
        db_.reset();
        // The journal is removed along with the file, so the new database starts without any file
        // left beside the old one.
        QFile::remove(path_);
        QFile::remove(path_ + QStringLiteral("-journal"));
        db_ = db::SqliteDatabase::open(path_, password_, db::SqliteDatabase::OpenMode::Create, busyTimeoutMs_);
    }
    // Scratch data: nothing is lost by not waiting for the disk.
    db_->exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

void WorkTables::ensureSchema()
{
    for (WorkTable t : {WorkTable::Tabela1, WorkTable::TCriterios}) {
        const QString name = tableName(t);
        if (!db_->tableExists(name)) {
            // Ordem numbers the rows in insertion order; rows() sorts by it to give them back in
            // that order.
            QStringList cols{QStringLiteral("Ordem INTEGER PRIMARY KEY AUTOINCREMENT")};
            for (const auto& c : FILE_LOCAL::definition(t))
                cols << FILE_LOCAL::columnSql(c);
            db_->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", "))));
            continue;
        }
        // A file made by an older program lacks the later columns.
        const QStringList present = db_->columnsOf(name);
        for (const auto& c : FILE_LOCAL::definition(t)) {
            const QString col = QString::fromLatin1(c.name);
            // Names are compared without case, as SQL names are. Each missing column is added with
            // its DEFAULT when it has one, so rows already in the table get that value.
            if (!present.contains(col, Qt::CaseInsensitive))
                db_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, FILE_LOCAL::columnSql(c)));
        }
    }
}

void WorkTables::refresh()
{
    // A closed instance stays closed; refresh never takes the lock.
    if (!db_)
        return;
    db_.reset();
    try {
        // Only the connection is made again, and the lock and schema are kept. If this fails, the
        // connection stays empty and db() throws until a new connection is made.
        openConnection();
    } catch (const db::DbError&) {
        db_.reset();
    }
}

void WorkTables::close()
{
    // The connection goes before the lock, for the same reason as in open().
    db_.reset();
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

db::Database& WorkTables::db()
{
    // Every statement goes through here, so any use before open() or after close() throws
    // logic_error.
    if (!db_)
        throw std::logic_error("the work tables are not open");
    return *db_;
}

void WorkTables::clear()
{
    clear(WorkTable::Tabela1);
    clear(WorkTable::TCriterios);
}

void WorkTables::clear(WorkTable table)
{
    // The rows are deleted, but the tables and their columns stay.
    db().exec(QStringLiteral("DELETE FROM ") + tableName(table));
}

namespace {
namespace FILE_LOCAL {
// Column names go into the statement: only the table's own names.
QString knownColumn(WorkTable table, const QString& name)
{
    // A name is matched without case and returned in the table's own spelling; an unknown name
    // throws before any SQL is built, so no caller text reaches the statement.
    const QStringList known = WorkTables::columns(table);
    for (const QString& k : known)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    throw std::invalid_argument(("no work-table column " + name).toStdString());
}
} // namespace FILE_LOCAL
} // namespace

void WorkTables::insert(WorkTable table, const std::vector<std::pair<QString, db::Value>>& columns)
{
    QStringList names;
    QStringList marks;
    db::Params params;
    for (const auto& [name, value] : columns) {
        names << FILE_LOCAL::knownColumn(table, name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    // With no columns given, one row is added with every column at its default; it still gets its
    // Ordem.
    if (names.isEmpty()) {
        db().exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName(table)));
        return;
    }
    db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tableName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

void WorkTables::insertRows(WorkTable table, const QStringList& columns, const std::vector<db::Params>& rows)
{
    QStringList names;
    for (const QString& c : columns)
        names << FILE_LOCAL::knownColumn(table, c);
    // Every name is checked before the transaction starts, and the rows are committed together
    // only after insertChecked has written all of them.
    db::Transaction transaction(db());
    db::insertChecked(db(), tableName(table), names, rows);
    transaction.commit();
}

std::vector<db::Row> WorkTables::rows(WorkTable table)
{
    // SELECT * returns Ordem as well as the defined columns.
    return db().query(QStringLiteral("SELECT * FROM %1 ORDER BY Ordem").arg(tableName(table)));
}

Values WorkTables::values()
{
    Values out;
    for (WorkTable t : {WorkTable::Tabela1, WorkTable::TCriterios}) {
        // The two tables become the lists tabela1 and criterios of one Values.
        const QString list = t == WorkTable::Tabela1 ? QStringLiteral("tabela1") : QStringLiteral("criterios");
        // This reference stays valid while the second list is added, because lists are kept in a
        // map.
        auto& items = out.list(list);
        for (const db::Row& row : rows(t)) {
            Values item;
            for (const auto& c : FILE_LOCAL::definition(t)) {
                const QString name = QString::fromLatin1(c.name);
                // Every defined column is set on each item, with NULL written as an empty text, so
                // the template finds each name on every row; Amount columns get two decimals and
                // Date columns go through dates::format.
                item.set(name, FILE_LOCAL::formatted(row[name], c.kind));
            }
            items.push_back(std::move(item));
        }
        // temTabela1 and temCriterios are true when their table has any row.
        out.set(t == WorkTable::Tabela1 ? QStringLiteral("temTabela1") : QStringLiteral("temCriterios"), !items.empty());
    }
    return out;
}

bool WorkTables::emptyAll(const InstallSettings& settings)
{
    // This is a separate instance that needs the lock; if another program holds it, nothing is
    // cleared and the result is false.
    WorkTables tables(settings);
    if (tables.open() != OpenResult::Opened)
        return false;
    // A failed DELETE also gives false; the lock is released when `tables` is destroyed.
    try {
        tables.clear();
    } catch (const db::DbError&) {
        return false;
    }
    return true;
}

} // namespace lumiro::report
