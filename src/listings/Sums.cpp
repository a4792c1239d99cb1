/*
 * Builds and runs the SQL for sums of stored amounts in which each value is rounded to cents
 * before adding. roundedValueSql writes a CASE expression over a placeholder v, and roundedSumSql
 * wraps it in SUM with a BIGINT cast. sumOf and sumsBy put that expression into one SELECT over
 * the caller's from, where and bound params. Column names must match a plain-name pattern before
 * they enter the text.
 */
#include "Sums.h"

#include <QRegularExpression>

#include <stdexcept>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {
// Allows one optional qualifier such as "t.c"; text like "SUM(x)" or "a b" throws before it can
// reach the SQL.
const QString& plainColumn(const QString& column)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!plain.match(column).hasMatch())
        throw std::invalid_argument(("not a plain column: " + column).toStdString());
    return column;
}

QString where(const Sum& sum)
{
    // A blank or whitespace-only condition adds nothing, so the query reads every row of from.
    return sum.where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + sum.where;
}
} // namespace FILE_LOCAL
} // namespace

// Worked example for HalfEven: 12350 gives v / 100 = 123, which is odd, so the result is 12400,
// while 12250 stays 12200; HalfAway turns 12250 into 12300.
QString roundedValueSql(const QString& column, Rounding rounding)
{
    // Stored amounts are whole ten-thousandths: v / 100 keeps the cents
    // (towards zero on both engines), v % 100 the rest, with v's sign. Most
    // amounts are whole cents and are taken as they are, tested first: the
    // expression runs for every row of large sums.
    QString sql = rounding == Rounding::HalfEven
        ? QStringLiteral("(CASE WHEN v % 100 = 0 THEN v ELSE (v / 100 + CASE WHEN v % 100 > 50 OR (v % 100 = 50 AND "
                         "(v / 100) % 2 <> 0) THEN 1 WHEN v % 100 < -50 OR (v % 100 = -50 AND (v / 100) % 2 <> 0) THEN -1 "
                         "ELSE 0 END) * 100 END)")
        : QStringLiteral("(CASE WHEN v % 100 = 0 THEN v ELSE (v / 100 + CASE WHEN v % 100 >= 50 THEN 1 WHEN v % 100 <= -50 "
                         "THEN -1 ELSE 0 END) * 100 END)");
    // The word boundaries keep v from matching inside other words, so only the placeholder is
    // replaced by the checked column.
    static const QRegularExpression placeholder(QStringLiteral("\\bv\\b"));
    return sql.replace(placeholder, FILE_LOCAL::plainColumn(column));
}

QString roundedSumSql(const QString& column, Rounding rounding)
{
    return QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(roundedValueSql(column, rounding));
}

Money sumOf(db::Database& db, const Sum& sum)
{
    const db::Value v = db.scalar(QStringLiteral("SELECT %1 FROM %2%3")
                                      .arg(roundedSumSql(sum.column, sum.rounding), sum.from, FILE_LOCAL::where(sum)),
                                  sum.params);
    return v.toMoney();
}

Money Sums::of(const db::Value& key) const
{
    // Keys compare by their text form, so a numeric key and the same value read as text find the
    // same entry.
    const auto it = values_.find(key.toText());
    return it == values_.end() ? Money() : it->second;
}

Sums sumsBy(db::Database& db, const Sum& sum, const QString& groupBy)
{
    const QString& key = FILE_LOCAL::plainColumn(groupBy);
    Sums out;
    db.forEach(QStringLiteral("SELECT %1, %2 FROM %3%4 GROUP BY %1")
                   .arg(key, roundedSumSql(sum.column, sum.rounding), sum.from, FILE_LOCAL::where(sum)),
               sum.params, [&out](const db::Row& r) {
                   // add accumulates, so two group keys with the same text add together instead of
                   // overwriting each other.
                   out.add(r.at(0), r.at(1).toMoney());
                   return true;
               });
    return out;
}

} // namespace lumiro::listings
