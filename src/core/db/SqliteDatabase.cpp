/*
 * Wraps one encrypted SQLite connection: open() applies the key and registers a case-insensitive
 * collation and the like and notadate functions, which SQL run here can use. exec, insert and
 * forEach share one path: check the statement, refuse when the transaction was abandoned, take a
 * prepared statement from a cache keyed by its SQL text, bind the values, and only then step.
 * Before a statement that writes is stepped, every query still being read by an enclosing forEach
 * is read to its end into memory, so those loops go on from the saved rows. Schema files can be
 * copied or compared through the engine's own file handle, and transactions are either immediate
 * writers or read-only deferred readers.
 */
#include "SqliteDatabase.h"

#include "core/DataFolderLock.h"
#include "core/Dates.h"
#include "core/PrivateFiles.h"
#include "core/TextCompare.h"
#include "core/db/LockStatements.h"

// Defined before the include so that the header declares the keying calls sqlite3_key_v2 and
// sqlite3_rekey_v2 used below.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <deque>
#include <unistd.h>

namespace lumiro::db {

namespace {

// Collation callback for "CI": the strings come as byte ranges with lengths, not NUL-terminated,
// and the sign of text::compare orders them.
int collateCi(void*, int lenA, const void* a, int lenB, const void* b)
{
    return text::compare(std::string_view(static_cast<const char*>(a), std::size_t(lenA)),
                         std::string_view(static_cast<const char*>(b), std::size_t(lenB)));
}

// SQL NULL gives a null pointer and so a null QString; the byte count is passed, so the text need
// not end at a NUL.
QString textArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// LIKE that ignores case beyond ASCII, as the collation does.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // As with SQL's own LIKE, a NULL pattern or NULL text gives NULL, not 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Stays a null QChar when the two-argument form is called without ESCAPE.
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane, stored
        // as a surrogate pair of size 2, is refused like a two-letter string.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    // like(pattern, text): SQLite passes the pattern first.
    sqlite3_result_int(ctx, text::like(textArg(argv[0]), textArg(argv[1]), escape) ? 1 : 0);
}

// notadate(value): 1 when a stored value is there but the program cannot
// read it as a date ("yyyy-MM-dd", alone or followed by a time), else 0.
void notADateFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL counts as "no value" and gives 0; an integer, real or blob is never a readable date and
    // gives 1.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (type != SQLITE_TEXT) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    // The usual "yyyy-MM-dd" of a real date is read from its bytes; anything
    // else as the program reads it.
    const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    // Fast path for exactly ten bytes with dashes at offsets 4 and 7; a month of 13 or a thirtieth
    // of February makes an invalid QDate and so 1.
    if (p && n == 10 && p[4] == '-' && p[7] == '-') {
        int digits[8];
        int k = 0;
        // Offsets 4 and 7 are skipped because they hold the dashes checked above.
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            // The first non-digit stops the loop with k below 8, and the value falls through to
            // dates::fromStorage.
            if (p[i] < '0' || p[i] > '9')
                break;
            digits[k++] = p[i] - '0';
        }
        if (k == 8) {
            const QDate d(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                          digits[6] * 10 + digits[7]);
            sqlite3_result_int(ctx, d.isValid() ? 0 : 1);
            return;
        }
    }
    // Any other text, such as a date followed by a time, is judged by the program's own reader: no
    // result or an invalid date gives 1.
    const std::optional<QDate> d = dates::fromStorage(textArg(argv[0]));
    sqlite3_result_int(ctx, d && d->isValid() ? 0 : 1);
}

} // namespace

