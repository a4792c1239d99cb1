/*
 * Reads the months box into a date limit, lists condominiums for the values grid, and runs the
 * ticked checks into one ConsistencyResult, which repairSummary then words. runConsistencyCheck
 * checks the months before any query and builds one DocumentRun shared by every step, so all
 * checks add to the same problem list and repair counts.
 */
#include "ConsistencyCheck.h"

#include "maintenance/ValuesCheck.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace lumiro::maintenance {

Reading<int> readMonths(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Reading<int>::refused(txt::ValorInvalido);
    // Leading zeros do not count towards the size of the number.
    const QString digits = t.size() > 1 ? QString(t).remove(QRegularExpression(QStringLiteral("^0+(?=.)"))) : t;
    // After the leading zeros are dropped, at most five digits remain, so toInt cannot overflow.
    // For example, "0012" reads 12 and "000" keeps one zero and reads 0, while "123456" is refused
    // here and "40000" by the range test.
    if (digits.size() > 5)
        return Reading<int>::refused(txt::ValorInvalido);
    const int n = digits.toInt();
    if (n > 32767)
        return Reading<int>::refused(txt::ValorInvalido);
    return n;
}

QDate futureLimit(const QDate& today, int months)
{
    return today.addMonths(months);
}

std::vector<BatchCondominium> everyCondominium(db::Database& db)
{
    std::vector<BatchCondominium> out;
    db.forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio ORDER BY CodCondominio"), {},
               [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodCondominio"), r.text(u"Nome"), true});
                   return true;
               });
    return out;
}

ConsistencyRequest ConsistencyRequest::forUser(Session& session, std::vector<Check> checks, const QString& meses)
{
    ConsistencyRequest r;
    r.checks = std::move(checks);
    r.meses = meses;
    r.hoje = QDate::currentDate();
    r.repairer = &session;
    r.languageOffset = session.languageOffset;
    return r;
}

ConsistencyResult runConsistencyCheck(db::Database& db, const ConsistencyRequest& request,
                                      const std::function<void(const ConsistencyProgress&)>& progress)
{
    const Reading<int> months = readMonths(request.meses);
    // A refused box stops the run before any query or repair, and the exception carries the
    // refusal's text in the request's language.
    if (!months)
        throw std::invalid_argument(texto(months.refusal(), request.languageOffset).toStdString());
    DocumentRun run;
    run.limite = futureLimit(request.hoje, months.value());
    // The trimmed box text is kept with the run, with an empty box stored as "0" to match the 0
    // months readMonths gave it.
    run.meses = request.meses.trimmed().isEmpty() ? QStringLiteral("0") : request.meses.trimmed();
    run.repairer = request.repairer;
    run.languageOffset = request.languageOffset;

    ConsistencyResult result;
    result.repairsAllowed = repairsAllowed(run);
    // This list, not the request's order, fixes the order of the checks, and a check ticked twice
    // still runs once; Valores always runs after this loop.
    for (Check box : {Check::Avisos, Check::Recibos, Check::Creditos, Check::Despesas, Check::Orcamentos,
                      Check::Rubricas, Check::Processamentos}) {
        if (std::find(request.checks.begin(), request.checks.end(), box) == request.checks.end())
            continue;
        const int steps = stepCount(box);
        runSteps(db, stepsOf(box), run, result.problems, result.repairs, [&](const DocumentStep& step) {
            if (progress)
                progress({statusText(box), step.step, steps});
        });
    }
    // Progress here counts condominiums from 1 to n and is told before each one is examined, so an
    // empty list sends no progress.
    if (std::find(request.checks.begin(), request.checks.end(), Check::Valores) != request.checks.end()) {
        const int n = int(request.valores.size());
        for (int i = 0; i < n; ++i) {
            if (progress)
                progress({statusText(Check::Valores), i + 1, n});
            checkValues(db, request.valores[i], run, result.problems, result.repairs);
        }
    }
    return result;
}

QString repairSummary(const ConsistencyResult& result, int languageOffset)
{
    if (!result.repairsAllowed)
        return result.repairs.withheld > 0 ? texto(txt::SoUmAdministradorPodeCorrigirDados, languageOffset) : QString();
    if (result.repairs.total() == 0)
        return QString();
    static const int kNames[kRepairKinds] = {txt::AvisosSemDataDeVencimento, txt::AvisosComVencimentoAnteriorAEmissao,
                                             txt::DespesasPagasAntesDaDataDa, txt::DespesasComDataDePagamentoInvalida,
                                             txt::AvisosSemReciboComODebito};
    // The heading comes first, then one "name: count" line per repair kind in the order of the
    // counts, zeros included, joined by newlines.
    QStringList lines{texto(txt::RegistosCorrigidos, languageOffset)};
    for (int i = 0; i < kRepairKinds; ++i)
        lines << QStringLiteral("%1: %2").arg(texto(kNames[i], languageOffset)).arg(result.repairs.changed[std::size_t(i)]);
    return lines.join(QLatin1Char('\n'));
}

} // namespace lumiro::maintenance
