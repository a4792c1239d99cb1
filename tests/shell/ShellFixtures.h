#pragma once

#include "core/Session.h"
#include "core/db/Database.h"
#include "shell/PasswordHash.h"
#include "support/Fixtures.h"

#include <QString>

namespace lumiro::test {

// A user row with a password, hashed with few rounds to keep tests quick
// (the rounds are stored with the hash).
inline void addUser(db::Database& db, const QString& code, const QString& name, int level, const QString& password,
                    const QString& language = QStringLiteral("PT"), bool active = true)
{
    addUser(db, code, name, level, password.isNull() ? db::Value() : db::Value(shell::password::hash(password, 1000)),
            language, active);
}

inline void setAdministratorPassword(db::Database& db, const QString& password)
{
    db.exec(QStringLiteral("UPDATE TUtilizador SET Senha = ? WHERE CodUtilizador = '1'"),
            {shell::password::hash(password, 1000)});
}

} // namespace lumiro::test
