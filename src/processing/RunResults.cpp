/*
 * Closes a periodic run. It formats the batch grid rows and sets the Valor of processings from the
 * sums of their notices. It also turns a run's Conclusion into the ordered steps the window
 * carries out. For a batch, concluirProcessamento fills the grid's total column; for an individual
 * run, it may query the month's processings first.
 */
#include "RunResults.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::processing {

namespace {

QString amount(const std::optional<Money>& m)
{
    // Two decimals; an empty amount gives an empty cell, not 0.
    return m ? m->format(2, false) : QString();
}

} // namespace

QStringList BatchGridRow::cells() const
{
    // There is no zero padding here, so day 5 of month 3 shows as "5-3-" followed by the year; an
    // invalid date leaves the cell empty.
    const QString issue = emissao.isValid() ? QStringLiteral("%1-%2-%3").arg(emissao.day()).arg(emissao.month()).arg(emissao.year())
                                            : QString();
    return {codigo, avisos ? QString::number(*avisos) : QString(), issue, dates::format(vencimento),
            amount(orcamento), amount(fundoReserva), amount(seguro), amount(total)};
}

namespace {
// The value of a processing: the sum of the notices it holds (Null when it
// holds none).
const QString kNoticesSum =
    QStringLiteral("(SELECT SUM(a.Valor) FROM TAviso a WHERE a.CodProc = TProcessamento.CodProcessamento)");
} // namespace

void actualizarValorProcessamentos(db::Database& db, int mes, int ano)
{
    // The sum subquery appears three times: the NOT NULL test skips processings without notices,
    // and the inequality skips rows that already hold the sum.
    db.exec(QStringLiteral("UPDATE TProcessamento SET Valor = %1 WHERE Mes = ? AND Ano = ? AND %1 IS NOT NULL "
                           "AND (Valor IS NULL OR Valor <> %1)")
                .arg(kNoticesSum),
            {mes, ano});
}

void actualizarValorProcessamento(db::Database& db, std::int64_t codProcessamento)
{
    // Unlike the month-wide update, a processing with no notices is set to 0 here.
    db.exec(QStringLiteral("UPDATE TProcessamento SET Valor = coalesce(%1, 0) WHERE CodProcessamento = ?").arg(kNoticesSum),
            {codProcessamento});
}

std::vector<RunStep> concluirProcessamento(db::Database& db, const Conclusion& c, std::vector<BatchGridRow>& grid,
                                          int languageOffset)
{
    std::vector<RunStep> steps;
    if (!c.individual)
        for (BatchGridRow& row : grid)
            row.total = row.orcamento.value_or(Money()) + row.fundoReserva.value_or(Money()) + row.seguro.value_or(Money());
    // This extra warning goes only to an individual run that billed nothing or found the month
    // done, and only when a processing of that condominium, month and year exists.
    if (c.individual && (c.estado == NadaProcessado || c.estado == JaProcessado)
        && db.queryOne(QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE Mes = ? AND Ano = ? AND CodCondominio = ?")
                           + db.dialect().limit(1),
                       {c.mes, c.ano, c.codCondominio}))
        steps.push_back(RunStep::message(texto(txt::MesJaProcessadoParaEsteCondominio, languageOffset), MessageKind::Warning));
    if (c.refusals)
        steps.push_back({RunStep::Kind::ShowRefusals, texto(txt::ProcessamentosNaoEfectuadosAosSeguintes, languageOffset),
                         MessageKind::Plain});
    switch (c.estado) {
    case NadaProcessado:
        steps.push_back(RunStep::message(texto(txt::NaoExistemValoresAProcessarNeste_11397, languageOffset), MessageKind::Warning));
        break;
    case Processado:
        if (c.imprimir)
            steps.push_back({RunStep::Kind::PrintNotices, QString(), MessageKind::Plain});
        steps.push_back(RunStep::message(texto(txt::MesProcessadoComSucesso, languageOffset), MessageKind::Information));
        break;
    case JaProcessado:
        steps.push_back(RunStep::message(texto(txt::EsteProcessamentoJaFoiEfectuadoNao, languageOffset), MessageKind::Warning));
        break;
    // DataRecusada adds no outcome message; only the refusal list, if any, is shown.
    default:
        break;
    }
    return steps;
}

} // namespace lumiro::processing
