#pragma once

#include "core/db/DbError.h"
#include "core/db/Value.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lumiro::db {

// What differs in SQL text between the engines. Everything else is written
// once, with "?" placeholders and qualified accounts tables ("contas.TConta").
class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Backend backend() const = 0;
    // The case-insensitive, accent-aware collation's name in COLLATE clauses.
    virtual QString collation() const = 0;
    // "<column> LIKE ? ESCAPE '\'" as a case-insensitive match on this
    // engine: in the pattern "%" is any run of characters, "_" one character
    // (also outside the Basic Multilingual Plane), and a backslash makes the
    // next character literal (likeLiteral escapes a typed value).
    virtual QString like(const QString& column) const = 0;
    // A row limit appended to a SELECT: " LIMIT n".
    virtual QString limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }
    // Date arithmetic and formatting helpers used in queries.
    virtual QString yearOf(const QString& dateExpr) const = 0;
    virtual QString monthOf(const QString& dateExpr) const = 0;
    // The date as the program shows it, "dd-mm-yyyy", as text.
    virtual QString dayMonthYear(const QString& dateExpr) const = 0;
    // The expression under a byte-wise collation, for the substring functions
    // (replace, strpos) that the case-insensitive collation does not take.
    virtual QString exact(const QString& expr) const { return expr; }
    // A condition true when the date column `column` holds a value that the
    // program cannot read as a date (Null is not such a value). The embedded
    // engine stores dates as text, which other programs may have spoilt; the
    // server's date columns hold nothing but dates.
    virtual QString notADate(const QString& column) const = 0;

protected:
    // The lock texts, which only the held-rows functions take (through
    // LockStatements, core/db/LockStatements.h).
    friend class LockStatements;
    // Suffix that locks the selected rows until the transaction ends
    // (empty where the transaction already holds the write lock).
    virtual QString forUpdate() const = 0;
    // Suffix that holds the selected rows until the transaction ends so that
    // their deletion (or a change of their key) waits, while other writers
    // that hold them the same way, or alter them, do not (empty where the
    // transaction already holds the write lock).
    virtual QString forKeyShare() const = 0;
    // Suffix that holds rows the transaction will change but not delete:
    // their deletion waits, and so does another writer that changes them;
    // those that only hold them for their key do not.
    virtual QString forNoKeyUpdate() const = 0;
    // The statement, taking a table's name as its one parameter, that makes
    // the writers of that table take turns until the transaction ends: it
    // waits only for another writer's turn on the same table, never for
    // readers or rows; empty where the transaction already holds the write
    // lock.
    virtual QString turnStatement() const = 0;
    // The statement that makes the workstations' work on the schema (its
    // creation, an upgrade) take turns until the transaction ends; empty
    // where the transaction already holds the write lock.
    virtual QString schemaWorkStatement() const = 0;
};

// A typed value as a LIKE pattern that matches only itself: backslash, "%"
// and "_" escaped with a backslash.
QString likeLiteral(const QString& value);

// What the writers of the open transaction noted of the rows they hold, so
// that the one order of core/HeldRows.h can be checked as they take them;
// emptied when the outermost transaction begins.
struct HoldNotes {
    // A hold's place in the order, and the row it took there.
    struct Mark {
        int place = 0;
        QString table;
        Value key;
    };
    Mark last;
    // The last hold of a row that every write of a condominium takes
    // first (its row, its counters row).
    Mark lastFirst;
    // Every row held so far ("table" and key) and how strongly (1 for its
    // key, 2 for a change, 3 whole): holding one again as strongly or less
    // waits for nothing and may come at any point.
    QHash<QString, int> held;
};

// One connection over the main and accounts databases, one transaction space.
// Every value goes in as a bound parameter; a text holding a NUL character is
// refused (the server's text cannot hold one), on both engines.
//
// A failed statement inside a transaction: when the engine has abandoned the
// transaction (the server after any failure, the embedded engine after a full
// disk, an I/O error, lack of memory or an interruption), every further
// statement of that transaction is refused with the first failure, and so is
// its commit. Where the engine undid only the failed statement (the embedded
// engine's constraint failures) the transaction goes on.
class Database {
public:
    virtual ~Database() = default;

    virtual const Dialect& dialect() const = 0;
    Backend backend() const { return dialect().backend(); }