// A prepared statement borrowed from the cache (or owned when the cached one
// is busy in an enclosing loop); reset and unbound when released.
class SqliteDatabase::Statement {
public:
    // cached tells the destructor whether to hand the statement back to the cache or finalize it.
    Statement(SqliteDatabase& owner, sqlite3_stmt* stmt, bool cached)
        : owner_(&owner), stmt_(stmt), cached_(cached) {}
    // The moved-from object keeps a null statement, so its destructor does nothing and the
    // statement is released once.
    Statement(Statement&& o) noexcept : owner_(o.owner_), stmt_(o.stmt_), cached_(o.cached_) { o.stmt_ = nullptr; }
    Statement(const Statement&) = delete;
    // Reset and clearing the bindings let the next acquire of the same SQL start from a fresh
    // state; clearing the inUse_ flag is what makes the cached statement available again.
    ~Statement()
    {
        if (!stmt_)
            return;
        if (cached_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            owner_->inUse_[stmt_] = false;
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    // Raw pointer back to the connection, so a Statement must not outlive the SqliteDatabase that
    // made it.
    SqliteDatabase* owner_;
    sqlite3_stmt* stmt_;
    bool cached_;
};

SqliteDatabase::SqliteDatabase(sqlite3* db)
    : db_(db)
{
}

// Cached statements are finalized before the close, since the engine will not fully close a
// connection that still has unfinalized statements.
SqliteDatabase::~SqliteDatabase()
{
    for (sqlite3_stmt* s : std::as_const(cache_))
        sqlite3_finalize(s);
    cache_.clear();
    if (db_)
        sqlite3_close(db_);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, const QString& key, OpenMode mode,
                                                     int busyTimeoutMs)
{
    sqlite3* raw = nullptr;
    // NOMUTEX leaves the connection without the engine's own locking, so it must be used from one
    // thread at a time.
    int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create) {
        flags |= SQLITE_OPEN_CREATE;
        // The engine gives its journal the mode of the database file.
        files::createPrivateFile(path);
    }
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &raw, flags, nullptr);
    // On failure the engine may still have allocated a handle, which is closed after its message
    // and code are read; a null handle is reported as lack of memory.
    if (rc != SQLITE_OK) {
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        const int ext = raw ? sqlite3_extended_errcode(raw) : rc;
        if (raw)
            sqlite3_close(raw);
        throw DbError(Backend::Sqlite, QString::number(ext), msg + QStringLiteral(": ") + path,
                      legacyErrorNumber(Backend::Sqlite, QString::number(ext)));
    }
    // Owned from here on, so a throw from fail() below closes the connection through the
    // destructor.
    std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(raw));
    db->createsFiles_ = mode == OpenMode::Create;
    // Extended codes let fail() report, for example, which kind of I/O error happened.
    sqlite3_extended_result_codes(raw, 1);
    const QByteArray k = key.toUtf8();
    // The key must be set before the first read of "main"; whether it actually opens the file is
    // what keyWorks tells.
    if (sqlite3_key_v2(raw, "main", k.constData(), int(k.size())) != SQLITE_OK)
        db->fail(sqlite3_errcode(raw), QStringLiteral("key"));
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    sqlite3_create_collation_v2(raw, "CI", SQLITE_UTF8, nullptr, collateCi, nullptr);
    // Registering "like" with two and three arguments replaces the built-in LIKE operator and its
    // ESCAPE form with text::like.
    sqlite3_create_function_v2(raw, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "notadate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, notADateFunction,
                               nullptr, nullptr, nullptr);
    return db;
}

// Reads the schema's sqlite_master: a row or a clean end means the key decrypts the file,
// SQLITE_NOTADB in the low byte of the extended code means it does not, and any other error is
// thrown.
bool SqliteDatabase::keyWorks(const QString& schema)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema);
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, s.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    // Finalized before fail(), which throws; finalizing a null statement after a failed prepare
    // does nothing.
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    // The low byte of an extended result code is its primary code.
    if ((rc & 0xff) == SQLITE_NOTADB)
        return false;
    fail(rc, sql);
}

// Files are made private first only when the connection was opened in Create mode; otherwise
// ATTACH may create the file with the engine's default mode.
void SqliteDatabase::attach(const QString& path, const QString& schema, const QString& key)
{
    // A file the attachment creates is for its owner only, as open() makes it.
    if (createsFiles_)
        files::createPrivateFile(path);
    // The schema name is ours (a fixed identifier); path and key are bound.
    exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(schema), {path, key});
}

