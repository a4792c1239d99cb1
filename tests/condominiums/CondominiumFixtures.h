#pragma once

#include "condominiums/CondominiumForm.h"
#include "core/SetupRow.h"
#include "core/db/Database.h"

#include <QString>

namespace lumiro::test {

// A form that passes every check: budget year 2024, monthly quotas, 10 %
// reserve fund, notices on day 5 due in 8 days.
inline condominiums::CondominiumForm validForm(const QString& code, const QString& name)
{
    condominiums::CondominiumForm f;
    f.codigo = code;
    f.nome = name;
    f.exercicio = QStringLiteral("2024");
    f.pagOrcamento = 0;
    f.pagFR = 1;
    f.fr = 0;
    f.frPerc = QStringLiteral("10,00");
    f.emisAviso = QStringLiteral("5_");
    f.diaVenc = QStringLiteral("8__");
    return f;
}

inline void addUser(db::Database& db, const QString& code, const QString& name, int level)
{
    db.exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome, NivelUtilizador, Ativo) VALUES (?, ?, ?, 1)"),
            {code, name, level});
}

inline void setRights(db::Database& db, const QString& code, const QString& key, int consultar, int alterar,
                      int inserir, int eliminar)
{
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"), {code, key});
    db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {code, key, consultar, alterar, inserir, eliminar});
}

inline void addCondominium(db::Database& db, const QString& code, const QString& name, const QString& estado = QStringLiteral("2"))
{
    db.exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado, Exercicio) VALUES (?, ?, ?, 2024)"),
            {code, name, estado});
    db.exec(QStringLiteral("INSERT INTO TContador (CodCondominio) VALUES (?)"), {code});
}

inline std::int64_t addZone(db::Database& db, const QString& code, const QString& name)
{
    return db.insert(QStringLiteral("INSERT INTO TZona (CodCondominio, Nome) VALUES (?, ?)"), {code, name},
                     QStringLiteral("CodZona"));
}

inline void addFraction(db::Database& db, const QString& code, const QString& fraction, std::int64_t zone,
                        Money permilagem, std::int64_t companhia = 0)
{
    db.exec(QStringLiteral("INSERT INTO TFraccao (CodFraccao, CodCondominio, CodZona, Permilagem, CodCompanhia) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {fraction, code, zone, permilagem, companhia});
}

// No confirmation questions on insert, alter, delete and cancel.
inline void noConfirmations(db::Database& db)
{
    SetupRow::write(db, {{QStringLiteral("ConfIns"), false}, {QStringLiteral("ConfAlt"), false},
                         {QStringLiteral("ConfElim"), false}, {QStringLiteral("ConfCanc"), false}});
}

} // namespace lumiro::test
