/*
 * Works out what the periodic processing window proposes. monthStatus joins a localized label with
 * the month's name and the year. monthDescriptions picks the budget of the condominium's exercise
 * and looks through its zones, in CodOrcZona order, for the first zone whose budget mask and the
 * first whose reserve-fund mask bill the month's position. It then builds each text from the
 * settings' template through periodic::budgetMonthText. The insurance text depends only on
 * policyOfMonth, so it can be proposed even when no budget exists.
 */
#include "PeriodicChoices.h"

#include "budgets/DalOrcamento.h"

#include "processing/InsuranceNotices.h"
#include "processing/PeriodicNotices.h"

#include "core/MonthMask.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::processing {

QString monthStatus(const QString& monthName, int ano, int languageOffset)
{
    // A blank month name or a year of zero or less gives an empty line rather than a half-filled
    // one.
    if (monthName.trimmed().isEmpty() || ano <= 0)
        return QString();
    return texto(txt::ProcessamentoDoMesDe, languageOffset) + QLatin1Char(' ') + monthName + QStringLiteral(" de ")
           + QString::number(ano);
}

MonthDescriptions monthDescriptions(db::Database& db, const QString& codCondominio, int mes, int anoTyped,
                                    int languageOffset)
{
    MonthDescriptions out;
    const QString cod = codCondominio.trimmed();
    // A blank code or a month outside 1..12 leaves all three descriptions empty.
    if (cod.isEmpty() || mes < 1 || mes > 12)
        return out;
    const auto condominium =
        db.queryOne(QStringLiteral("SELECT Exercicio, PagOrcamento, PagFR FROM TCondominio WHERE CodCondominio = ?"), {cod});
    // Falls back to the typed year when the condominium row is missing or its Exercicio is null.
    const int exercicio = condominium && !condominium->isNull(u"Exercicio") ? int(condominium->integer(u"Exercicio"))
                                                                             : anoTyped;
    const auto budget = budgets::DalOrcamento::budgetOf(db, cod, exercicio);
    if (budget) {
        // Without a condominium row the periodicity is 0, which is outside the known values, so
        // the text gets the error words instead of instalment words.
        const int pagOrcamento = condominium ? int(condominium->integer(u"PagOrcamento")) : 0;
        const int pagFR = condominium ? int(condominium->integer(u"PagFR")) : 0;
        // Converts the month to its position in the period; for example, a budget starting in
        // September puts February (2) at 2 − 9 + 13 = 6.
        const int index = periodic::monthIndex(mes, budget->dtInicio);
        std::optional<MonthMask::Position> orcamento;
        std::optional<MonthMask::Position> fundo;
        db.forEach(QStringLiteral("SELECT MesesOrc, MesesFR FROM TOrcZona WHERE CodOrcamento = ? ORDER BY CodOrcZona"),
                   {budget->codOrcamento}, [&](const db::Row& r) {
                       const MonthMask::Position po = MonthMask::fromText(r.text(u"MesesOrc")).position(index);
                       const MonthMask::Position pf = MonthMask::fromText(r.text(u"MesesFR")).position(index);
                       if (!orcamento && po.marked)
                           orcamento = po;
                       if (!fundo && pf.marked)
                           fundo = pf;
                       // Returning false stops the scan once both parts have their first billing
                       // zone, so later zones are never read.
                       return !(orcamento && fundo);
                   });
        if (orcamento || fundo) {
            // The settings are read only when at least one text is needed.
            const SetupRow setup = SetupRow::read(db);
            // The words are Portuguese in every language (offset 0).
            if (orcamento)
                out.orcamento = periodic::budgetMonthText(setup.mensOrc(), pagOrcamento, orcamento->rank, 0);
            if (fundo)
                out.fundoReserva = periodic::budgetMonthText(setup.mensFR(), pagFR, fundo->rank, 0);
        }
    }
    if (policyOfMonth(db, cod, mes))
        out.seguro = texto(txt::PagamentoDeSeguro, languageOffset);
    return out;
}

} // namespace lumiro::processing
