/*
 * Writes many rows of one table with one INSERT per batch of bound values. The constructor sizes a
 * batch from the engine's limit on bound values, quotes the column names and builds the full
 * batch's text once. add() collects a row's values and writes a batch as soon as it is full.
 * flush() writes what is left with a statement sized to the rows still pending.
 */
#include "BatchInsert.h"

#include "core/db/Schema.h"

#include <stdexcept>

namespace lumiro::bench {

namespace {
// The embedded engine of this platform takes at most 999 bound values in one
// statement; the server takes far more, but very long statements gain nothing.
int maxValues(db::Backend b)
{
    return b == db::Backend::Sqlite ? 999 : 20000;
}
} // namespace

BatchInsert::BatchInsert(db::Database& db, const QString& table, const QStringList& columns)
    : db_(db)
    , table_(table)
    , columns_(columns)
    , rowsPerStatement_(std::max(1, maxValues(db.backend()) / int(columns.size())))
{
    for (QString& c : columns_)
        c = db::schema::sqlName(c);
    fullStatement_ = statement(rowsPerStatement_);
    pending_.reserve(std::size_t(rowsPerStatement_) * std::size_t(columns_.size()));
}

QString BatchInsert::statement(int rows) const
{
    // One row's placeholders, e.g. "(?, ?, ?)" for three columns, repeated once for each row of
    // the batch.
    QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns_.size() - 1) + QStringLiteral("?)");
    QStringList all;
    for (int i = 0; i < rows; ++i)
        all << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table_, columns_.join(QStringLiteral(", ")),
                                                               all.join(QStringLiteral(", ")));
}

void BatchInsert::add(std::initializer_list<db::Value> values)
{
    if (values.size() != std::size_t(columns_.size()))
        throw std::logic_error("wrong number of values for " + table_.toStdString());
    pending_.insert(pending_.end(), values.begin(), values.end());
    if (++pendingRows_ == rowsPerStatement_)
        flush();
}

void BatchInsert::flush()
{
    if (pendingRows_ == 0)
        return;
    // A full batch reuses the text built in the constructor; a shorter tail builds a statement for
    // its own row count.
    db_.exec(pendingRows_ == rowsPerStatement_ ? fullStatement_ : statement(pendingRows_), pending_);
    written_ += pendingRows_;
    pending_.clear();
    pendingRows_ = 0;
}

} // namespace lumiro::bench
