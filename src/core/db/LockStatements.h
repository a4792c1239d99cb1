#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace lumiro::db {
class Database;
class Dialect;
} // namespace lumiro::db

namespace lumiro::records {
struct HeldRowsLocks;
// The workstations' work on the schema (its creation, an upgrade) taken in
// turn until the transaction ends, before anything else it holds: a
// held-rows function (core/HeldRows.cpp), declared here for the opener of
// the databases.
void holdSchemaWork(db::Database& db);
} // namespace lumiro::records

namespace lumiro::db {

// The statements that take locks beyond the rows they write: a lock clause
// (FOR UPDATE, FOR NO KEY UPDATE, FOR SHARE, FOR KEY SHARE), a table lock,
// an advisory lock (a table's turn, the schema's work). Only the held-rows
// functions (core/HeldRows.h), which note each hold and check its place in
// the one order, send them: they open a LockStatements on their thread for
// the statement, and take the engine's lock texts from it alone.
//
// With the check on (the test programs), each engine reads the final text
// of every other statement before it runs it, however the text was built,
// and refuses one that takes a lock: the fault goes to the handler (which
// aborts a test program), and the statement is not run. With it off (the
// program's default) the engines pay one test of a flag per statement.
class LockStatements {
public:
    // Made only by the held-rows functions.
    class Key {
        friend struct records::HeldRowsLocks;
        Key() = default;
    };

    LockStatements(const Database& db, Key);
    ~LockStatements();
    LockStatements(const LockStatements&) = delete;
    LockStatements& operator=(const LockStatements&) = delete;

    // The engine's texts (Dialect): empty where the transaction already
    // holds the write lock.
    QString forUpdate() const;
    QString forKeyShare() const;
    QString forNoKeyUpdate() const;
    QString turnStatement() const;
    QString schemaWorkStatement() const;

private:
    const Dialect& dialect_;
};

// What a fault of the one order of held rows does: a statement that takes
// a lock outside the held-rows functions, or a hold out of the order
// (core/HeldRows.h). The handler is told the fault; none (the program's
// default) checks nothing. LUMIRO_CHECK_HOLD_ORDER=1 in the environment
// sets abortOnHoldFault, for the programs the tests start.
void setHoldFaultHandler(std::function<void(const QString& fault)> handler);
std::function<void(const QString& fault)> holdFaultHandler();
// Writes the fault to the error output and aborts.
[[noreturn]] void abortOnHoldFault(const QString& fault);

// The lock a statement's text takes, named ("FOR UPDATE", "LOCK TABLE",
// "pg_advisory_xact_lock"); empty when it takes none. The text is read as
// the server reads it: comments skipped, quoted names and escapes decoded,
// and the texts of its string constants (a function's body) read too.
QString lockTakenBy(const QString& sql);

namespace detail {
inline std::atomic<bool> holdChecksOn{false};
void refuseLockOutsideHolds(const QString& sql);
} // namespace detail

// Called by each engine before it runs a statement: with the check on, a
// statement that takes a lock outside a LockStatements is refused.
inline void checkLockStatement(const QString& sql)
{
    if (detail::holdChecksOn.load(std::memory_order_relaxed)) [[unlikely]]
        detail::refuseLockOutsideHolds(sql);
}

} // namespace lumiro::db
