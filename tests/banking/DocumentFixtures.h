/*
 * Helpers that insert payers, suppliers, receipts, credits and expenses or revenues for banking
 * tests, each returning the generated key of its new row. Most build a row through RowBuilder,
 * setting one column per call, then insert it and read back the named key column. addPayer starts
 * from payerRow, and addReceipt hands its positional arguments to the ReceiptSpec overload; both
 * of those come from the support fixtures. The keys these helpers return feed the others: a
 * payer's code goes into receipts and credits, a supplier's into expenses.
 */
#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QString>

#include <cstdint>

// Payers, third parties, fractions and the documents a bank movement
// settles (receipts, credits, expenses and revenues), written straight into
// their tables for tests.
namespace lumiro::test {

// A payer with its bank account number and reference.
inline std::int64_t addPayer(db::Database& db, const QString& nome, const QString& nib,
                             const QString& referencia = {})
{
    // NIB and Referencia are always set, the reference included when it is left at its default.
    return payerRow(nome)
        .set(QStringLiteral("NIB"), nib)
        .set(QStringLiteral("Referencia"), referencia)
        .insert(db, QStringLiteral("CodPagador"));
}

// A supplier row holding only its name; the returned CodFornecedor is what addExpense takes as
// `fornecedor`.
inline std::int64_t addSupplier(db::Database& db, const QString& nome)
{
    return RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), nome).insert(db, QStringLiteral("CodFornecedor"));
}

// A receipt; `tipoDoc` the payment-form code (a Null value for none).
inline std::int64_t addReceipt(db::Database& db, const QString& condominio, int numero, const QDate& data,
                               std::int64_t pagador, Money valor, const db::Value& tipoDoc = QStringLiteral("D"),
                               const QString& nDocumento = {})
{
    // Designated initialisers must follow ReceiptSpec's member order, so `data` comes before
    // `numero` here even though the parameters run the other way.
    return addReceipt(db, condominio,
                      ReceiptSpec{.data = data,
                                  .numero = numero,
                                  .pagador = pagador,
                                  .valor = valor,
                                  .tipoDoc = tipoDoc,
                                  .nDocumento = nDocumento});
}

inline std::int64_t addCredit(db::Database& db, const QString& condominio, int numero, const QDate& data,
                              std::int64_t pagador, Money valor, const db::Value& tipoDoc = QStringLiteral("D"))
{
    // Valor and Credito both get `valor`, so a new credit's two amount columns start equal.
    return RowBuilder(QStringLiteral("TCredito"))
        .set(QStringLiteral("CodCondominio"), condominio)
        .set(QStringLiteral("NCredito"), numero)
        .set(QStringLiteral("Data"), data)
        .set(QStringLiteral("CodPagador"), pagador)
        .set(QStringLiteral("Valor"), valor)
        .set(QStringLiteral("Credito"), valor)
        .set(QStringLiteral("TipoDoc"), tipoDoc)
        .insert(db, QStringLiteral("CodCredito"));
}

// An expense (or, with `receita`, an extraordinary revenue); `dtPag` an
// invalid date while unpaid.
inline std::int64_t addExpense(db::Database& db, const QString& condominio, int numero, const QDate& dtPag,
                               std::int64_t fornecedor, Money valor, const db::Value& formPagam = QStringLiteral("C"),
                               bool receita = false, const QString& nDocPagam = {})
{
    // For an expense NDespesa takes `numero` and NReceita 0; with `receita` set the two swap and E
    // holds true. DtDesp always gets a valid date: the payment date when there is one, otherwise a
    // fixed date. DtPag stores `dtPag` as given, invalid or not. For example, receita true with
    // numero 4 writes NDespesa 0 and NReceita 4.
    return RowBuilder(QStringLiteral("TDespesa"))
        .set(QStringLiteral("CodCondominio"), condominio)
        .set(QStringLiteral("E"), receita)
        .set(QStringLiteral("NDespesa"), receita ? 0 : numero)
        .set(QStringLiteral("NReceita"), receita ? numero : 0)
        .set(QStringLiteral("CodFornecedor"), fornecedor)
        .set(QStringLiteral("DtDesp"), dtPag.isValid() ? dtPag : QDate(2024, 1, 1))
        .set(QStringLiteral("DtPag"), dtPag)
        .set(QStringLiteral("Valor"), valor)
        .set(QStringLiteral("FormPagam"), formPagam)
        .set(QStringLiteral("NDocPagam"), nDocPagam)
        .insert(db, QStringLiteral("CodDespesa"));
}

} // namespace lumiro::test
