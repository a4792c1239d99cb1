#pragma once

// The notices and credits the letter tests start from, in condominium 0007
// unless told: rows as the program's writers leave them, open for their
// whole value.
#include "core/Money.h"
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

} // namespace lumiro::test
