#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

namespace lumiro::bench {

// Inserts rows of one table many at a time: one statement with many rows of
// bound values (as many as the engine takes), so that a large database is
// written quickly. The statement of a full batch is always the same text, so
// the engine prepares it once. Rows still pending are written by flush(),
// which the owner calls before committing.
class BatchInsert {
public:
    BatchInsert(db::Database& db, const QString& table, const QStringList& columns);
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // One row, its values in the order of the columns.
    void add(std::initializer_list<db::Value> values);
    void flush();
    std::int64_t rowsWritten() const { return written_; }

private:
    QString statement(int rows) const;

    db::Database& db_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QString fullStatement_;
    db::Params pending_;
    int pendingRows_ = 0;
    std::int64_t written_ = 0;
};

} // namespace lumiro::bench
