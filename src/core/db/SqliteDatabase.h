#pragma once

#include "core/db/Database.h"

#include <QHash>

#include <functional>
#include <memory>

namespace lumiro::files {
class DataFolderLock;
}

struct sqlite3;
struct sqlite3_stmt;

namespace lumiro::db {

class SqliteDialect : public Dialect {
public:
    Backend backend() const override { return Backend::Sqlite; }
    QString collation() const override { return QStringLiteral("CI"); }
    QString like(const QString& column) const override { return column + QStringLiteral(" LIKE ? ESCAPE '\\'"); }
    QString notADate(const QString& column) const override { return QStringLiteral("notadate(%1)").arg(column); }
    QString yearOf(const QString& e) const override { return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e); }
    QString monthOf(const QString& e) const override { return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(e); }
    QString dayMonthYear(const QString& e) const override { return QStringLiteral("strftime('%d-%m-%Y', %1)").arg(e); }

protected:
    // The transaction's write lock lets one writer in at a time.
    QString forUpdate() const override { return QString(); }
    QString forKeyShare() const override { return QString(); }
    QString forNoKeyUpdate() const override { return QString(); }
    QString turnStatement() const override { return QString(); }
    QString schemaWorkStatement() const override { return QString(); }
};

// The embedded engine: encrypted database files on one connection, the
// accounts file attached under the schema name "contas".
class SqliteDatabase : public Database {
public:
    // ReadOnly opens an existing file, and the files attached to it, without
    // ever writing them (another program's data read as it lies).
    enum class OpenMode { Existing, Create, ReadOnly };

    // Opens (or creates) the main file with its key. Does not check the key:
    // call keyWorks() before anything else. A file created here, and its
    // journal, can be read and written by its owner only.
    static std::unique_ptr<SqliteDatabase> open(const QString& path, const QString& key, OpenMode mode,
                                                int busyTimeoutMs = 5000);
    ~SqliteDatabase() override;

    // True when the key opens the named schema ("main" or an attached one).
    bool keyWorks(const QString& schema = QStringLiteral("main"));
    // Attaches a file under `schema`; on a connection opened to create, a
    // missing file is created (owner-only).
    void attach(const QString& path, const QString& schema, const QString& key);
    void detach(const QString& schema);
    void rekey(const QString& schema, const QString& newKey);
    void setBusyTimeout(int ms);
    // The page cache of a file ("main" or an attached one), in megabytes.
    void setPageCache(const QString& schema, int megabytes);
    // The engine's integrity check of every attached file; empty when sound.
    // The quick one reads every page and checks the structure of every tree,
    // without checking each index against its table.
    QStringList integrityProblems(bool quick = false);

    const Dialect& dialect() const override { return dialect_; }
    std::int64_t exec(const QString& sql, const Params& params = {}) override;
    std::int64_t insert(const QString& sql, const Params& params, const QString& keyColumn) override;
    void forEach(const QString& sql, const Params& params,
                 const std::function<bool(const Row&)>& onRow) override;

    bool tableExists(const QString& qualifiedName) override;
    QStringList columnsOf(const QString& qualifiedName) override;
    QStringList indexesOf(const QString& qualifiedName) override;

    sqlite3* handle() const { return db_; }

    // The data folder's lock this program holds while the files are open
    // (core/DataFolderLock.h); null for a connection opened without it.
    void holdFolderLock(std::unique_ptr<files::DataFolderLock> lock);
    files::DataFolderLock* folderLock() const { return folderLock_.get(); }
    // The lock handed to the caller, who keeps the files to itself after this
    // connection is closed (maintenance replacing them); null when none.
    std::unique_ptr<files::DataFolderLock> releaseFolderLock();

    // Copies the file of `schema` ("main" or an attached one) byte for byte,
    // as it lies on the disk (its pages stay encrypted with the file's own
    // key), into a new file `target`, owner-only, flushed to the disk at the
    // end; `eachBlock` is called after every block of bytes. The caller holds
    // a read transaction that has read that schema, so that no writer of
    // this connection or another can change the file meanwhile; inside it
    // every schema is copied from the same state.
    void copySchemaFile(const QString& schema, const QString& target, const std::function<void()>& eachBlock = {});
    // Whether the file at `path` holds, byte for byte, the file of `schema`
    // as it lies on the disk; under the same read transaction as the copy.
    bool schemaFileEquals(const QString& schema, const QString& path);

    // The version of the text collation ("CI") that the indexes of a file
    // were built under, as the file records it (its user_version); 0 when
    // the file records none.
    std::int32_t storedCollationVersion(const QString& schema);
    void storeCollationVersion(const QString& schema, std::int32_t version);
    // The version of the collation this program compares text with.
    static std::int32_t collationVersion();

protected:
    void beginOuter() override;
    void commitOuter() override;
    void rollbackOuter() override;
    void beginRead() override;
    void endRead() override;
    void control(const char* sql) override;

private:
    explicit SqliteDatabase(sqlite3* db);
    class Statement;
    struct Read;
    Statement acquire(const QString& sql);
    [[noreturn]] void fail(int rc, const QString& sql);
    void execPlain(const char* sql);
    // Before a statement that writes: the queries still being read take the
    // rest of their rows now, so that a loop never meets its own writes.
    void finishReads(sqlite3_stmt* writer);

    sqlite3* db_ = nullptr;
    SqliteDialect dialect_;
    QHash<QString, sqlite3_stmt*> cache_;
    QHash<sqlite3_stmt*, bool> inUse_;
    std::vector<Read*> reads_;
    bool createsFiles_ = false;
    std::unique_ptr<files::DataFolderLock> folderLock_;
};

} // namespace lumiro::db