    // Runs a statement; returns the number of rows it changed itself (0 for a
    // query, whatever the statement before changed).
    virtual std::int64_t exec(const QString& sql, const Params& params = {}) = 0;
    // Runs an INSERT into a table whose key column is auto-numbered and
    // returns the new key.
    virtual std::int64_t insert(const QString& sql, const Params& params, const QString& keyColumn) = 0;
    // Streams the rows of a query; the callback returns false to stop. The
    // rows are those of the moment the query starts: writes made by the
    // callback are not seen by the loop, on both engines.
    virtual void forEach(const QString& sql, const Params& params,
                         const std::function<bool(const Row&)>& onRow) = 0;

    std::vector<Row> query(const QString& sql, const Params& params = {});
    std::optional<Row> queryOne(const QString& sql, const Params& params = {});
    // First column of the first row; Null when there is no row.
    Value scalar(const QString& sql, const Params& params = {});
    // The rows of a choice: each row's first column as its key, its second
    // as its name, in the query's order.
    std::vector<std::pair<std::int64_t, QString>> namedRows(const QString& sql, const Params& params = {});

    // Catalogue questions.
    virtual bool tableExists(const QString& qualifiedName) = 0;
    virtual QStringList columnsOf(const QString& qualifiedName) = 0;
    virtual QStringList indexesOf(const QString& qualifiedName) = 0;

    int transactionDepth() const { return depth_; }
    bool inTransaction() const { return depth_ > 0; }
    // The notes of the open transaction's holds.
    HoldNotes& holdNotes() { return holdNotes_; }

protected:
    friend class Transaction;
    friend class Savepoint;
    friend class ReadTransaction;
    // The outermost begin takes the write lock first.
    virtual void beginOuter() = 0;
    virtual void commitOuter() = 0;
    virtual void rollbackOuter() = 0;
    // A transaction that only reads: one state of the database for all its
    // queries, and every write refused by the engine. Ended by endRead().
    virtual void beginRead() = 0;
    virtual void endRead() = 0;
    // Runs a transaction-control statement ("SAVEPOINT s", "RELEASE SAVEPOINT
    // s", "ROLLBACK TO SAVEPOINT s"), also in a transaction the engine has
    // abandoned, where every other statement is refused.
    virtual void control(const char* sql) = 0;

    // Called by the engines: the engine no longer holds the open transaction;
    // `e` is the failure that ended it (only the first one is kept).
    void transactionAbandoned(const DbError& e);
    // Throws the failure that ended the open transaction, if one did.
    void refuseWhenAbandoned() const;

private:
    // Opens the outermost transaction (one that only reads, or one that
    // writes) when none is open, and counts one more level; true for the
    // outermost.
    bool enterTransaction(bool readOnly);

    int depth_ = 0;
    HoldNotes holdNotes_;
    bool rollbackOnly_ = false;
    std::optional<DbError> abandoned_;
};

// RAII transaction. Nested transactions join the outer one: an inner one that
// ends without commit() dooms the outer, whose commit() then fails. Without
// commit() the destructor rolls back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOuter() const { return outer_; }

private:
    Database& db_;
    bool outer_ = false;
    bool done_ = false;
};

// RAII read transaction, for work that must see one state of the database
// from its first query to its last (a listing and its totals): the embedded
// engine keeps its read lock, the server one snapshot (repeatable read), and
// both refuse every write meanwhile. Inside another transaction it joins it
// and changes nothing. end() or the destructor ends it.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    void end();
    bool isOuter() const { return outer_; }

private:
    Database& db_;
    bool outer_ = false;
    bool done_ = false;
};

// A piece of work that can be undone alone, for a routine that may run inside
// its caller's transaction and must not doom it when it fails. Outside a
// transaction it is the outermost one (a Transaction). Inside one it is a
// savepoint: rollback() undoes only what was written since it began, an inner
// Transaction that ended without commit meanwhile no longer dooms the caller,
// and a failure that the engine recovers from at the savepoint (the server
// abandons the whole transaction after any failed statement) is forgotten,
// so the caller's transaction goes on and can commit. When the engine lost
// the whole transaction (the embedded engine after a full disk or an I/O
// error), rollback() cannot save it: the caller's commit then fails with the
// first failure, as it would without a savepoint.
// Without commit() the destructor rolls back.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void commit();
    void rollback();
    bool isOuter() const { return outer_.has_value(); }

private:
    Database& db_;
    std::optional<Transaction> outer_;
    QByteArray name_;
    bool doomedBefore_ = false; // the caller's transaction was doomed before the savepoint began
    bool done_ = false;
};

} // namespace lumiro::db