void SqliteDatabase::detach(const QString& schema)
{
    // The whole cache is dropped, not only statements of this schema, together with the in-use
    // flags; a Statement still held would then point at a finalized statement.
    for (sqlite3_stmt* s : std::as_const(cache_))
        sqlite3_finalize(s);
    cache_.clear();
    inUse_.clear();
    exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
}

void SqliteDatabase::rekey(const QString& schema, const QString& newKey)
{
    const QByteArray s = schema.toUtf8();
    const QByteArray k = newKey.toUtf8();
    // Re-encrypts the named schema with the new key; a failure is thrown with the engine's
    // message.
    const int rc = sqlite3_rekey_v2(db_, s.constData(), k.constData(), int(k.size()));
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("rekey"));
}

void SqliteDatabase::setBusyTimeout(int ms)
{
    sqlite3_busy_timeout(db_, ms);
}

void SqliteDatabase::holdFolderLock(std::unique_ptr<files::DataFolderLock> lock)
{
    // The lock lives as long as this connection unless taken back by releaseFolderLock.
    folderLock_ = std::move(lock);
}

std::unique_ptr<files::DataFolderLock> SqliteDatabase::releaseFolderLock()
{
    // Hands the lock back to the caller and leaves this connection holding none.
    return std::move(folderLock_);
}

namespace {

// The engine's own handle of a schema's file and its size. Reading through
// it, rather than opening the file a second time, keeps the engine's locks:
// closing another handle of the file in this process would drop them.
struct SchemaFile {
    // Null until the engine hands out its handle; rc holds the first failure met.
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    int rc = SQLITE_OK;
};

SchemaFile schemaFile(sqlite3* db, const QString& schema)
{
    SchemaFile f;
    const QByteArray s = schema.toUtf8();
    // SQLITE_FCNTL_FILE_POINTER gives the engine's own open file for the schema.
    f.rc = sqlite3_file_control(db, s.constData(), SQLITE_FCNTL_FILE_POINTER, &f.file);
    // A handle without methods, or none at all, cannot be read, and is reported as SQLITE_MISUSE.
    if (f.rc == SQLITE_OK && (!f.file || !f.file->pMethods))
        f.rc = SQLITE_MISUSE;
    if (f.rc == SQLITE_OK)
        f.rc = f.file->pMethods->xFileSize(f.file, &f.size);
    return f;
}

// 256 KiB per read: a file of 600 KiB is read as 256, 256 and 88 KiB.
constexpr sqlite3_int64 kCopyBlock = 256 * 1024;

} // namespace

void SqliteDatabase::copySchemaFile(const QString& schema, const QString& target,
                                    const std::function<void()>& eachBlock)
{
    const SchemaFile source = schemaFile(db_, schema);
    if (source.rc != SQLITE_OK)
        fail(source.rc, QStringLiteral("copy of %1").arg(schema));
    // Removes the partial target before throwing, so a failed copy leaves no file behind; every
    // such failure carries SQLITE_IOERR's code.
    auto cannot = [&target](const QString& what) {
        QFile::remove(target);
        const QString code = QString::number(SQLITE_IOERR);
        throw DbError(Backend::Sqlite, code, QStringLiteral("cannot %1 %2").arg(what, target),
                      legacyErrorNumber(Backend::Sqlite, code));
    };
    QFile out(target);
    // NewOnly refuses an existing target rather than overwriting it, and the copy is made
    // owner-only before any bytes are written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !files::makeOwnerOnly(out))
        cannot(QStringLiteral("create"));
    QByteArray block(int(kCopyBlock), Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < source.size; at += kCopyBlock) {
        const int n = int(std::min(kCopyBlock, source.size - at));
        const int rc = source.file->pMethods->xRead(source.file, block.data(), n, at);
        if (rc != SQLITE_OK) {
            // Removed first because fail() throws and does not return.
            QFile::remove(target);
            fail(rc, QStringLiteral("copy of %1").arg(schema));
        }
        if (out.write(block.constData(), n) != n)
            cannot(QStringLiteral("write"));
        // Called once after each block is written, for example to report progress.
        if (eachBlock)
            eachBlock();
    }
    // fsync after flush so that the bytes are on disk before the copy counts as done.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        cannot(QStringLiteral("flush"));
    out.close();
}

