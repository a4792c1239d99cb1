#pragma once

#include "core/db/Database.h"

#include <QHash>

#include <memory>

struct pg_conn;

namespace lumiro::db {

class PostgresDialect : public Dialect {
public:
    Backend backend() const override { return Backend::Postgres; }
    QString collation() const override { return QStringLiteral("public.ci"); }
    // Nondeterministic collations do not take LIKE: compare lower-cased text
    // under the ICU root collation, which folds every accented capital.
    QString like(const QString& column) const override
    {
        return QStringLiteral("lower(%1 COLLATE \"und-x-icu\") LIKE lower(CAST(? AS text) COLLATE \"und-x-icu\") ESCAPE '\\'")
            .arg(column);
    }
    QString yearOf(const QString& e) const override { return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS integer)").arg(e); }
    QString monthOf(const QString& e) const override { return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS integer)").arg(e); }
    QString dayMonthYear(const QString& e) const override { return QStringLiteral("to_char(%1, 'DD-MM-YYYY')").arg(e); }
    QString exact(const QString& e) const override { return QStringLiteral("(%1 COLLATE \"C\")").arg(e); }
    QString notADate(const QString&) const override { return QStringLiteral("(1 = 0)"); }
    // The first key of every turn's lock, apart from any other advisory lock.
    static constexpr int kTurnLockClass = 41827;

protected:
    QString forUpdate() const override { return QStringLiteral(" FOR UPDATE"); }
    QString forKeyShare() const override { return QStringLiteral(" FOR KEY SHARE"); }
    QString forNoKeyUpdate() const override { return QStringLiteral(" FOR NO KEY UPDATE"); }
    // A lock of the transaction named after the table, not the table's own
    // lock: a writer that only changes a row of the table (a receipt
    // storing its payer's bank details) never waits for the turn, so it
    // cannot wait for a turn whose holder waits for a row it holds.
    QString turnStatement() const override
    {
        return QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(CAST(? AS text)))").arg(kTurnLockClass);
    }
    // One key for every version of the program: one that upgrades the
    // schema waits for an older one creating it.
    QString schemaWorkStatement() const override
    {
        return QStringLiteral("SELECT pg_advisory_xact_lock(CAST(%1 AS bigint))").arg(0x4C756D69);
    }
};

struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password; // secret: never logged
};

// The server engine: main tables in the default schema, accounts tables in
// schema "contas", one transaction over both.
class PostgresDatabase : public Database {
public:
    // Throws DbError when the server cannot be reached or refuses the login.
    static std::unique_ptr<PostgresDatabase> connect(const ServerAddress& address, int lockTimeoutMs = 5000);
    ~PostgresDatabase() override;

    const Dialect& dialect() const override { return dialect_; }
    std::int64_t exec(const QString& sql, const Params& params = {}) override;
    std::int64_t insert(const QString& sql, const Params& params, const QString& keyColumn) override;
    void forEach(const QString& sql, const Params& params,
                 const std::function<bool(const Row&)>& onRow) override;

    bool tableExists(const QString& qualifiedName) override;
    QStringList columnsOf(const QString& qualifiedName) override;
    QStringList indexesOf(const QString& qualifiedName) override;

    int serverVersion() const;
    pg_conn* handle() const { return conn_; }

    // "?" placeholders become "$1", "$2"...; quoted text is left alone.
    static QString numberPlaceholders(const QString& sql);

protected:
    void beginOuter() override;
    void commitOuter() override;
    void rollbackOuter() override;
    void beginRead() override;
    void endRead() override;
    void control(const char* sql) override;

private:
    explicit PostgresDatabase(pg_conn* conn, int lockTimeoutMs);
    struct Result;
    Result run(const QString& sql, const Params& params);
    Result runPlain(const char* sql);
    // Throws the failure of a statement; a failure inside a transaction
    // leaves the server's transaction abandoned.
    [[noreturn]] void fail(const DbError& error);

    pg_conn* conn_ = nullptr;
    QHash<QByteArray, QByteArray> prepared_; // statement text and types -> prepared name
    int preparedCounter_ = 0;
    int lockTimeoutMs_;
    PostgresDialect dialect_;
};

} // namespace lumiro::db
