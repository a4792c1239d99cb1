#include "AccountFigures.h"

namespace lumiro::listings {

QString inCodes(const QString& column, const QStringList& codes, db::Params& params)
{
    if (codes.isEmpty())
        return QStringLiteral("1 = 1");
    QStringList marks;
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params.emplace_back(c);
    }
    return column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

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
    db::Params params{tipo, scope.condominio};
    QString where = QStringLiteral("TLinhasRecibo.TipoDoc = ? AND %1.CodCondominio = ? AND ").arg(table)
        + inCodes(table + QStringLiteral(".CodFraccao"), scope.fraccoes, params);
    receipts.addConditions(where, params, QStringLiteral("TRecibo.Data"), missingEnd);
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

} // namespace lumiro::listings
