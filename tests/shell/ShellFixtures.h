#pragma once

#include "core/Session.h"
#include "core/db/Database.h"
#include "shell/PasswordHash.h"

#include <QString>

namespace lumiro::test {

// A user row; the password is hashed with few rounds to keep tests quick
// (the rounds are stored with the hash).
inline void addUser(db::Database& db, const QString& code, const QString& name, int level, const QString& password,
                    const QString& language = QStringLiteral("PT"), bool active = true)
{
    db.exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome, Senha, NivelUtilizador, Lingua, Ativo) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, name, password.isNull() ? db::Value() : db::Value(shell::password::hash(password, 1000)), level,
             language, active});
}

// Gives a user a rights row for a key (replacing any row it had).
inline void setRights(db::Database& db, const QString& code, const QString& key, int consultar, int alterar = 0,
                      int inserir = 0, int eliminar = 0)
{
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"), {code, key});
    db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, key, consultar, alterar, inserir, eliminar});
}

// Nobody logged in yet.
inline void logOut(Session& session)
{
    session.userCode.clear();
    session.userName.clear();
    session.userLevel = 0;
}

inline void setAdministratorPassword(db::Database& db, const QString& password)
{
    db.exec(QStringLiteral("UPDATE TUtilizador SET Senha = ? WHERE CodUtilizador = '1'"),
            {shell::password::hash(password, 1000)});
}

} // namespace lumiro::test
