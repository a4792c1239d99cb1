#pragma once

// The notices and credits the letter tests start from, in condominium 0007
// unless told: rows as the program's writers leave them, open for their
// whole value; the payers and fractions of the circulars and forms.
#include "core/Money.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace lumiro::test {

// A notice of a fraction's payer of the letters' condominium ("0007"),
// issued 20-01-2025, due `due` (invalid: none), its value still owed.
inline NoticeSpec owedNotice(const QString& fraction, std::int64_t payer, const QDate& due, Money debito)
{
    return {.dtEmissao = QDate(2025, 1, 20),
            .fraccao = fraction,
            .pagador = payer,
            .dtVencimento = due,
            .valor = debito,
            .debito = debito};
}

inline std::int64_t addOwedNotice(db::Database& db, const QString& fraction, std::int64_t payer, const QDate& due,
                                  Money debito)
{
    return addNotice(db, QStringLiteral("0007"), owedNotice(fraction, payer, due, debito));
}

// A credit of a fraction's payer dated 01-03-2025, wholly available.
inline RowBuilder creditRow(const QString& fraction, std::int64_t payer, Money amount)
{
    RowBuilder row(QStringLiteral("TCredito"));
    row.set(QStringLiteral("CodCondominio"), QStringLiteral("0007"))
        .set(QStringLiteral("CodFraccao"), fraction)
        .set(QStringLiteral("CodPagador"), payer)
        .set(QStringLiteral("Data"), QDate(2025, 3, 1))
        .set(QStringLiteral("Valor"), amount)
        .set(QStringLiteral("Credito"), amount);
    return row;
}

// A payer of the name living at the address.
inline std::int64_t addPayerAt(db::Database& db, const char* name, const char* address)
{
    return test::addPayer(db, {.nome = QString::fromUtf8(name), .morada = QString::fromUtf8(address)});
}

// A fraction of condominium 0007 named "Andar <code>", with its owner and
// tenant (0: none).
inline void addLetFraction(db::Database& db, const char* code, std::int64_t owner, std::int64_t tenant)
{
    test::addFraction(db, QStringLiteral("0007"),
                      {.codigo = QString::fromLatin1(code),
                       .nome = QStringLiteral("Andar ") + QString::fromLatin1(code).trimmed(),
                       .proprietario = owner,
                       .inquilino = tenant});
}

} // namespace lumiro::test
