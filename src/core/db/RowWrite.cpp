#include "RowWrite.h"

#include <QStringList>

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

} // namespace lumiro::db