// Compares the schema's file, read through the engine's handle, with a file on disk; a failure to
// read either side gives false rather than an error.
bool SqliteDatabase::schemaFileEquals(const QString& schema, const QString& path)
{
    const SchemaFile source = schemaFile(db_, schema);
    QFile copy(path);
    // A size mismatch ends the check before any content is read.
    if (source.rc != SQLITE_OK || !copy.open(QIODevice::ReadOnly) || copy.size() != source.size)
        return false;
    QByteArray mine(int(kCopyBlock), Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < source.size; at += kCopyBlock) {
        const int n = int(std::min(kCopyBlock, source.size - at));
        if (source.file->pMethods->xRead(source.file, mine.data(), n, at) != SQLITE_OK)
            return false;
        const QByteArray theirs = copy.read(n);
        // A short read of the copy also counts as different.
        if (theirs.size() != n || std::memcmp(theirs.constData(), mine.constData(), std::size_t(n)) != 0)
            return false;
    }
    return true;
}

// Runs quick_check or integrity_check on every attached schema except temp; each line other than
// "ok" is kept, prefixed by its schema name, so an empty list means every check passed.
QStringList SqliteDatabase::integrityProblems(bool quick)
{
    const QString check = quick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check");
    QStringList problems;
    for (const Row& schema : query(QStringLiteral("PRAGMA database_list"))) {
        const QString name = schema.text(u"name");
        if (name == QLatin1String("temp"))
            continue;
        for (const Row& r : query(QStringLiteral("PRAGMA %1.%2").arg(name, check))) {
            const QString line = r.at(0).toText();
            if (line != QLatin1String("ok"))
                problems << name + QStringLiteral(": ") + line;
        }
    }
    return problems;
}

// Builds and throws the error for code rc, with the statement text attached.
void SqliteDatabase::fail(int rc, const QString& sql)
{
    const int ext = sqlite3_extended_errcode(db_);
    // The extended code belongs to the connection's last failure, so it is used only when its low
    // byte matches rc: rc SQLITE_IOERR (10) with extended SQLITE_IOERR_WRITE (778, low byte 10)
    // reports 778, while an unrelated extended code leaves rc.
    const int code = (ext & 0xff) == (rc & 0xff) ? ext : rc;
    const DbError error(Backend::Sqlite, QString::number(code), QString::fromUtf8(sqlite3_errmsg(db_)),
                        legacyErrorNumber(Backend::Sqlite, QString::number(code)), sql);
    // After a full disk, an I/O error, lack of memory or an interruption the
    // engine may have rolled the whole transaction back by itself.
    if (inTransaction() && sqlite3_get_autocommit(db_))
        transactionAbandoned(error);
    throw error;
}

