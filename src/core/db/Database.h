#pragma once

#include "core/db/DbError.h"
#include "core/db/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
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
    // "<column> LIKE ?" as a case-insensitive match on this engine.
    virtual QString like(const QString& column) const = 0;
    // A row limit appended to a SELECT: " LIMIT n".
    virtual QString limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }
    // Suffix that locks the selected rows until the transaction ends
    // (empty where the transaction already holds the write lock).
    virtual QString forUpdate() const = 0;
    // Date arithmetic and formatting helpers used in queries.
    virtual QString yearOf(const QString& dateExpr) const = 0;
    virtual QString monthOf(const QString& dateExpr) const = 0;
    // The expression under a byte-wise collation, for the substring functions
    // (replace, strpos) that the case-insensitive collation does not take.
    virtual QString exact(const QString& expr) const { return expr; }
};

// One connection over the main and accounts databases, one transaction space.
// Every value goes in as a bound parameter.
class Database {
public:
    virtual ~Database() = default;

    virtual const Dialect& dialect() const = 0;
    Backend backend() const { return dialect().backend(); }

    // Runs a statement; returns the number of rows changed.
    virtual std::int64_t exec(const QString& sql, const Params& params = {}) = 0;
    // Runs an INSERT into a table whose key column is auto-numbered and
    // returns the new key.
    virtual std::int64_t insert(const QString& sql, const Params& params, const QString& keyColumn) = 0;
    // Streams the rows of a query; the callback returns false to stop.
    virtual void forEach(const QString& sql, const Params& params,
                         const std::function<bool(const Row&)>& onRow) = 0;

    std::vector<Row> query(const QString& sql, const Params& params = {});
    std::optional<Row> queryOne(const QString& sql, const Params& params = {});
    // First column of the first row; Null when there is no row.
    Value scalar(const QString& sql, const Params& params = {});

    // Catalogue questions.
    virtual bool tableExists(const QString& qualifiedName) = 0;
    virtual QStringList columnsOf(const QString& qualifiedName) = 0;
    virtual QStringList indexesOf(const QString& qualifiedName) = 0;

    int transactionDepth() const { return depth_; }
    bool inTransaction() const { return depth_ > 0; }

protected:
    friend class Transaction;
    // The outermost begin takes the write lock first.
    virtual void beginOuter() = 0;
    virtual void commitOuter() = 0;
    virtual void rollbackOuter() = 0;

private:
    int depth_ = 0;
    bool rollbackOnly_ = false;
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

} // namespace lumiro::db
