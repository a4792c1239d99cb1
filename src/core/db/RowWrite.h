#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace lumiro::db {

// The columns of one row with their values. Table and column names are the
// program's own, never typed by a user, and must be in the schema
// (core/db/Schema.h): a name it lacks is refused with std::invalid_argument
// naming the table and the column, before anything is sent. Every value is
// bound. An accounts table may be named with or without "contas.".
using Columns = std::vector<std::pair<QString, Value>>;

// INSERT INTO table (c1, c2, ...) VALUES (?, ?, ...).
void insertRow(Database& db, const QString& table, const Columns& columns);
// The same for a table with an auto-numbered key: returns the new key.
std::int64_t insertRow(Database& db, const QString& table, const Columns& columns, const QString& keyColumn);
// UPDATE table SET c1 = ?, ... WHERE k1 = ? AND ...: the rows whose key
// columns hold the given values (at least one key; std::invalid_argument
// otherwise). Nothing when `columns` is empty.
void updateRow(Database& db, const QString& table, const Columns& columns, const Columns& keys);

// Many rows of one table, written with as few statements as the engine
// takes: INSERT INTO table (c1, ...) VALUES (?, ...), (?, ...), ... with
// every value bound. Each row holds one value per column, in their order
// (std::invalid_argument otherwise); the names are checked as above. On the
// server one statement is one round trip instead of one per row. Keys of
// auto-numbered columns are not returned.
void insertRows(Database& db, const QString& table, const QStringList& columns, const std::vector<Params>& rows);
// The same for a table outside the schema (the work tables), whose table
// and column names the caller has checked against its own definition.
void insertChecked(Database& db, const QString& table, const QStringList& columns, const std::vector<Params>& rows);

} // namespace lumiro::db