SqliteDatabase::Statement SqliteDatabase::acquire(const QString& sql)
{
    auto it = cache_.find(sql);
    // A cached statement is reused only when no caller holds it; one busy in an enclosing loop
    // leads to a fresh prepare below.
    if (it != cache_.end() && !inUse_.value(*it)) {
        inUse_[*it] = true;
        return Statement(*this, *it, true);
    }
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // The byte length is passed, so the text need not be NUL-terminated.
    const int rc = sqlite3_prepare_v2(db_, s.constData(), int(s.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    // SQL that is empty or only a comment compiles to no statement.
    if (!stmt)
        throw DbError(Backend::Sqlite, QStringLiteral("21"), QStringLiteral("empty statement"), legacy::Other, sql);
    // Trailing whitespace or a single semicolon is allowed; anything else is refused.
    if (tail && *tail) {
        // One statement per call: trailing text would be silently dropped.
        QByteArray rest(tail);
        if (!rest.trimmed().isEmpty() && rest.trimmed() != ";") {
            sqlite3_finalize(stmt);
            throw DbError(Backend::Sqlite, QStringLiteral("21"), QStringLiteral("more than one statement"),
                          legacy::Other, sql);
        }
    }
    // When a cached entry exists but is busy, the new statement is not cached and is finalized on
    // release.
    if (it == cache_.end()) {
        // At 256 entries every idle statement is dropped; held ones stay, so the cache can still
        // exceed 256 while many are in use.
        if (cache_.size() >= 256) {
            // Keep only the statements a caller still holds.
            for (auto c = cache_.begin(); c != cache_.end();) {
                if (!inUse_.value(*c)) {
                    inUse_.remove(*c);
                    sqlite3_finalize(*c);
                    c = cache_.erase(c);
                } else {
                    ++c;
                }
            }
        }
        cache_.insert(sql, stmt);
        // Marked in use at once, since the caller holds it until the Statement is destroyed.
        inUse_[stmt] = true;
        return Statement(*this, stmt, true);
    }
    return Statement(*this, stmt, false);
}

namespace {

void bindAll(sqlite3_stmt* stmt, const Params& params, sqlite3* db, const QString& sql)
{
    // The number of values must match the statement's placeholders exactly; code 25 is
    // SQLITE_RANGE.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != int(params.size()))
        throw DbError(Backend::Sqlite, QStringLiteral("25"),
                      QStringLiteral("the statement takes %1 values, %2 given").arg(expected).arg(params.size()),
                      legacy::Other, sql);
    for (int i = 0; i < int(params.size()); ++i) {
        const Value& v = params[std::size_t(i)];
        int rc = SQLITE_OK;
        // Positions are 1-based in the engine, hence i + 1.
        std::visit([&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                rc = sqlite3_bind_null(stmt, i + 1);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                rc = sqlite3_bind_int64(stmt, i + 1, x);
            } else if constexpr (std::is_same_v<T, double>) {
                rc = sqlite3_bind_double(stmt, i + 1, x);
            } else if constexpr (std::is_same_v<T, QString>) {
                // Text holding a NUL character is refused with nulInText before binding.
                if (x.contains(QChar(0)))
                    throw nulInText(Backend::Sqlite, sql);
                const QByteArray u = x.toUtf8();
                // SQLITE_TRANSIENT makes the engine copy the bytes, since u is destroyed when the
                // lambda returns.
                rc = sqlite3_bind_text(stmt, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else {
                // The remaining alternative of the value's variant is bound as a blob, also
                // copied.
                rc = sqlite3_bind_blob(stmt, i + 1, x.constData(), int(x.size()), SQLITE_TRANSIENT);
            }
        }, v.storage());
        if (rc != SQLITE_OK)
            throw DbError(Backend::Sqlite, QString::number(rc), QString::fromUtf8(sqlite3_errmsg(db)),
                          legacyErrorNumber(Backend::Sqlite, QString::number(rc)), sql);
    }
}

Value columnValue(sqlite3_stmt* stmt, int i)
{
    // Each column is read by its stored type in this row; NULL and any other type give an empty
    // Value.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        // Byte count from sqlite3_column_bytes, so text is read to its full length.
        return Value(QString::fromUtf8(p, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return Value(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return Value();
    }
}

std::vector<Value> rowValues(sqlite3_stmt* stmt, int n)
{
    std::vector<Value> values;
    values.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        values.push_back(columnValue(stmt, i));
    return values;
}

} // namespace

// A query being read by forEach. When a statement that writes runs while it
// is open, the rest of its rows are taken at once (finishReads) and the loop
// goes on from them.
struct SqliteDatabase::Read {
    // The statement being stepped by the owning forEach, which also owns the Read on its stack.
    sqlite3_stmt* stmt = nullptr;
    int columns = 0;
    // Set once the rows were taken early; forEach then reads rest and stops stepping.
    bool finished = false;
    std::deque<std::vector<Value>> rest;
    std::optional<DbError> failure; // met while taking the rest
};

// Does nothing when no loop is open or the writer only reads.
void SqliteDatabase::finishReads(sqlite3_stmt* writer)
{
    if (reads_.empty() || sqlite3_stmt_readonly(writer))
        return;
    for (Read* read : reads_) {
        if (read->finished)
            continue;
        // Marked finished before stepping, so a failure is not met twice by a later writer.
        read->finished = true;
        int rc;
        while ((rc = sqlite3_step(read->stmt)) == SQLITE_ROW)
            read->rest.push_back(rowValues(read->stmt, read->columns));
        if (rc != SQLITE_DONE) {
            try {
                fail(rc, QString::fromUtf8(sqlite3_sql(read->stmt)));
            } catch (const DbError& e) {
                // Kept so that the loop rethrows it after its saved rows, and also thrown to the
                // writer's caller.
                read->failure = e;
                throw;
            }
        }
    }
}

std::int64_t SqliteDatabase::exec(const QString& sql, const Params& params)
{
    // The order matters: rows of open loops are taken only after the new statement prepared and
    // bound, and before it steps.
    checkLockStatement(sql);
    refuseWhenAbandoned();
    Statement st = acquire(sql);
    bindAll(st.get(), params, db_, sql);
    finishReads(st.get());
    // The engine's count is that of the last statement that changed rows:
    // a statement that changed none (a query) counts 0 of its own.
    const int before = sqlite3_total_changes(db_);
    int rc;
    // Rows a statement returns are stepped through and discarded.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc, sql);
    // An UPDATE changing 3 rows raises the total, giving 3; a SELECT leaves it unchanged, giving 0
    // even though sqlite3_changes still reports the earlier statement's count.
    return sqlite3_total_changes(db_) == before ? 0 : sqlite3_changes(db_);
}

std::int64_t SqliteDatabase::insert(const QString& sql, const Params& params, const QString&)
{
    exec(sql, params);
    // The connection's last inserted rowid, which stays that of an earlier insert when this
    // statement inserted nothing; the third argument is unused.
    return sqlite3_last_insert_rowid(db_);
}

void SqliteDatabase::forEach(const QString& sql, const Params& params, const std::function<bool(const Row&)>& onRow)
{
    checkLockStatement(sql);
    refuseWhenAbandoned();
    Statement st = acquire(sql);
    bindAll(st.get(), params, db_, sql);
    finishReads(st.get());
    Read read;
    read.stmt = st.get();
    // Registered so that a write run from onRow can drain this loop first; nested loops push in
    // order and pop in reverse.
    reads_.push_back(&read);
    struct Unregister {
        std::vector<Read*>& reads;
        // Pops on every way out, including a throw from onRow or fail().
        ~Unregister() { reads.pop_back(); }
    } unregister{reads_};

    int rc = sqlite3_step(st.get());
    // A query with no rows returns without calling onRow.
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            fail(rc, sql);
        return;
    }
    // The names after the first step: a statement prepared again after a
    // change of the table's shape names the columns it has now.
    read.columns = sqlite3_column_count(st.get());
    auto names = std::make_shared<std::vector<QString>>();
    names->reserve(std::size_t(read.columns));
    for (int i = 0; i < read.columns; ++i)
        names->push_back(QString::fromUtf8(sqlite3_column_name(st.get(), i)));
    // One list of names is shared by every Row of the loop.
    const std::shared_ptr<const std::vector<QString>> cols = names;
    std::vector<Value> values = rowValues(st.get(), read.columns);
    for (;;) {
        // onRow returning false stops the loop; the Statement's destructor resets it.
        if (!onRow(Row(cols, std::move(values))))
            return;
        // After a write drained this loop, the saved rows are served, then any failure met while
        // taking them is rethrown.
        if (read.finished) {
            if (read.rest.empty()) {
                if (read.failure)
                    throw *read.failure;
                return;
            }
            values = std::move(read.rest.front());
            read.rest.pop_front();
            continue;
        }
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE)
                fail(rc, sql);
            return;
        }
        values = rowValues(st.get(), read.columns);
    }
}

namespace {
namespace FILE_LOCAL {
// "contas.TConta" -> ("contas", "TConta"); unqualified names are in "main".
std::pair<QString, QString> splitName(const QString& q)
{
    // Only the first dot splits: "a.b.c" gives ("a", "b.c").
    const int dot = q.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QStringLiteral("main"), q};
    return {q.left(dot), q.mid(dot + 1)};
}
} // namespace FILE_LOCAL
} // namespace

bool SqliteDatabase::tableExists(const QString& qualifiedName)
{
    const auto [schema, table] = FILE_LOCAL::splitName(qualifiedName);
    // Table names match without regard to ASCII case; no row gives a null scalar and so false.
    return !scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE").arg(schema),
                   {table}).isNull();
}

