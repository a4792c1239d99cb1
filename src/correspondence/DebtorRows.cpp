/*
 * Builds the debtors grid with one parameterised query. A subquery sums the TAviso debits of each
 * fraction under the date criterion. TFraccao is joined to that subquery, to the shared zone,
 * owner and tenant joins and, optionally, to a credits subquery. The litigation, e-mail and value
 * filters are then appended to the outer WHERE. Parameters are pushed in the order their
 * placeholders appear in the text: the notice bounds, then the credits' condominium, then the
 * fraction's condominium, then the state and the value bounds.
 */
#include "DebtorRows.h"

#include "core/Formats.h"

namespace lumiro::correspondence {

std::vector<DebtorRow> debtorRows(db::Database& db, const Criteria& criteria, const QDate& today, FractionSort sort)
{
    // A blank code returns no rows before any query is built.
    const QString code = criteria.condominio1.trimmed();
    if (code.isEmpty())
        return {};

    // The notices counted, summed per fraction.
    QString noticeWhere = QStringLiteral("CodCondominio = ?");
    // These are the subquery's placeholders, which come first in the final text.
    db::Params noticeParams{code};
    switch (criteria.criterio) {
    case Criterion::Datas:
        if (criteria.desde1.isValid()) {
            noticeWhere += QStringLiteral(" AND DtVencimento >= ?");
            noticeParams.push_back(criteria.desde1);
        }
        if (criteria.ate1.isValid()) {
            noticeWhere += QStringLiteral(" AND DtVencimento <= ?");
            noticeParams.push_back(criteria.ate1);
        }
        break;
    case Criterion::Antiguidade:
        noticeWhere += QStringLiteral(" AND DtVencimento <= ?");
        // A negative days value counts as 0, so the cut-off is never after today. With 30 days
        // typed, a notice due exactly 30 days before today is counted and one due 29 days before
        // is not.
        noticeParams.push_back(today.addDays(-std::max(0, criteria.dias)));
        break;
    // Every notice of the condominium is summed here; the value bounds are tested on that sum
    // further down.
    case Criterion::Valores: break;
    }

    QString sql = QStringLiteral("SELECT ") + fractionColumns() + QStringLiteral(", D.Soma AS Soma")
                  + (criteria.incluirCreditos ? QStringLiteral(", C.Creditos AS Creditos") : QString())
                  + QStringLiteral(" FROM TFraccao JOIN (SELECT CodFraccao, SUM(Debito) AS Soma FROM TAviso WHERE ")
                  + noticeWhere + QStringLiteral(" GROUP BY CodFraccao) D ON D.CodFraccao = TFraccao.CodFraccao")
                  + fractionJoins() + QLatin1Char(' ');
    // The copy starts from the notice parameters because the subquery's placeholders precede every
    // other one in the text.
    db::Params params = noticeParams;
    if (criteria.incluirCreditos) {
        // The owner's own credits on the fraction, told apart by payer code:
        // a former owner of the same name keeps his.
        sql += QStringLiteral("LEFT JOIN (SELECT CodFraccao, CodPagador, SUM(Credito) AS Creditos FROM TCredito "
                              "WHERE CodCondominio = ? GROUP BY CodFraccao, CodPagador) C "
                              "ON C.CodFraccao = TFraccao.CodFraccao AND C.CodPagador = TFraccao.CodProprietario ");
        // This binds the TCredito subquery's placeholder, which sits before the outer WHERE.
        params.push_back(code);
    }
    // The test is on D.Soma, the notices' sum before credits are subtracted, so credits never take
    // a row out of the grid.
    sql += QStringLiteral("WHERE TFraccao.CodCondominio = ? AND D.Soma <> 0");
    params.push_back(code);

    switch (criteria.contencioso.kind) {
    case Litigation::Kind::Any: break;
    case Litigation::Kind::InLitigation: sql += QStringLiteral(" AND TFraccao.CodEstadoContenc > 0"); break;
    case Litigation::Kind::NotInLitigation:
        sql += QStringLiteral(" AND (TFraccao.CodEstadoContenc = 0 OR TFraccao.CodEstadoContenc IS NULL)");
        break;
    case Litigation::Kind::State:
        sql += QStringLiteral(" AND TFraccao.CodEstadoContenc = ?");
        params.push_back(criteria.contencioso.state);
        break;
    }
    if (criteria.excluirEmail)
        sql += QStringLiteral(" AND Prop.CodPagador IS NOT NULL AND Prop.LMMaisEmail = 0");
    if (criteria.criterio == Criterion::Valores) {
        // The bounds compare the raw sum, not the sum less credits. With a minimum of 100, a sum
        // of 120 and credits of 50, the row is listed showing 70.
        sql += QStringLiteral(" AND D.Soma >= ?");
        params.push_back(criteria.valorMinimo);
        if (criteria.valorMaximo) {
            sql += QStringLiteral(" AND D.Soma <= ?");
            params.push_back(*criteria.valorMaximo);
        }
    }

    // The value sort orders on D.Soma, the sum before credits.
    sql += QStringLiteral(" ORDER BY ") + fractionOrder(sort, QStringLiteral("D.Soma"));

    std::vector<DebtorRow> out;
    db.forEach(sql, params, [&](const db::Row& r) {
        DebtorRow d;
        d.fraction = readFraction(r);
        d.devido = r.money(u"Soma");
        // The flag is set even when no credit row matched, so every row of this query gets the
        // same format; a NULL Creditos leaves devido as the notices' sum.
        if (criteria.incluirCreditos) {
            d.comCreditos = true;
            if (!r.isNull(u"Creditos"))
                d.devido = d.devido - r.money(u"Creditos");
        }
        out.push_back(std::move(d));
        return true;
    });
    return out;
}

QString debtText(const DebtorRow& row)
{
    return formats::duasDecimais(row.devido, row.comCreditos);
}

} // namespace lumiro::correspondence
