/*
 * Turns lists of column–value pairs into parameterised INSERT and UPDATE statements for the tables
 * the schema defines, and runs them through Database. tableOf and columnOf resolve every table and
 * column name against the schema and throw std::invalid_argument for unknown names, before any SQL
 * is built. insertRows checks its names and then hands them to insertChecked. insertChecked splits
 * the rows into multi-row INSERTs sized to the engine's limit on bound values. Every value travels
 * as a bound parameter, never inside the SQL text.
 */
#include "RowWrite.h"

#include "core/db/Schema.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace lumiro::db {

namespace {

const schema::Table& tableOf(const QString& name)
{
    // The prefix test ignores case. "contas.TConta" and "CONTAS.TConta" both give "TConta", which
    // is looked up among the accounts tables.
    const QString prefix = schema::accountsSchema + QLatin1Char('.');
    const bool qualified = name.startsWith(prefix, Qt::CaseInsensitive);
    const QString bare = qualified ? name.mid(prefix.size()) : name;
    // A name both stores hold (TInstituicoesCredito) is the main table's
    // unless qualified.
    const schema::Table* t = schema::table(bare, qualified ? schema::Store::Accounts : schema::Store::Main);
    // An unqualified name that no main table has is looked up across both stores. "TConta" alone
    // therefore still resolves to the accounts table.
    if (!t && !qualified)
        t = schema::table(bare);
    if (!t)
        throw std::invalid_argument(QStringLiteral("the schema has no table %1").arg(name).toStdString());
    return *t;
}

// The column as SQL names it; refused when the table lacks it.
QString columnOf(const schema::Table& t, const QString& name)
{
    const schema::Column* c = t.column(name);
    if (!c)
        throw std::invalid_argument(
            QStringLiteral("the table %1 has no column %2").arg(t.name, name).toStdString());
    return schema::sqlName(c->name);
}

struct Insert {
    QString sql;
    Params values;
};

Insert insertOf(const QString& table, const Columns& columns)
{
    const schema::Table& t = tableOf(table);
    QStringList names;
    QStringList marks;
    Insert out;
    // Names and marks are built in the pair order of columns, so each "?" matches its value in
    // out.values.
    for (const auto& [name, value] : columns) {
        names << columnOf(t, name);
        marks << QStringLiteral("?");
        out.values.push_back(value);
    }
    out.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(t.qualifiedName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return out;
}

} // namespace

void insertRow(Database& db, const QString& table, const Columns& columns)
{
    const Insert i = insertOf(table, columns);
    db.exec(i.sql, i.values);
}

std::int64_t insertRow(Database& db, const QString& table, const Columns& columns, const QString& keyColumn)
{
    const Insert i = insertOf(table, columns);
    // The key column is checked against the same table before the insert runs.
    return db.insert(i.sql, i.values, columnOf(tableOf(table), keyColumn));
}

void updateRow(Database& db, const QString& table, const Columns& columns, const Columns& keys)
{
    if (keys.empty())
        throw std::invalid_argument("a row update names the row's key");
    const schema::Table& t = tableOf(table);
    QStringList sets;
    QStringList where;
    Params values;
    for (const auto& [name, value] : columns) {
        sets << columnOf(t, name) + QStringLiteral(" = ?");
        values.push_back(value);
    }
    // The key names are checked even when columns is empty. An unknown key name therefore throws
    // although nothing would be written.
    for (const auto& [name, value] : keys) {
        where << columnOf(t, name) + QStringLiteral(" = ?");
        values.push_back(value);
    }
    if (columns.empty())
        return;
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(t.qualifiedName(), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
            values);
}

namespace {

// Bound values one statement may carry: the embedded engine of this
// platform takes at most 999; the server takes 65535, and longer statements
// gain nothing once the round trips are few.
std::size_t maxValuesPerStatement(Backend backend)
{
    // 16000 stays below the server's limit of 65535 bound values.
    return backend == Backend::Sqlite ? 999 : 16000;
}

} // namespace

void insertRows(Database& db, const QString& table, const QStringList& columns, const std::vector<Params>& rows)
{
    if (columns.isEmpty())
        throw std::invalid_argument("a row insert names its columns");
    const schema::Table& t = tableOf(table);
    QStringList names;
    for (const QString& c : columns)
        names << columnOf(t, c);
    // The names are already checked and quoted where needed, so the qualified table name and these
    // names go to insertChecked unchanged.
    insertChecked(db, t.qualifiedName(), names, rows);
}

void insertChecked(Database& db, const QString& table, const QStringList& columns, const std::vector<Params>& rows)
{
    const std::size_t width = std::size_t(columns.size());
    if (width == 0)
        throw std::invalid_argument("a row insert names its columns");
    // All rows are checked before the first statement is sent, so a wrong-width row anywhere stops
    // every batch.
    for (const Params& row : rows)
        if (row.size() != width)
            throw std::invalid_argument("a row of " + table.toStdString() + " has the wrong number of values");
    // On SQLite with 7 columns, 999 / 7 gives 142 rows per statement, so 300 rows go out as 142,
    // 142 and 16. With more than 999 columns the division gives 0, and the max keeps one row per
    // statement.
    const std::size_t perStatement = std::max<std::size_t>(1, maxValuesPerStatement(db.backend()) / width);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    // width is at least 1 here, so the count passed to repeated is never negative. Width 3 gives
    // "(?, ?, ?)".
    const QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(qsizetype(width) - 1) + QStringLiteral("?)");
    Params values;
    for (std::size_t start = 0; start < rows.size(); start += perStatement) {
        const std::size_t count = std::min(perStatement, rows.size() - start);
        QString sql = head;
        // The extra 2 per row covers the ", " written between row groups.
        sql.reserve(head.size() + qsizetype(count) * (one.size() + 2));
        // values is reused across batches and must be emptied so that each statement binds only
        // its own rows.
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