QStringList SqliteDatabase::columnsOf(const QString& qualifiedName)
{
    const auto [schema, table] = FILE_LOCAL::splitName(qualifiedName);
    QStringList cols;
    // PRAGMA takes no bound values; the table name comes from the schema
    // definition, never from typed text, and is quoted as an identifier.
    QString quoted = table;
    // Doubling each double quote keeps the name one quoted identifier; the schema is inserted
    // unquoted.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    for (const Row& r : query(QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(schema, quoted)))
        cols << r.text(u"name");
    return cols;
}

QStringList SqliteDatabase::indexesOf(const QString& qualifiedName)
{
    const auto [schema, table] = FILE_LOCAL::splitName(qualifiedName);
    QStringList names;
    // Indexes, including automatic ones, listed by the table they belong to, matched without
    // regard to ASCII case.
    for (const Row& r : query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE").arg(schema),
                              {table}))
        names << r.text(u"name");
    return names;
}

void SqliteDatabase::setPageCache(const QString& schema, int megabytes)
{
    // A negative size is in KiB. The schema name is ours: "main" or the
    // accounts schema.
    exec(QStringLiteral("PRAGMA %1.cache_size = %2").arg(schema).arg(-qint64(std::max(megabytes, 1)) * 1024));
}

// The collation version is kept in the schema's user_version; a schema that never stored one reads
// 0.
std::int32_t SqliteDatabase::storedCollationVersion(const QString& schema)
{
    // The schema name is ours: "main" or the accounts schema.
    return std::int32_t(scalar(QStringLiteral("PRAGMA %1.user_version").arg(schema)).toInt());
}

