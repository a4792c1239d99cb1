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

// A notice of a fraction's payer, issued 20-01-2025, due `due` (invalid:
// none), its value still owed.
inline RowBuilder noticeRow(const QString& fraction, std::int64_t payer, const QDate& due, Money debito)
{
    RowBuilder row(QStringLiteral("TAviso"));
    row.set(QStringLiteral("CodCondominio"), QStringLiteral("0007"))
        .set(QStringLiteral("CodFraccao"), fraction)
        .set(QStringLiteral("CodPagador"), payer)
        .set(QStringLiteral("DtEmissao"), QDate(2025, 1, 20))
        .set(QStringLiteral("DtVencimento"), due)
        .set(QStringLiteral("Valor"), debito)
        .set(QStringLiteral("Debito"), debito);
    return row;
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
    return payerRow(QString::fromUtf8(name))
        .set(QStringLiteral("Morada"), QString::fromUtf8(address))
        .insert(db, QStringLiteral("CodPagador"));
}

// A fraction of condominium 0007 named "Andar <code>", with its owner and
// tenant (0: none).
inline void addLetFraction(db::Database& db, const char* code, std::int64_t owner, std::int64_t tenant)
{
    fractionRow(QStringLiteral("0007"), QString::fromLatin1(code))
        .set(QStringLiteral("Nome"), QStringLiteral("Andar ") + QString::fromLatin1(code).trimmed())
        .set(QStringLiteral("CodProprietario"), owner)
        .set(QStringLiteral("CodInquilino"), tenant)
        .insert(db);
}

} // namespace lumiro::test
