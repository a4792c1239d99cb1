#include "Database.h"

namespace lumiro::db {

QString likeLiteral(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

void Database::transactionAbandoned(const DbError& e)
{
    if (depth_ > 0 && !abandoned_)
        abandoned_ = e;
}

void Database::refuseWhenAbandoned() const
{
    if (abandoned_)
        throw *abandoned_;
}

std::vector<Row> Database::query(const QString& sql, const Params& params)
{
    std::vector<Row> rows;
    forEach(sql, params, [&rows](const Row& r) { rows.push_back(r); return true; });
    return rows;
}

std::vector<std::pair<std::int64_t, QString>> Database::namedRows(const QString& sql, const Params& params)
{
    std::vector<std::pair<std::int64_t, QString>> rows;
    forEach(sql, params, [&rows](const Row& r) {
        rows.emplace_back(r.at(0).toInt(), r.at(1).toText());
        return true;
    });
    return rows;
}

std::optional<Row> Database::queryOne(const QString& sql, const Params& params)
{
    std::optional<Row> row;
    forEach(sql, params, [&row](const Row& r) { row = r; return false; });
    return row;
}

Value Database::scalar(const QString& sql, const Params& params)
{
    const auto row = queryOne(sql, params);
    if (!row || row->size() == 0)
        return Value();
    return row->at(0);
}

bool Database::enterTransaction(bool readOnly)
{
    const bool outermost = depth_ == 0;
    if (outermost) {
        if (readOnly)
            beginRead();
        else
            beginOuter();
        rollbackOnly_ = false;
        abandoned_.reset();
        holdNotes_ = HoldNotes{};
    }
    ++depth_;
    return outermost;
}

Transaction::Transaction(Database& db)
    : db_(db)
    , outer_(db.enterTransaction(false))
{
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the engine rolls back on close.
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    --db_.depth_;
    if (!outer_)
        return;
    if (db_.abandoned_) {
        const DbError first = *db_.abandoned_;
        db_.abandoned_.reset();
        db_.rollbackOnly_ = false;
        try { db_.rollbackOuter(); } catch (...) {}
        throw first;
    }
    if (db_.rollbackOnly_) {
        db_.rollbackOnly_ = false;
        db_.rollbackOuter();
        throw DbError(db_.backend(), QStringLiteral("rollback-only"),
                      QStringLiteral("An inner operation failed; the transaction was rolled back."),
                      legacy::Other);
    }
    try {
        db_.commitOuter();
    } catch (...) {
        try { db_.rollbackOuter(); } catch (...) {}
        throw;
    }
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    --db_.depth_;
    if (outer_) {
        db_.rollbackOnly_ = false;
        db_.abandoned_.reset();
        db_.rollbackOuter();
    } else {
        db_.rollbackOnly_ = true;
    }
}

ReadTransaction::ReadTransaction(Database& db)
    : db_(db)
    , outer_(db.enterTransaction(true))
{
}

ReadTransaction::~ReadTransaction()
{
    try {
        end();
    } catch (...) {
        // A destructor must not throw; the engine ends the transaction on close.
    }
}

void ReadTransaction::end()
{
    if (done_)
        return;
    done_ = true;
    --db_.depth_;
    if (!outer_)
        return;
    db_.rollbackOnly_ = false;
    db_.abandoned_.reset();
    db_.endRead();
}

Savepoint::Savepoint(Database& db)
    : db_(db)
{
    if (db_.depth_ == 0) {
        outer_.emplace(db_);
        return;
    }
    // A transaction the engine abandoned takes no further work.
    db_.refuseWhenAbandoned();
    // Named by nesting level: a name is reused only after its savepoint ended.
    name_ = "lumiro_sp" + QByteArray::number(db_.depth_);
    db_.control(QByteArray("SAVEPOINT " + name_).constData());
    doomedBefore_ = db_.rollbackOnly_;
    ++db_.depth_;
}

Savepoint::~Savepoint()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the caller's commit reports the failure.
        }
    }
}

void Savepoint::commit()
{
    if (outer_) {
        outer_->commit();
        return;
    }
    if (done_)
        return;
    done_ = true;
    --db_.depth_;
    // In an abandoned transaction the release is refused; the caller's
    // commit fails with the first failure anyway.
    if (!db_.abandoned_)
        db_.control(QByteArray("RELEASE SAVEPOINT " + name_).constData());
}

void Savepoint::rollback()
{
    if (outer_) {
        outer_->rollback();
        return;
    }
    if (done_)
        return;
    done_ = true;
    --db_.depth_;
    try {
        db_.control(QByteArray("ROLLBACK TO SAVEPOINT " + name_).constData());
        db_.control(QByteArray("RELEASE SAVEPOINT " + name_).constData());
    } catch (const DbError& e) {
        // The engine no longer holds the transaction: nothing of it can be kept.
        db_.transactionAbandoned(e);
        throw;
    }
    // The savepoint began in a sound transaction: whatever failed since is undone.
    db_.abandoned_.reset();
    db_.rollbackOnly_ = doomedBefore_;
}

} // namespace lumiro::db