void SqliteDatabase::storeCollationVersion(const QString& schema, std::int32_t version)
{
    exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(schema).arg(version));
}

std::int32_t SqliteDatabase::collationVersion()
{
    // Never 0, which stands for "none recorded".
    const std::int32_t v = text::collationVersion();
    // text::collationVersion() returning 0 becomes 1, so a stored version can always be told from
    // none.
    return v != 0 ? v : 1;
}

void SqliteDatabase::execPlain(const char* sql)
{
    char* err = nullptr;
    // Bypasses the statement cache, the lock-statement check and the abandoned check; the engine's
    // message is freed here and fail() reads it from the connection.
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(rc, QString::fromLatin1(sql));
}

void SqliteDatabase::beginOuter()
{
    // Take the write lock at once, so that two writers never interleave.
    execPlain("BEGIN IMMEDIATE");
}

void SqliteDatabase::commitOuter()
{
    // A failure here goes through fail(), which marks the transaction abandoned if the engine
    // rolled it back.
    execPlain("COMMIT");
}

void SqliteDatabase::rollbackOuter()
{
    // Skipped when the connection is already in autocommit, as after an automatic rollback, where
    // ROLLBACK would itself fail.
    if (!sqlite3_get_autocommit(db_))
        execPlain("ROLLBACK");
}

void SqliteDatabase::beginRead()
{
    // A deferred transaction takes the read lock at its first query and
    // keeps it, so every query sees the same state; writes are refused.
    execPlain("PRAGMA query_only = 1");
    try {
        execPlain("BEGIN");
    } catch (...) {
        // Restores writes when BEGIN fails, so a failed beginRead leaves the connection as it was.
        execPlain("PRAGMA query_only = 0");
        throw;
    }
}

void SqliteDatabase::endRead()
{
    try {
        // A read transaction has nothing to commit, so it is ended by rolling back.
        rollbackOuter();
    } catch (...) {
        // query_only is reset on both paths, so a failing rollback does not leave the connection
        // unable to write.
        execPlain("PRAGMA query_only = 0");
        throw;
    }
    execPlain("PRAGMA query_only = 0");
}

void SqliteDatabase::control(const char* sql)
{
    // Raw SQL runs without checkLockStatement or the abandoned check that exec applies.
    execPlain(sql);
}

} // namespace lumiro::db
