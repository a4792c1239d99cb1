/*
 * Reads the notice and credit figures behind the current-account listings using bound SQL built
 * from a DocumentScope. inCodes writes the "IN (?, ...)" conditions and pushes their values onto
 * the same params list, so the condition text and the params must be appended in the same order.
 * forCodes splits look-ups by code into chunks, and MarkedFractions filters rows already read,
 * keeping each code's answer. noticePayments and creditUses share one grouped query and differ
 * only in document type, table and key.
 */
#include "AccountFigures.h"

#include "core/TextCompare.h"

#include <algorithm>
#include <set>

namespace lumiro::listings {

QString inCodes(const QString& column, const QStringList& codes, db::Params& params)
{
    // With no codes the condition still has to be valid SQL after " AND ", so a condition that is
    // always true takes its place and no params are added.
    if (codes.isEmpty())
        return QStringLiteral("1 = 1");
    QStringList marks;
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params.emplace_back(c);
    }
    return column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString inCodes(const QString& column, const std::vector<std::int64_t>& codes, db::Params& params)
{
    if (codes.empty())
        return QStringLiteral("1 = 1");
    QStringList marks;
    for (const std::int64_t c : codes) {
        marks << QStringLiteral("?");
        params.emplace_back(c);
    }
    return column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

MarkedFractions::MarkedFractions(QStringList codes) : codes_(std::move(codes)) {}

bool MarkedFractions::contains(const QString& code)
{
    // No marked fractions means every fraction counts.
    if (codes_.isEmpty())
        return true;
    // Answers are stored under the exact code met, so "a1" and "A1" are each compared only once.
    const auto known = known_.constFind(code);
    if (known != known_.constEnd())
        return *known;
    bool found = false;
    for (const QString& c : codes_)
        if (c == code || text::equals(c, code)) {
            found = true;
            break;
        }
    known_.insert(code, found);
    return found;
}

void forCodes(db::Database& db, const QString& select, const std::vector<db::Value>& codes,
              const std::function<void(const db::Row&)>& visit)
{
    std::set<QString> seen;
    std::vector<db::Value> unique;
    // Null codes are dropped, and repeats are recognised by their text form, so each code is bound
    // at most once.
    for (const db::Value& c : codes)
        if (!c.isNull() && seen.insert(c.toText()).second)
            unique.push_back(c);
    constexpr std::size_t kChunk = 500;
    // Chunks of 500: 1,203 distinct codes run as three queries of 500, 500 and 203 marks, each
    // filling "%1" in `select`.
    for (std::size_t first = 0; first < unique.size(); first += kChunk) {
        const std::size_t last = std::min(unique.size(), first + kChunk);
        db::Params params(unique.begin() + std::ptrdiff_t(first), unique.begin() + std::ptrdiff_t(last));
        QStringList marks;
        for (std::size_t i = first; i < last; ++i)
            marks << QStringLiteral("?");
        // The callback always returns true, so every row of every chunk is visited.
        db.forEach(select.arg(marks.join(u',')), params, [&visit](const db::Row& r) {
            visit(r);
            return true;
        });
    }
}

// With valor 100: debito 0 gives 100, debito 100 gives 0, and debito 40 gives linesPaid.
Money paidPart(Money valor, Money debito, Money linesPaid)
{
    if (debito == Money())
        return valor;
    if (debito == valor)
        return Money();
    return linesPaid;
}

namespace {
namespace FILE_LOCAL {
// The lines of kind `tipo` of the scope's documents of `table` (its key and
// fraction columns), per document, on receipts dated in the period.
Sums lines(db::Database& db, const DocumentScope& scope, const QString& tipo, const QString& table,
           const QString& key, const Period& receipts, const QDate& missingEnd)
{
    // The params start with `tipo` because the first "?" in the WHERE is TipoDoc; each later
    // condition pushes its values right as its text is added.
    db::Params params{tipo};
    QString where = QStringLiteral("TLinhasRecibo.TipoDoc = ?");
    if (!scope.condominio.isEmpty()) {
        where += QStringLiteral(" AND %1.CodCondominio = ?").arg(table);
        params.emplace_back(scope.condominio);
    }
    if (scope.pagador != 0) {
        where += QStringLiteral(" AND %1.CodPagador = ?").arg(table);
        params.emplace_back(scope.pagador);
    }
    where += QStringLiteral(" AND ") + inCodes(table + QStringLiteral(".CodFraccao"), scope.fraccoes, params);
    if (!scope.condominios.isEmpty())
        where += QStringLiteral(" AND ") + inCodes(table + QStringLiteral(".CodCondominio"), scope.condominios, params);
    if (!scope.processamentos.empty())
        where += QStringLiteral(" AND ") + inCodes(table + QStringLiteral(".CodProc"), scope.processamentos, params);
    // Only notices have a debit and a due date, so the owing and due conditions apply only when
    // `table` is TAviso.
    if (table == QLatin1String("TAviso")) {
        if (scope.owingOnly)
            where += QStringLiteral(" AND TAviso.Debito <> 0");
        scope.due.addConditions(where, params, QStringLiteral("TAviso.DtVencimento"));
    }
    receipts.addConditions(where, params, QStringLiteral("TRecibo.Data"), missingEnd);
    // The key that `table` is joined on is the join target of the receipt line's CodDoc, and the
    // sums are grouped by that CodDoc, one total per document.
    return sumsBy(db,
                  {.from = QStringLiteral("TLinhasRecibo INNER JOIN TRecibo ON TLinhasRecibo.CodRecibo = TRecibo.CodRecibo "
                                          "INNER JOIN %1 ON TLinhasRecibo.CodDoc = %2")
                               .arg(table, key),
                   .column = QStringLiteral("TLinhasRecibo.Valor"),
                   .where = where,
                   .params = params},
                  QStringLiteral("TLinhasRecibo.CodDoc"));
}
} // namespace FILE_LOCAL
} // namespace

Sums noticePayments(db::Database& db, const DocumentScope& scope, const Period& receipts, const QDate& missingEnd)
{
    return FILE_LOCAL::lines(db, scope, QStringLiteral("A"), QStringLiteral("TAviso"), QStringLiteral("TAviso.CodAviso"),
                             receipts, missingEnd);
}

Sums creditUses(db::Database& db, const DocumentScope& scope, const Period& receipts, const QDate& missingEnd)
{
    return FILE_LOCAL::lines(db, scope, QStringLiteral("C"), QStringLiteral("TCredito"),
                             QStringLiteral("TCredito.CodCredito"), receipts, missingEnd);
}

void olderNoticesPaidIn(db::Database& db, const DocumentScope& scope, const QDate& dueBefore, const Period& receipts,
                        bool owingOnly, const std::function<void(const db::Row&)>& visit)
{
    db::Params params;
    // Here the type is written into the SQL, so params start empty and the first bound value is
    // the condominium's.
    QString where = QStringLiteral("TLinhasRecibo.TipoDoc = 'A'");
    if (!scope.condominio.isEmpty()) {
        where += QStringLiteral(" AND TAviso.CodCondominio = ?");
        params.emplace_back(scope.condominio);
    }
    if (!scope.condominios.isEmpty())
        where += QStringLiteral(" AND ") + inCodes(QStringLiteral("TAviso.CodCondominio"), scope.condominios, params);
    if (owingOnly)
        where += QStringLiteral(" AND TAviso.Debito <> 0");
    where += QStringLiteral(" AND ") + inCodes(QStringLiteral("TAviso.CodFraccao"), scope.fraccoes, params)
        + QStringLiteral(" AND TAviso.DtVencimento < ?");
    // Pushed after the fraction codes because "DtVencimento < ?" comes after their marks in the
    // text.
    params.emplace_back(dueBefore);
    receipts.addConditions(where, params, QStringLiteral("TRecibo.Data"));
    // DISTINCT stops a notice with several payment lines in the period from being visited more
    // than once.
    db.forEach(QStringLiteral("SELECT DISTINCT TAviso.CodAviso, TAviso.CodFraccao, TAviso.CodCondominio, TAviso.DtEmissao, "
                              "TAviso.DtVencimento, TAviso.CodPagador, TAviso.NAviso, TAviso.Descricao, TAviso.Valor "
                              "FROM TLinhasRecibo INNER JOIN TRecibo ON TLinhasRecibo.CodRecibo = TRecibo.CodRecibo "
                              "INNER JOIN TAviso ON TLinhasRecibo.CodDoc = TAviso.CodAviso WHERE ")
                   + where + QStringLiteral(" ORDER BY TAviso.CodAviso"),
               params, [&visit](const db::Row& r) {
                   visit(r);
                   return true;
               });
}

} // namespace lumiro::listings
