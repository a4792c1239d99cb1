#include "CondominiumsAccount.h"

#include "listings/ListingFilters.h"
#include "listings/Sums.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <map>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

const QStringList kColumns{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                           QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6")};

// The reserve fund's processing type.
const QString kFundo = QStringLiteral("F");

// The condition of the scope on a processing type column: the reserve fund
// alone, current management alone (a document of no processing is current
// management), or none for both.
QString typeCondition(const QString& column, bool correntes, bool fundo, db::Params& params)
{
    if (correntes && fundo)
        return QString();
    params.emplace_back(kFundo);
    return fundo ? QStringLiteral(" AND %1 = ?").arg(column)
                 : QStringLiteral(" AND (%1 IS NULL OR %1 <> ?)").arg(column);
}

// The condominiums listed, restricted to `codes` in the queries by a
// subquery on the same criteria.
struct Scope {
    QString where;       // on TCondominio aliased K
    db::Params params;
};

// A grouped sum per condominium: `select` names the summed column and the
// condominium's column, `from` and `where` the rows.
std::map<QString, Money> sums(db::Database& db, const QString& sum, const QString& key, const QString& from,
                              const QString& where, db::Params params, const Scope& scope)
{
    std::map<QString, Money> out;
    params.insert(params.end(), scope.params.begin(), scope.params.end());
    db.forEach(QStringLiteral("SELECT %1 AS Chave, %2 AS Soma FROM %3 WHERE %4 AND %1 IN (SELECT K.CodCondominio FROM "
                              "TCondominio K WHERE %5) GROUP BY %1")
                   .arg(key, roundedSumSql(sum, Rounding::HalfEven), from, where, scope.where),
               params, [&out](const db::Row& r) {
                   out[r.text(u"Chave")] += r.at(1).toMoney();
                   return true;
               });
    return out;
}

Money of(const std::map<QString, Money>& m, const QString& code)
{
    const auto it = m.find(code);
    return it == m.end() ? Money() : it->second;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaContaCorrenteCondominios(db::Database& db, const CondominiumsAccountRequest& request,
                                             const ListingContext& context)
{
    using F = CondominiumsAccountField;
    if (!request.correntes && !request.fundoReserva)
        return Refusal{txt::SeleccioneUmDosValores, int(F::Valores)};
    FILE_LOCAL::Scope scope;
    if (!request.condominio.trimmed().isEmpty()) {
        const CondominiumAcceptance accepted = acceptCondominium(db, request.condominio);
        if (!accepted.accepted())
            return Refusal{accepted.refusalText, int(F::Condominio)};
        scope.where = QStringLiteral("K.CodCondominio = ?");
        scope.params.emplace_back(accepted.codigo);
    }
    QString gestorNome;
    if (!request.gestor.trimmed().isEmpty()) {
        // A manager that cannot be found stops the listing: it never widens to every manager.
        const std::optional<QString> gestor = managerCode(db, request.gestor);
        if (!gestor)
            return Refusal{txt::RegistoInexistente, int(F::Gestor)};
        gestorNome = request.gestor.trimmed();
        scope.where += (scope.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("K.CodGestor = ?");
        scope.params.emplace_back(*gestor);
    }
    if (scope.where.isEmpty() || !gestorNome.isEmpty()) {
        scope.where += (scope.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("K.Estado = ?");
        scope.params.emplace_back(estados::code(EstadoCondominio::Activo));
    }
    std::vector<std::pair<QString, QString>> condominios;
    db.forEach(QStringLiteral("SELECT K.CodCondominio, K.Nome FROM TCondominio K WHERE ") + scope.where
                   + QStringLiteral(" ORDER BY K.CodCondominio"),
               scope.params, [&](const db::Row& r) {
                   condominios.emplace_back(r.text(u"CodCondominio"), r.text(u"Nome"));
                   return true;
               });
    if (condominios.empty())
        return Refusal{txt::NaoExisteNenhumCondominioNestasCondicoes, int(F::None)};
    if (!context.step(0, 2))
        return Cancelled{};

    const QDate ate = request.ate.value_or(context.today);
    const bool c = request.correntes;
    const bool f = request.fundoReserva;
    using FILE_LOCAL::sums;
    using FILE_LOCAL::typeCondition;
    db::Params p{ate};
    const QString emitidosWhere = QStringLiteral("A.DtEmissao <= ?") + typeCondition(QStringLiteral("A.TipoProc"), c, f, p);
    const auto emitidos =
        sums(db, QStringLiteral("A.Valor"), QStringLiteral("A.CodCondominio"), QStringLiteral("TAviso A"), emitidosWhere, p, scope);
    auto despesas = [&](bool receita, bool pagas) {
        db::Params params{receita, ate};
        const QString date = pagas ? QStringLiteral("D.DtPag") : QStringLiteral("D.DtDesp");
        QString where = QStringLiteral("D.E = ? AND %1 <= ?").arg(date);
        if (pagas)
            where += QStringLiteral(" AND D.DtPag IS NOT NULL");
        where += typeCondition(QStringLiteral("D.TipoProc"), c, f, params);
        return sums(db, QStringLiteral("D.Valor"), QStringLiteral("D.CodCondominio"), QStringLiteral("TDespesa D"), where,
                    params, scope);
    };
    const auto gastos = despesas(false, false);
    const auto receitas = despesas(true, false);
    const auto pagas = despesas(false, true);
    const auto recebidas = despesas(true, true);
    db::Params pr{QStringLiteral("A"), ate};
    const QString recebidoWhere = QStringLiteral("L.TipoDoc = ? AND R.Data <= ?") + typeCondition(QStringLiteral("A.TipoProc"), c, f, pr);
    const auto recebido = sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"),
                               QStringLiteral("TLinhasRecibo L INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                              "INNER JOIN TAviso A ON L.CodDoc = A.CodAviso"),
                               recebidoWhere, pr, scope);
    // Credits count with current management: their amount less what receipts used of them, both by the date.
    std::map<QString, Money> creditos;
    std::map<QString, Money> usados;
    if (c) {
        creditos = sums(db, QStringLiteral("C.Valor"), QStringLiteral("C.CodCondominio"), QStringLiteral("TCredito C"),
                        QStringLiteral("C.Data <= ?"), {ate}, scope);
        usados = sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"),
                      QStringLiteral("TLinhasRecibo L INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                     "INNER JOIN TCredito C ON L.CodDoc = C.CodCredito"),
                      QStringLiteral("L.TipoDoc = ? AND R.Data <= ? AND C.Data <= ?"), {QStringLiteral("C"), ate, ate}, scope);
    }
    std::map<QString, Money> abertura;
    for (const bool reserva : {false, true}) {
        if (reserva ? !f : !c)
            continue;
        const auto zonas = sums(db, reserva ? QStringLiteral("Z.SaldoInicialFR") : QStringLiteral("Z.SaldoInicial"),
                                QStringLiteral("Z.CodCondominio"), QStringLiteral("TZona Z"), QStringLiteral("1 = 1"), {}, scope);
        for (const auto& [code, value] : zonas)
            abertura[code] += value;
    }
    context.step(1, 2);

    ListingReport report;
    report.number = 32;
    report.captionText = txt::ContasCorrentes;
    report.tabela1.columns = FILE_LOCAL::kColumns;
    using FILE_LOCAL::of;
    for (const auto& [code, nome] : condominios) {
        const Money credito = of(creditos, code) - of(usados, code);
        const Money inicial = of(abertura, code);
        CondominiumBalances b;
        b.economico = of(emitidos, code) - of(gastos, code) + of(receitas, code) + inicial;
        b.caixa = of(recebido, code) + credito - of(pagas, code) + of(recebidas, code) + inicial;
        b.aReceber = of(emitidos, code) - of(recebido, code) - credito + of(receitas, code) - of(recebidas, code);
        b.aPagar = of(gastos, code) - of(pagas, code);
        report.tabela1.add({code, nome, b.economico, b.caixa, b.aReceber, b.aPagar});
    }
    context.step(2, 2);

    report.values.set(QStringLiteral("data"), texto(txt::Ate_10276, context.languageOffset) + u' ' + dates::format(ate));
    report.values.set(QStringLiteral("gestor"), gestorNome.isEmpty() ? QString() : QStringLiteral("Gestor: ") + gestorNome);
    report.layout = [](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        report::Tabulation tab({QStringLiteral("economico"), QStringLiteral("caixa"), QStringLiteral("aReceber"),
                                QStringLiteral("aPagar")});
        for (const db::Row& r : tabela1) {
            report::Values t;
            t.set(QStringLiteral("codigo"), r.text(u"Campo1"));
            t.set(QStringLiteral("nome"), r.text(u"Campo2"));
            tab.add(t, {r.money(u"Campo3"), r.money(u"Campo4"), r.money(u"Campo5"), r.money(u"Campo6")});
        }
        report::Values v;
        tab.writeTo(v);
        return v;
    };
    return report;
}

void registerCondominiumsAccountReport(report::ReportRegistry& registry)
{
    using Request = CondominiumsAccountRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("gestor", &Request::gestor)
        .custom("ate", [](Request& r, const QString& v) {
            r.ate = report::OptionFields<Request>::parse<QDate>(QStringLiteral("ate"), v);
        })
        .field("correntes", &Request::correntes)
        .field("fundo", &Request::fundoReserva);
    registerListing<Request>(registry, report::ReportNumber<Request>{32}, &listaContaCorrenteCondominios, std::move(f));
}

} // namespace lumiro::listings
