/*
 * Lists the fractions of active condominiums that have a litigation start date, as report 66.
 * listaFraccoesContencioso checks the request in a fixed order: date range, condominium and
 * manager, litigation state, then the manager's condominiums, stopping at the first refusal with
 * its focus field. It then builds one WHERE clause and its parameters in step, and reads the
 * fractions, ordered by condominium and fraction, into a Tabulation that it writes into the
 * report's values. registerLitigationReport maps the command-line options onto the request's
 * fields.
 */
#include "Litigation.h"

#include "listings/ListingFilters.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

namespace lumiro::listings {

ListingOutcome listaFraccoesContencioso(db::Database& db, const LitigationRequest& request, const ListingContext&)
{
    // Only a range with both ends can be inverted; a range open on either side passes.
    if (request.period.start && request.period.end && *request.period.end < *request.period.start)
        return Refusal{txt::DataInvalidaADataFinalNao, int(LitigationField::Fim)};
    const auto filtro = condominiumAndManager(db, request.condominio, int(LitigationField::Condominio), request.gestor,
                                              int(LitigationField::Gestor));
    if (const auto* refusal = std::get_if<Refusal>(&filtro))
        return *refusal;
    // The three filter results, each empty when its box was blank.
    const auto& [code, nome, gestor] = std::get<CondominiumAndManager>(filtro);
    std::optional<std::int64_t> estado;
    if (!request.estado.trimmed().isEmpty()) {
        // As with managers, a state name shared by several rows resolves to the lowest code.
        const std::optional<db::Row> found = db.queryOne(
            QStringLiteral("SELECT CodEstadoContenc FROM TEstadoContenc WHERE Nome = ? ORDER BY CodEstadoContenc"),
            {request.estado.trimmed()});
        if (!found)
            return Refusal{txt::RegistoInexistente, int(LitigationField::Estado)};
        estado = found->integer(u"CodEstadoContenc");
    }
    // Runs only once every filter has resolved, so a blank manager passes here, and this refusal
    // focuses no box.
    if (!managerHasCondominium(db, std::get<CondominiumAndManager>(filtro)))
        return Refusal{txt::NaoExisteNenhumCondominioNestasCondicoes, int(LitigationField::None)};

    QString where = QStringLiteral("F.DtInicioContenc IS NOT NULL AND K.Estado = ?");
    // The active-state value comes first because its placeholder is the first in the clause; every
    // later condition is appended together with its value, so placeholders and values stay in the
    // same order.
    db::Params params{estados::code(EstadoCondominio::Activo)};
    // The period's conditions apply to the litigation start date; with no dates set, only the IS
    // NOT NULL test limits the fractions.
    request.period.addConditions(where, params, QStringLiteral("F.DtInicioContenc"));
    if (!code.isEmpty()) {
        where += QStringLiteral(" AND F.CodCondominio = ?");
        params.emplace_back(code);
    }
    if (!gestor.isEmpty()) {
        where += QStringLiteral(" AND K.CodGestor = ?");
        params.emplace_back(gestor);
    }
    if (estado) {
        where += QStringLiteral(" AND F.CodEstadoContenc = ?");
        params.emplace_back(*estado);
    }

    // By condominium when none is chosen; one group otherwise.
    const bool porCondominio = code.isEmpty();
    report::Tabulation tab;
    db.forEach(QStringLiteral("SELECT F.CodCondominio, K.Nome AS Condominio, F.CodFraccao, F.Nome, "
                              "P.Nome AS Proprietario, F.DtInicioContenc, E.Nome AS Estado FROM TFraccao F "
                              "INNER JOIN TCondominio K ON F.CodCondominio = K.CodCondominio "
                              "LEFT JOIN TPagador P ON F.CodProprietario = P.CodPagador "
                              "LEFT JOIN TEstadoContenc E ON F.CodEstadoContenc = E.CodEstadoContenc WHERE ")
                   + where + QStringLiteral(" ORDER BY F.CodCondominio, F.CodFraccao"),
               params, [&](const db::Row& r) {
                   report::Values v;
                   const QString condominio = r.text(u"CodCondominio");
                   v.set(QStringLiteral("codigo"), condominio);
                   v.set(QStringLiteral("fraccao"), r.text(u"CodFraccao"));
                   v.set(QStringLiteral("nomeFraccao"), r.text(u"Nome"));
                   v.set(QStringLiteral("proprietario"), r.text(u"Proprietario"));
                   v.set(QStringLiteral("inicio"), r.date(u"DtInicioContenc"));
                   v.set(QStringLiteral("estado"), r.text(u"Estado"));
                   report::Values header;
                   header.set(QStringLiteral("codigo"), condominio);
                   header.set(QStringLiteral("nome"), r.text(u"Condominio"));
                   // With a condominium chosen, every row gets the same empty group key and all
                   // fractions fall into one group; otherwise the condominium code is the key, so
                   // rows of condominiums "001", "001", "002" give two groups. No amounts are
                   // passed, so nothing is totalled.
                   tab.add(std::move(v), {}, porCondominio ? condominio : QString(), header);
                   return true;
               });

    ListingReport report;
    report.number = 66;
    report.captionText = txt::FraccoesEmContencioso;
    // The chosen condominium's name, empty when all are listed.
    report.values.set(QStringLiteral("mensagem"), nome);
    report.values.set(QStringLiteral("porCondominio"), porCondominio);
    tab.writeTo(report.values);
    return report;
}

void registerLitigationReport(report::ReportRegistry& registry)
{
    using Request = LitigationRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("gestor", &Request::gestor)
        .field("estado", &Request::estado)
        .field("de", &Request::period, &Period::start)
        .field("ate", &Request::period, &Period::end);
    registerListing<Request>(registry, report::ReportNumber<Request>{66}, &listaFraccoesContencioso, std::move(f));
}

} // namespace lumiro::listings
