#include "RowWrite.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace lumiro::db {

void insertRow(Database& db, const QString& table, const Columns& columns)
{
    QStringList names;
    QStringList marks;
    Params values;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

void updateRow(Database& db, const QString& table, const Columns& columns, const Columns& keys)
{
    if (keys.empty())
        throw std::invalid_argument("a row update names the row's key");
    if (columns.empty())
        return;
    QStringList sets;
    QStringList where;
    Params values;
    for (const auto& [name, value] : columns) {
        sets << name + QStringLiteral(" = ?");
        values.push_back(value);
    }
    for (const auto& [name, value] : keys) {
        where << name + QStringLiteral(" = ?");
        values.push_back(value);
    }
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
            values);
}

namespace {

// Bound values one statement may carry: the embedded engine of this
// platform takes at most 999; the server takes 65535, and longer statements
// gain nothing once the round trips are few.
std::size_t maxValuesPerStatement(Backend backend)
{
    return backend == Backend::Sqlite ? 999 : 16000;
}

} // namespace

void insertRows(Database& db, const QString& table, const QStringList& columns, const std::vector<Params>& rows)
{
    const std::size_t width = std::size_t(columns.size());
    if (width == 0)
        throw std::invalid_argument("a row insert names its columns");
    for (const Params& row : rows)
        if (row.size() != width)
            throw std::invalid_argument("a row of " + table.toStdString() + " has the wrong number of values");
    const std::size_t perStatement = std::max<std::size_t>(1, maxValuesPerStatement(db.backend()) / width);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    const QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(qsizetype(width) - 1) + QStringLiteral("?)");
    Params values;
    for (std::size_t start = 0; start < rows.size(); start += perStatement) {
        const std::size_t count = std::min(perStatement, rows.size() - start);
        QString sql = head;
        sql.reserve(head.size() + qsizetype(count) * (one.size() + 2));
        values.clear();
        values.reserve(count * width);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += one;
            const Params& row = rows[start + i];
            values.insert(values.end(), row.begin(), row.end());
        }
        db.exec(sql, values);
    }
}

} // namespace lumiro::db
