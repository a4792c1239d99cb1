#include "PeriodicChoices.h"

#include "processing/InsuranceNotices.h"
#include "processing/PeriodicNotices.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::processing {

QString monthStatus(const QString& monthName, int ano, int languageOffset)
{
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
    if (cod.isEmpty() || mes < 1 || mes > 12)
        return out;
    const auto condominium =
        db.queryOne(QStringLiteral("SELECT Exercicio, PagOrcamento, PagFR FROM TCondominio WHERE CodCondominio = ?"), {cod});
    const QString exercicio = condominium && !condominium->isNull(u"Exercicio")
                                  ? QString::number(condominium->integer(u"Exercicio"))
                                  : QString::number(anoTyped);
    const auto budget = db.queryOne(QStringLiteral("SELECT CodOrcamento, DtInicio FROM TOrcamento WHERE CodCondominio = ? AND "
                                                   "Periodo = ? ORDER BY CodOrcamento")
                                        + db.dialect().limit(1),
                                    {cod, exercicio});
    if (budget) {
        const int pagOrcamento = condominium ? int(condominium->integer(u"PagOrcamento")) : 0;
        const int pagFR = condominium ? int(condominium->integer(u"PagFR")) : 0;
        const int index = periodic::monthIndex(mes, budget->date(u"DtInicio"));
        std::optional<periodic::MaskPosition> orcamento;
        std::optional<periodic::MaskPosition> fundo;
        db.forEach(QStringLiteral("SELECT MesesOrc, MesesFR FROM TOrcZona WHERE CodOrcamento = ? ORDER BY CodOrcZona"),
                   {budget->integer(u"CodOrcamento")}, [&](const db::Row& r) {
                       const periodic::MaskPosition po = periodic::maskPosition(r.text(u"MesesOrc"), index);
                       const periodic::MaskPosition pf = periodic::maskPosition(r.text(u"MesesFR"), index);
                       if (!orcamento && po.billed)
                           orcamento = po;
                       if (!fundo && pf.billed)
                           fundo = pf;
                       return !(orcamento && fundo);
                   });
        if (orcamento || fundo) {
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
