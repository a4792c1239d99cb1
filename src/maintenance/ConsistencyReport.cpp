/*
 * Turns consistency findings into report values and registers the consistency report, which either
 * formats findings it is given or runs the document checks itself. Each problem becomes one row of
 * "linhas", and "contagem" counts only the rows that are findings.
 */
#include "ConsistencyReport.h"

#include "maintenance/ConsistencyCheck.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDate>

namespace lumiro::maintenance {

report::Values consistencyValues(const std::vector<Problem>& lines)
{
    report::Values v;
    auto& items = v.list(QStringLiteral("linhas"));
    std::int64_t findings = 0;
    for (const Problem& p : lines) {
        report::Values item;
        const bool blank = p.isSeparator();
        item.set(QStringLiteral("Tipo"), p.tipo);
        item.set(QStringLiteral("Condominio"), p.condominio);
        item.set(QStringLiteral("Numero"), blank ? QString() : QString::number(p.numero));
        item.set(QStringLiteral("Descricao"), p.descricao);
        item.set(QStringLiteral("Accao"), p.accao);
        items.push_back(std::move(item));
        // Separator rows stay in the list with an empty number but are left out of the count, so
        // three findings split by one separator give contagem 3.
        if (!blank)
            ++findings;
    }
    v.set(QStringLiteral("contagem"), findings);
    return v;
}

void registerReports(report::ReportRegistry& registry)
{
    registry.add(
        kConsistencyReport,
        [](db::Database& db, const ConsistencyReportOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::ConsistenciaDosDados, context.languageOffset);
            // Findings passed in are formatted as given, and no query runs.
            if (options.linhas) {
                built.values = consistencyValues(*options.linhas);
                return built;
            }
            // Without them, every document check runs but the values check does not. With no
            // repairer the run only reports findings, and a months option that readMonths refuses
            // throws invalid_argument.
            ConsistencyRequest request;
            request.checks = {Check::Avisos,     Check::Recibos,  Check::Creditos,      Check::Despesas,
                              Check::Orcamentos, Check::Rubricas, Check::Processamentos};
            request.meses = options.meses;
            request.hoje = QDate::currentDate();
            request.languageOffset = context.languageOffset;
            built.values = consistencyValues(runConsistencyCheck(db, request).problems.entries());
            return built;
        },
        report::OptionFields<ConsistencyReportOptions>().field("meses", &ConsistencyReportOptions::meses));
}

} // namespace lumiro::maintenance
