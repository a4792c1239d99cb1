/*
 * Test helpers that write bank ledger rows straight into the tables through SQL inserts, without
 * going through the banking code under test. A test can use them to set up accounts, links between
 * condominiums and accounts, and movements in a known state. Each insert helper returns the key of
 * the new row, read from the column named in its last argument. euros turns an amount literal into
 * Money.
 */
#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QString>

#include <cstdint>

// Rows of the bank ledger written straight into the tables, for tests.
namespace lumiro::test {

// The parse result is dereferenced with no check, so only literals the parser accepts belong here,
// such as "20" or "-19,5".
inline Money euros(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

inline std::int64_t addAccount(db::Database& db, const QString& banco, const QString& conta,
                               std::int64_t tipo = 1)
{
    return db.insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, ?)"),
                     {banco, conta, tipo}, QStringLiteral("CodConta"));
}

inline std::int64_t linkAccount(db::Database& db, const QString& condominio, std::int64_t conta,
                                bool principal = false)
{
    return db.insert(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) "
                                    "VALUES (?, ?, ?)"),
                     {condominio, conta, principal}, QStringLiteral("CodContaCondom"));
}

// origem is written to the Aplicacao column. An unset dataValor and the default heading 0 are
// stored as given. A heading of 0 is the value the orphan check in the races test treats as naming
// no heading.
inline std::int64_t addMovement(db::Database& db, std::int64_t conta, const QDate& data, Money valor,
                                const QString& origem = QStringLiteral("MR"), const QDate& dataValor = {},
                                const QString& descricao = QStringLiteral("Movimento"), std::int64_t rubrica = 0)
{
    return db.insert(QStringLiteral("INSERT INTO contas.TMovimentos "
                                    "(nidConta, DataMov, DataValor, Valor, Descricao, nidRubrica, Aplicacao) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {conta, data, dataValor, valor, descricao, rubrica, origem}, QStringLiteral("nid"));
}

} // namespace lumiro::test
