#pragma once

#include "listings/Period.h"
#include "listings/Sums.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

// The figures of a condominium's notices and credits that the current-account
// listings print, each read for a whole set of fractions at once by grouped,
// bound queries (never one query per document).
namespace lumiro::listings {

// The documents of one condominium, limited to some fractions (their stored
// codes; none: every fraction).
struct DocumentScope {
    QString condominio;
    QStringList fraccoes;
};

// "<column> IN (?, ?, ...)" over `codes`, their values appended to `params`
// ("1 = 1" for no code). `column` is the program's own.
QString inCodes(const QString& column, const QStringList& codes, db::Params& params);

// The part of a notice already paid: its whole value when nothing is owed,
// nothing when all of it is owed, else the total of its payment lines.
Money paidPart(Money valor, Money debito, Money linesPaid);

// The payment lines ("A") of the scope's notices, per notice (TAviso.CodAviso),
// on receipts dated in `receipts` (a missing end bounded by `missingEnd` when
// valid; an empty period: any date).
Sums noticePayments(db::Database& db, const DocumentScope& scope, const Period& receipts = {},
                    const QDate& missingEnd = QDate());

// The uses ("C" lines) of the scope's credits, per credit (TCredito.CodCredito),
// on receipts dated in `receipts` (as above).
Sums creditUses(db::Database& db, const DocumentScope& scope, const Period& receipts = {},
                const QDate& missingEnd = QDate());

// A credit's value less its uses in a period.
inline Money creditLeftInPeriod(Money valor, Money usedInPeriod)
{
    return valor - usedInPeriod;
}

} // namespace lumiro::listings
