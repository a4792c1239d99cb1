#pragma once

// The rows tests start from: users and their rights, the settings row's
// confirmations, and rows of any table built from the schema.
#include "core/Session.h"
#include "core/SetupRow.h"
#include "core/db/Database.h"
#include "core/db/RowWrite.h"

#include <QString>

#include <cstdint>

namespace lumiro::test {

// A row of a table: the columns a test gives, every other column with its
// default in the schema, or else with what the program's own writers store
// for "nothing": an empty text, 0, false; dates stay Null. The table's
// auto-numbered key is left to the engine.
class RowBuilder {
public:
    explicit RowBuilder(QString table) : table_(std::move(table)) {}
    RowBuilder& set(const QString& column, db::Value value);
    void insert(db::Database& db) const;
    // For a table with an auto-numbered key: the new key.
    std::int64_t insert(db::Database& db, const QString& keyColumn) const;

private:
    db::Columns columns() const;
    QString table_;
    db::Columns given_;
};

// A user row; `passwordHash` as stored (tests/shell/ShellFixtures.h gives a
// user a password).
void addUser(db::Database& db, const QString& code, const QString& name, int level,
             const db::Value& passwordHash = {}, const QString& language = QStringLiteral("PT"), bool active = true);
// Gives a user a rights row for a key (replacing any row it had).
void setRights(db::Database& db, const QString& code, const QString& key, int consultar, int alterar = 0,
               int inserir = 0, int eliminar = 0);
// Nobody logged in yet.
void logOut(Session& session);
// The settings row's confirmations of inserting, altering, deleting and
// cancelling, all on or all off.
void setConfirmations(db::Database& db, bool on);
inline void noConfirmations(db::Database& db)
{
    setConfirmations(db, false);
}

} // namespace lumiro::test
