#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QString>

namespace lumiro::test {

// An amount as a user types it: "12,50", "-8".
inline Money eur(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// A payer with its usual payment form (TPagador.Referencia), bank and
// account.
inline std::int64_t receivingPayer(db::Database& db, const QString& nome, const QString& referencia = QString(),
                                   const QString& banco = QString(), const QString& conta = QString())
{
    return test::addPayer(db, {.nome = nome, .referencia = referencia, .banco = banco, .nConta = conta});
}

inline void receivingFraction(db::Database& db, const QString& cond, const QString& code, const QString& nome,
                              std::int64_t owner, std::int64_t tenant = 0)
{
    test::addFraction(db, cond, {.codigo = code, .nome = nome, .proprietario = owner, .inquilino = tenant});
}

// A bank account, and its link to a condominium.
inline std::int64_t bankAccount(db::Database& db, const QString& banco, const QString& conta, std::int64_t tipo = 1)
{
    return db.insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, ?)"),
                     {banco, conta, tipo}, QStringLiteral("CodConta"));
}

inline void linkAccount(db::Database& db, const QString& cond, std::int64_t conta, bool principal = false)
{
    db.exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES (?, ?, ?)"),
            {cond, conta, principal});
}

// The condominium's budget of 2024, its current exercise.
inline void budget2024(db::Database& db, const QString& cond)
{
    test::addBudget(db, cond, {.periodo = QStringLiteral("2024"),
                               .inicio = QDate(2024, 1, 1),
                               .fim = QDate(2024, 12, 31)});
}

} // namespace lumiro::test
