/*
 * Builds report 96 from the budget lines of the active condominiums for one year.
 * listaRubricasOrcamentadas checks the year box, then looks up the optional heading and manager,
 * and refuses on the first that fails. It then grows a WHERE clause and its parameters together
 * and reads the lines in heading, condominium and zone order. Neighbouring lines of one heading,
 * condominium and zone are merged into one. The result goes to a Tabulation grouped by heading,
 * and also by condominium in the detailed format. registerBudgetedHeadingsReport maps the
 * command-line options onto the request.
 */
#include "BudgetedHeadings.h"

#include "listings/CurrentAccountsLists.h"
#include "listings/ListingFilters.h"
#include "listings/MiscellaneousRules.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <vector>

namespace lumiro::listings {

ListingOutcome listaRubricasOrcamentadas(db::Database& db, const BudgetedHeadingsRequest& request,
                                         const ListingContext& context)
{
    // No year from the box is refused, with focus on the year box.
    const std::optional<int> year = yearInBox(request.exercicio);
    if (!year)
        return Refusal{txt::ExercicioEDePreenchimentoObrigatorio, int(BudgetedHeadingsField::Exercicio)};
    // Zero stands for "no heading filter", and namedKey's zero for a name that was not found.
    std::int64_t rubrica = 0;
    if (!request.rubrica.trimmed().isEmpty()) {
        rubrica = namedKey(db, NamedList::Rubricas, request.rubrica);
        if (rubrica == 0)
            return Refusal{txt::RegistoInexistente, int(BudgetedHeadingsField::Rubrica)};
    }
    QString gestor;
    if (!request.gestor.trimmed().isEmpty()) {
        const std::optional<QString> found = managerCode(db, request.gestor);
        if (!found)
            return Refusal{txt::RegistoInexistente, int(BudgetedHeadingsField::Gestor)};
        gestor = *found;
    }

    // Each condition's "?" is matched by a parameter pushed in the same order, so a new condition
    // must push its value at the same point.
    QString where = QStringLiteral("K.Estado = ? AND O.Periodo = ?");
    // The year is passed as text, since it is compared with O.Periodo.
    db::Params params{estados::code(EstadoCondominio::Activo), QString::number(*year)};
    if (rubrica != 0) {
        where += QStringLiteral(" AND R.CodRubrica = ?");
        params.emplace_back(rubrica);
    }
    if (!gestor.isEmpty()) {
        where += QStringLiteral(" AND K.CodGestor = ?");
        params.emplace_back(gestor);
    }

    // Each line's value to cents, added per heading, condominium and zone,
    // in the order of the headings' and the zones' names.
    struct Line {
        QString rubrica;
        std::int64_t codRubrica = 0;
        QString condominio;
        QString nome;
        QString zona;
        std::int64_t codZona = 0;
        Money valor;
        // Compares codes, not names, so two headings or zones of one name stay apart.
        bool sameZone(const Line& o) const
        {
            return codRubrica == o.codRubrica && condominio == o.condominio && codZona == o.codZona;
        }
    };
    std::vector<Line> lines;
    db.forEach(QStringLiteral("SELECT R.CodRubrica, R.CodZona, R.Valor, H.Nome AS Rubrica, O.CodCondominio, "
                              "K.Nome AS Condominio, Z.Nome AS Zona FROM TOrcRubrica R "
                              "INNER JOIN TOrcamento O ON R.CodOrcamento = O.CodOrcamento "
                              "INNER JOIN TCondominio K ON O.CodCondominio = K.CodCondominio "
                              "LEFT JOIN TRubrica H ON R.CodRubrica = H.CodRubrica "
                              "LEFT JOIN TZona Z ON R.CodZona = Z.CodZona WHERE ")
                   + where
                   + QStringLiteral(" ORDER BY H.Nome, R.CodRubrica, O.CodCondominio, Z.Nome, R.CodZona"),
               params, [&](const db::Row& r) {
                   // The heading and zone come from left joins: a missing one reads as code 0 with
                   // an empty name, and its lines merge with each other.
                   Line l{r.text(u"Rubrica"), r.isNull(u"CodRubrica") ? 0 : r.integer(u"CodRubrica"),
                          r.text(u"CodCondominio"), r.text(u"Condominio"), r.text(u"Zona"),
                          r.isNull(u"CodZona") ? 0 : r.integer(u"CodZona"), r.money(u"Valor").roundHalfEven(2)};
                   // The summary adds a condominium's zones into one row.
                   if (!request.detalhada) {
                       l.zona.clear();
                       l.codZona = 0;
                   }
                   // Only adjacent lines merge, so this depends on the ORDER BY above.
                   if (!lines.empty() && lines.back().sameZone(l))
                       lines.back().valor += l.valor;
                   else
                       lines.push_back(std::move(l));
                   return true;
               });

    report::Tabulation tab({QStringLiteral("valor")});
    // Two levels, heading and then condominium, in the detailed format.
    if (request.detalhada)
        tab.setLevels({{}, {}});
    for (const Line& l : lines) {
        report::Values h;
        h.set(QStringLiteral("rubrica"), l.rubrica);
        // The group key is the heading's code as text, so headings that share a name still form
        // separate groups.
        const report::Tabulation::GroupKey heading{QString::number(l.codRubrica), h};
        report::Values condominium;
        condominium.set(QStringLiteral("codigo"), l.condominio);
        condominium.set(QStringLiteral("nome"), l.nome);
        if (request.detalhada) {
            report::Values v;
            v.set(QStringLiteral("zona"), l.zona);
            // Detailed: one row per zone, under the heading's group and the condominium's group
            // keyed by its code.
            tab.add(std::move(v), {l.valor}, {heading, {l.condominio, condominium}});
        } else {
            // Summary: one row per condominium, directly under its heading's group.
            tab.add(std::move(condominium), {l.valor}, heading.key, heading.header);
        }
    }

    ListingReport report;
    report.number = 96;
    report.captionText = txt::RubricasOrcamentadas;
    // The message is set only when a manager filtered the run, and shows the manager's name as
    // typed.
    report.values.set(QStringLiteral("mensagem"),
                      gestor.isEmpty() ? QString()
                                       : texto(txt::Gestor_11073, context.languageOffset) + QStringLiteral(" :  ")
                                             + request.gestor.trimmed());
    report.values.set(QStringLiteral("detalhada"), request.detalhada);
    report.values.set(QStringLiteral("exercicio"), *year);
    tab.writeTo(report.values);
    return report;
}

void registerBudgetedHeadingsReport(report::ReportRegistry& registry)
{
    using Request = BudgetedHeadingsRequest;
    report::OptionFields<Request> f;
    f.field("exercicio", &Request::exercicio)
        .field("rubrica", &Request::rubrica)
        .field("gestor", &Request::gestor)
        .custom("resumida", [](Request& r, const QString&) { r.detalhada = false; });
    registerListing<Request>(registry, report::ReportNumber<Request>{96}, &listaRubricasOrcamentadas, std::move(f));
}

} // namespace lumiro::listings
