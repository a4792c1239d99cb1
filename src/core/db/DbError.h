#pragma once

#include <QString>

#include <stdexcept>

namespace lumiro::db {

enum class Backend { Sqlite, Postgres };

// Error numbers of the legacy engine that messages and the error reporter use.
namespace legacy {
constexpr int DamagedFile = 3343;        // unrecognised or damaged database
constexpr int DamagedFileOld = 3003;
constexpr int FileNotFound = 3024;
constexpr int InvalidPassword = 3031;
constexpr int DiskError = 3043;
constexpr int FileInUse = 3045;          // the file is in use and cannot be opened
constexpr int CannotOpen = 3051;
constexpr int RecordLocked = 3218;       // locked for update by another user
constexpr int TableLocked = 3009;
constexpr int Duplicate = 3022;
constexpr int NotNull = 3314;
constexpr int ValidationRule = 3317;
constexpr int ExclusiveTable = 3261;     // table locked exclusively by another user
constexpr int ExclusiveDatabase = 3356;  // database opened exclusively by another user
constexpr int NewerSchema = 3041;        // database of a newer, incompatible version
constexpr int Cancelled = 3059;          // operation cancelled before it ended
constexpr int Other = 3146;              // generic engine failure
} // namespace legacy

// A failure of the database engine: the engine's own code and text, and the
// legacy error number the rest of the program reports it under.
class DbError : public std::runtime_error {
public:
    DbError(Backend backend, QString engineCode, QString engineMessage, int legacyNumber, QString sql = {});

    Backend backend() const { return backend_; }
    // SQLite: the extended result code in decimal; PostgreSQL: the SQLSTATE.
    const QString& engineCode() const { return engineCode_; }
    const QString& engineMessage() const { return engineMessage_; }
    int legacyNumber() const { return legacy_; }
    const QString& sql() const { return sql_; }

    bool isDuplicate() const { return legacy_ == legacy::Duplicate; }
    bool isLock() const;

private:
    Backend backend_;
    QString engineCode_;
    QString engineMessage_;
    int legacy_;
    QString sql_;
};

// The one table that maps an engine's result onto the legacy error numbers.
int legacyErrorNumber(Backend backend, const QString& engineCode);

// The refusal of a text value holding a NUL character, which the server's
// text cannot hold: refused on both engines before the statement runs.
DbError nulInText(Backend backend, const QString& sql);

} // namespace lumiro::db
