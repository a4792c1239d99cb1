#include "ExerciseReads.h"

#include "listings/Sums.h"

namespace lumiro::yearend {

namespace {
namespace FILE_LOCAL {

QString roundedSum(const QString& column)
{
    return listings::roundedSumSql(column, listings::Rounding::HalfEven);
}

} // namespace FILE_LOCAL
} // namespace

QString spanSql(const QString& column)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 3 WHEN %1 < ? THEN 0 WHEN %1 <= ? THEN 1 ELSE 2 END").arg(column);
}

const AnalysisProcessing* ExerciseReads::processamento(std::int64_t codigo) const
{
    for (const AnalysisProcessing& p : processamentos)
        if (p.codigo == codigo)
            return &p;
    return nullptr;
}

ExerciseReads readExercise(db::Database& db, const QString& c, const ReportPeriod& p)
{
    using namespace FILE_LOCAL;
    ExerciseReads r;
    const db::Value s = p.start, e = p.end;
    db.forEach(QStringLiteral("SELECT a.TipoProc, a.CodProc, %1 AS emissao, %2 AS soma FROM TAviso a "
                              "WHERE a.CodCondominio = ? GROUP BY 1, 2, 3")
                   .arg(spanSql(QStringLiteral("a.DtEmissao")), roundedSum(QStringLiteral("a.Valor"))),
               {s, e, c}, [&](const db::Row& row) {
                   r.avisos[{row.at(0).toText(), row.at(1).toInt(), int(row.at(2).toInt())}] += row.at(3).toMoney();
                   return true;
               });
    db.forEach(QStringLiteral("SELECT a.TipoProc, a.CodProc, %1 AS emissao, %2 AS recibo, %3 AS soma "
                              "FROM TLinhasRecibo l INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo "
                              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc "
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? GROUP BY 1, 2, 3, 4")
                   .arg(spanSql(QStringLiteral("a.DtEmissao")), spanSql(QStringLiteral("rc.Data")),
                        roundedSum(QStringLiteral("l.Valor"))),
               {s, e, s, e, c, QStringLiteral("A")}, [&](const db::Row& row) {
                   r.linhas[{row.at(0).toText(), row.at(1).toInt(), int(row.at(2).toInt()), int(row.at(3).toInt())}] +=
                       row.at(4).toMoney();
                   return true;
               });
    db.forEach(QStringLiteral("SELECT %1 AS recibo, %2 AS soma FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo "
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? GROUP BY 1")
                   .arg(spanSql(QStringLiteral("rc.Data")), roundedSum(QStringLiteral("l.Valor"))),
               {s, e, c, QStringLiteral("C")}, [&](const db::Row& row) {
                   r.linhasCredito[int(row.at(0).toInt())] += row.at(1).toMoney();
                   return true;
               });
    db.forEach(QStringLiteral("SELECT %1 AS data, %2 AS soma FROM TCredito k WHERE k.CodCondominio = ? GROUP BY 1")
                   .arg(spanSql(QStringLiteral("k.Data")), roundedSum(QStringLiteral("k.Valor"))),
               {s, e, c}, [&](const db::Row& row) {
                   r.creditos[int(row.at(0).toInt())] += row.at(1).toMoney();
                   return true;
               });
    db.forEach(QStringLiteral("SELECT d.E, d.TipoProc, d.CodProc, %1 AS data, %2 AS pago, %3 AS soma FROM TDespesa d "
                              "WHERE d.CodCondominio = ? GROUP BY 1, 2, 3, 4, 5")
                   .arg(spanSql(QStringLiteral("d.DtDesp")), spanSql(QStringLiteral("d.DtPag")),
                        roundedSum(QStringLiteral("d.Valor"))),
               {s, e, s, e, c}, [&](const db::Row& row) {
                   r.documentos[{row.at(0).toBool(), row.at(1).toText(), row.at(2).toInt(), int(row.at(3).toInt()),
                                 int(row.at(4).toInt())}] += row.at(5).toMoney();
                   return true;
               });
    for (const db::Row& row : db.query(QStringLiteral("SELECT CodProcessamento, TipoProc, Descricao, Exercicio, PluriAnual "
                                                      "FROM TProcessamento WHERE CodCondominio = ? ORDER BY CodProcessamento"),
                                       {c}))
        r.processamentos.push_back({row.integer(u"CodProcessamento"), row.text(u"TipoProc").trimmed(),
                                    row.text(u"Descricao"), row.text(u"Exercicio").trimmed(), row.boolean(u"PluriAnual")});
    r.saldoInicial = listings::sumOf(db, {.from = QStringLiteral("TZona"),
                                          .column = QStringLiteral("TZona.SaldoInicial"),
                                          .where = QStringLiteral("TZona.CodCondominio = ?"),
                                          .params = {c}});
    r.saldoInicialFR = listings::sumOf(db, {.from = QStringLiteral("TZona"),
                                            .column = QStringLiteral("TZona.SaldoInicialFR"),
                                            .where = QStringLiteral("TZona.CodCondominio = ?"),
                                            .params = {c}});
    return r;
}

} // namespace lumiro::yearend
