/*
 * Inserts the rows the expense tests stand on: a third party, a heading, the 2024 budget and a
 * stored document. Each helper goes through RowBuilder and returns the key column named in its
 * insert call. ExpenseRow writes one TDespesa row. It derives the exercise from the document date
 * and puts its number in NDespesa or NReceita according to the mode. Tests create third parties
 * and headings first and pass the returned keys into ExpenseRow.
 */
#pragma once

// Rows of the expense tests: third parties, headings and documents written
// as the expense window leaves them.
#include "support/Fixtures.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace lumiro::test {

inline std::int64_t addThirdParty(db::Database& db, const QString& name)
{
    // Two calls with one name insert two rows, and the returned key is all that tells them apart;
    // the list tests rely on this.
    return RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), name).insert(db, QStringLiteral("CodFornecedor"));
}

// The condominium's budget of 2024, over the whole year.
inline std::int64_t addBudget2024(db::Database& db, const QString& condominio)
{
    return addBudget(db, condominio,
                     {.periodo = QStringLiteral("2024"), .inicio = QDate(2024, 1, 1), .fim = QDate(2024, 12, 31)});
}

inline std::int64_t addHeading(db::Database& db, const QString& name)
{
    // DESPESA and RECEITA are both set, so one heading can carry the tests' expense rows and
    // revenue rows alike.
    return RowBuilder(QStringLiteral("TRubrica"))
        .set(QStringLiteral("Nome"), name)
        .set(QStringLiteral("DESPESA"), true)
        .set(QStringLiteral("RECEITA"), true)
        .insert(db, QStringLiteral("CodRubrica"));
}

// A stored document: an expense numbered `numero` (NReceita 0), or a
// revenue (NDespesa 0).
struct ExpenseRow {
    QString condominio;
    // Decides which number column receives numero in insert; the other one is written as 0, and
    // the flag itself goes to column E.
    bool receita = false;
    std::int64_t numero = 0;
    std::int64_t fornecedor = 0;
    std::int64_t rubrica = 0;
    QDate dtDesp;
    Money valor;
    // Tests fill ExpenseRow positionally, so this order matters: the eighth value is the payment
    // date and the ninth the due date. A null QDate stands for an unpaid document or one with no
    // due date.
    QDate dtPag{};
    QDate dtVenc{};
    QString documento{};
    bool irs = false;

    std::int64_t insert(db::Database& db) const
    {
        return RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), condominio)
            .set(QStringLiteral("E"), receita)
            .set(QStringLiteral("NDespesa"), receita ? 0 : numero)
            .set(QStringLiteral("NReceita"), receita ? numero : 0)
            .set(QStringLiteral("Exercicio"), QString::number(dtDesp.year()))
            .set(QStringLiteral("CodFornecedor"), fornecedor)
            .set(QStringLiteral("CodRubrica"), rubrica)
            .set(QStringLiteral("DtDesp"), dtDesp)
            .set(QStringLiteral("DtVenc"), dtVenc)
            .set(QStringLiteral("DtPag"), dtPag)
            .set(QStringLiteral("Valor"), valor)
            .set(QStringLiteral("NDocumento"), documento)
            .set(QStringLiteral("IRS"), irs)
            .insert(db, QStringLiteral("CodDespesa"));
    }
};

} // namespace lumiro::test
