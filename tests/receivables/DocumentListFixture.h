/*
 * Seeds a test database with two condominiums, two payers and one processing row of condominium A,
 * then adds receipts, notices and credits through three local lambdas. Receipts and notices go
 * through the shared addReceipt and addNotice helpers, while credits are written straight into
 * TCredito. A's documents are inserted out of number and date order, and B holds one of each kind,
 * so a list can be checked for its sort and for staying within one condominium. Rui's payer row is
 * deleted last, and the returned keys let tests filter by payer.
 */
#pragma once

#include "ReceivablesFixtures.h"

#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QDate>

// The documents of condominium A that its list of documents shows: three
// receipts, three notices and two credits of 2024, with Rui's payer row
// deleted afterwards; and one of each in condominium B.
namespace lumiro::test::documentlist {

// Payer keys handed back to the tests; once seed returns, rui names a TPagador row that no longer
// exists.
struct Documents {
    std::int64_t ana = 0;
    std::int64_t rui = 0;
};

inline Documents seed(db::Database& db)
{
    addCondominium(db, QStringLiteral("A"), QStringLiteral("Jardins"));
    addCondominium(db, QStringLiteral("B"), QStringLiteral("Bela Vista"));
    Documents d;
    d.ana = receivingPayer(db, QStringLiteral("Ana Sousa"));
    d.rui = receivingPayer(db, QStringLiteral("Rui Lopes"));
    // Every notice below points at this processing row through codProc, so a notice without a
    // description of its own is listed with "Quotas 2024".
    const std::int64_t quotas = RowBuilder(QStringLiteral("TProcessamento"))
                                    .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                                    .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
                                    .insert(db, QStringLiteral("CodProcessamento"));
    const auto receipt = [&](const char* cond, int n, QDate data, std::int64_t payer, const char* valor) {
        test::addReceipt(db, QString::fromLatin1(cond), {.data = data,
                                                         .numero = n,
                                                         .pagador = payer,
                                                         .valor = eur(valor)});
    };
    // A null descricao builds an empty Given, so the notice carries no description and falls back
    // to the processing's one.
    const auto notice = [&](const char* cond, int n, QDate data, const char* fraccao, std::int64_t payer,
                            const char* descricao, const char* valor, const char* debito) {
        test::addNotice(db, QString::fromLatin1(cond),
                        {.dtEmissao = data,
                         .numero = n,
                         .fraccao = QString::fromLatin1(fraccao),
                         .pagador = payer,
                         .codProc = quotas,
                         .valor = eur(valor),
                         .debito = eur(debito),
                         .descricao = descricao ? Given(QString::fromUtf8(descricao)) : Given()});
    };
    // valor is the credit's amount and saldo goes to the Credito column; A's credit totals are
    // 5+10 = 15,00 and 0+10 = 10,00.
    const auto credit = [&](const char* cond, int n, QDate data, const char* fraccao, std::int64_t payer,
                            const char* valor, const char* saldo) {
        RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(cond))
            .set(QStringLiteral("NCredito"), n)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
            .set(QStringLiteral("CodPagador"), payer)
            .set(QStringLiteral("Valor"), eur(valor))
            .set(QStringLiteral("Credito"), eur(saldo))
            .insert(db, QStringLiteral("CodCredito"));
    };
    // Stored out of date order: each list goes by date.
    receipt("A", 3, QDate(2024, 6, 15), d.ana, "12");
    // A's receipts add up to 40 + 25,5 + 12 = 77,50; amounts are written with a decimal comma for
    // eur.
    receipt("A", 1, QDate(2024, 1, 10), d.ana, "40");
    receipt("A", 2, QDate(2024, 3, 1), d.rui, "25,5");
    receipt("B", 1, QDate(2024, 3, 1), d.ana, "99");
    // A's notice debits are 12 + 0 + 25,5 = 37,50; notice 1 owes nothing, so a debit-only list
    // drops it.
    notice("A", 3, QDate(2024, 6, 5), "   1", d.ana, nullptr, "12", "12");
    notice("A", 1, QDate(2024, 1, 5), "   1", d.ana, nullptr, "40", "0");
    // The only notice of fraction "  3B", the only one of Rui's, and the only one with a
    // description of its own.
    notice("A", 2, QDate(2024, 3, 1), "  3B", d.rui, "Obras do telhado", "25,5", "25,5");
    notice("B", 1, QDate(2024, 3, 1), "   1", d.ana, nullptr, "99", "99");
    // Dated July with nothing left, so a period ending before July or starting after February
    // keeps only one credit.
    credit("A", 2, QDate(2024, 7, 1), "  3B", d.rui, "5", "0");
    credit("A", 1, QDate(2024, 2, 1), "   1", d.ana, "10", "10");
    credit("B", 1, QDate(2024, 2, 1), "   1", d.ana, "99", "99");
    // Rui's row is gone: his documents are listed all the same.
    db.exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {d.rui});
    return d;
}

} // namespace lumiro::test::documentlist
