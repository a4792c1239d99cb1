#include "DbError.h"

#include <array>

namespace lumiro::db {

namespace {

struct Mapping {
    Backend backend;
    const char* code;   // exact code, or a prefix ending in '*'
    int legacy;
};

// SQLite codes are extended result codes; a primary code stands for every
// extended code that has no row of its own. PostgreSQL codes are SQLSTATEs.
constexpr std::array<Mapping, 32> kMappings{{
    {Backend::Sqlite, "1555", legacy::Duplicate},          // CONSTRAINT_PRIMARYKEY
    {Backend::Sqlite, "2067", legacy::Duplicate},          // CONSTRAINT_UNIQUE
    {Backend::Sqlite, "275", legacy::ValidationRule},      // CONSTRAINT_CHECK
    {Backend::Sqlite, "1299", legacy::NotNull},            // CONSTRAINT_NOTNULL
    {Backend::Sqlite, "19", legacy::ValidationRule},       // CONSTRAINT (other)
    {Backend::Sqlite, "5", legacy::RecordLocked},          // BUSY
    {Backend::Sqlite, "6", legacy::RecordLocked},          // LOCKED
    {Backend::Sqlite, "11", legacy::DamagedFile},          // CORRUPT
    {Backend::Sqlite, "26", legacy::DamagedFile},          // NOTADB
    {Backend::Sqlite, "14", legacy::FileNotFound},         // CANTOPEN
    {Backend::Sqlite, "8", legacy::CannotOpen},            // READONLY
    {Backend::Sqlite, "10", legacy::DiskError},            // IOERR
    {Backend::Sqlite, "13", legacy::DiskError},            // FULL
    {Backend::Sqlite, "9", legacy::Cancelled},             // INTERRUPT
    {Backend::Postgres, "23505", legacy::Duplicate},       // unique_violation
    {Backend::Postgres, "23514", legacy::ValidationRule},  // check_violation
    {Backend::Postgres, "23502", legacy::NotNull},         // not_null_violation
    {Backend::Postgres, "23*", legacy::ValidationRule},    // other integrity
    {Backend::Postgres, "55P03", legacy::RecordLocked},    // lock_not_available
    {Backend::Postgres, "40P01", legacy::RecordLocked},    // deadlock_detected
    {Backend::Postgres, "40001", legacy::RecordLocked},    // serialization_failure
    {Backend::Postgres, "57014", legacy::Cancelled},       // query_canceled (time limit, cancel request)
    {Backend::Postgres, "28P01", legacy::InvalidPassword}, // invalid_password
    {Backend::Postgres, "28000", legacy::InvalidPassword}, // invalid_authorization
    {Backend::Postgres, "3D000", legacy::FileNotFound},    // invalid_catalog_name
    {Backend::Postgres, "08P01", legacy::Other},           // protocol_violation: a statement sent wrong
    {Backend::Postgres, "08*", legacy::DiskError},         // connection exceptions
    {Backend::Postgres, "57P*", legacy::DiskError},        // server shutting down
    {Backend::Postgres, "53*", legacy::DiskError},         // insufficient resources
    {Backend::Postgres, "XX001", legacy::DamagedFile},     // data_corrupted
    {Backend::Postgres, "XX002", legacy::DamagedFile},     // index_corrupted
    {Backend::Postgres, "42*", legacy::Other},             // syntax or access rule
}};

bool matches(const char* pattern, const QString& code)
{
    const QString p = QString::fromLatin1(pattern);
    if (p.endsWith(QLatin1Char('*')))
        return code.startsWith(p.left(p.size() - 1));
    return code == p;
}

} // namespace

int legacyErrorNumber(Backend backend, const QString& engineCode)
{
    for (const Mapping& m : kMappings)
        if (m.backend == backend && matches(m.code, engineCode))
            return m.legacy;
    if (backend == Backend::Sqlite) {
        // Fall back from an extended code to its primary code (low byte).
        bool ok = false;
        const int extended = engineCode.toInt(&ok);
        if (ok && extended > 255) {
            const QString primary = QString::number(extended & 0xff);
            for (const Mapping& m : kMappings)
                if (m.backend == backend && matches(m.code, primary))
                    return m.legacy;
        }
    }
    return legacy::Other;
}

DbError::DbError(Backend backend, QString engineCode, QString engineMessage, int legacyNumber, QString sql)
    : std::runtime_error(engineMessage.toStdString())
    , backend_(backend)
    , engineCode_(std::move(engineCode))
    , engineMessage_(std::move(engineMessage))
    , legacy_(legacyNumber)
    , sql_(std::move(sql))
{
}

DbError nulInText(Backend backend, const QString& sql)
{
    return DbError(backend, backend == Backend::Postgres ? QStringLiteral("22021") : QStringLiteral("20"),
                   QStringLiteral("A text value holds a NUL character, which cannot be stored."), legacy::Other, sql);
}

bool DbError::isLock() const
{
    switch (legacy_) {
    case 3008: case 3009: case 3046: case 3158: case 3186: case 3187: case 3189: case 3197:
    case 3211: case 3212: case 3218: case 3260: case 3261: case 3356:
        return true;
    default:
        return false;
    }
}

} // namespace lumiro::db
