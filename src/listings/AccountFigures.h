#pragma once

#include "listings/Period.h"
#include "listings/Sums.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// The figures of a condominium's notices and credits that the current-account
// listings print, each read for a whole set of fractions at once by grouped,
// bound queries (never one query per document).
namespace lumiro::listings {

// The documents of one condominium (none: of every condominium), limited to
// some fractions (their stored codes; none: every fraction), to one payer's
// (0: anybody's), to the notices of some processings (none: any notice) and
// to some condominiums (their codes; none: no such limit), so that the
// documents of many condominiums are read at once, and, for notices, to those
// still owing (their stored debit not 0) and due in a period (empty: any
// date): a listing that needs the paid part of those alone reads no more.
struct DocumentScope {
    QString condominio{};
    QStringList fraccoes{};
    std::int64_t pagador = 0;
    std::vector<std::int64_t> processamentos{};
    QStringList condominios{};
    bool owingOnly = false;
    Period due{};
};

// "<column> IN (?, ?, ...)" over `codes`, their values appended to `params`
// ("1 = 1" for no code). `column` is the program's own.
QString inCodes(const QString& column, const QStringList& codes, db::Params& params);
QString inCodes(const QString& column, const std::vector<std::int64_t>& codes, db::Params& params);

// The marked fractions (their stored codes; none: every fraction) as a
// filter of rows already read: a code matches as it does in "IN" on the
// stored columns, without regard to case. A server compares such texts
// slowly row by row; here each code met is compared once and then known.
class MarkedFractions {
public:
    explicit MarkedFractions(QStringList codes);
    bool contains(const QString& code);

private:
    QStringList codes_;
    QHash<QString, bool> known_;
};

// Visits the rows of `select` for each of `codes` (repeats read once), in
// chunks of bound values: `select` is the program's own and holds "%1" where
// the list of marks goes ("SELECT CodPagador, Nome FROM TPagador WHERE
// CodPagador IN (%1)"). Names, numbers and descriptions of a listing's rows
// are read this way, one query per table and never one per row.
void forCodes(db::Database& db, const QString& select, const std::vector<db::Value>& codes,
              const std::function<void(const db::Row&)>& visit);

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

// The scope's notices due before `dueBefore` that received payment lines on
// receipts dated in `receipts` (only those still owing with `owingOnly`),
// each visited once in code order, with its CodAviso, CodFraccao,
// CodCondominio, DtEmissao, DtVencimento, CodPagador, NAviso, Descricao and
// Valor.
void olderNoticesPaidIn(db::Database& db, const DocumentScope& scope, const QDate& dueBefore, const Period& receipts,
                        bool owingOnly, const std::function<void(const db::Row&)>& visit);

// A credit's value less its uses in a period.
inline Money creditLeftInPeriod(Money valor, Money usedInPeriod)
{
    return valor - usedInPeriod;
}

} // namespace lumiro::listings
