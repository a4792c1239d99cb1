#include "CondominiumsAccount.h"

#include "listings/AccountRows.h"
#include "listings/ListingFilters.h"
#include "listings/Sums.h"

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

// The condominiums listed, restricted in the queries by a subquery on the
// same criteria.
struct Scope {
    QString where;       // on TCondominio aliased K
    db::Params params;
};

// Sums per condominium, one per column asked: each column an SQL
// expression of the row's value rounded to cents (written "%1") that is
// Null or 0 where the row does not count. Grouped by the condominium alone,
// the rows are added in the order an index gives them, never sorted first.
using ColumnSums = std::map<QString, std::vector<Money>>;

// `params` holds the values of the columns' "?" and then those of `where`.
ColumnSums sums(db::Database& db, const QString& value, const QString& key, const QStringList& columns,
                const QString& from, const QString& where, db::Params params, const Scope& scope)
{
    const QString rounded = roundedValueSql(value, Rounding::HalfEven);
    QStringList select;
    for (const QString& column : columns)
        select << QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(QString(column).arg(rounded));
    ColumnSums out;
    params.insert(params.end(), scope.params.begin(), scope.params.end());
    const std::size_t count = std::size_t(columns.size());
    db.forEach(QStringLiteral("SELECT %1 AS Chave, %2 FROM %3 WHERE %4 AND %1 IN (SELECT K.CodCondominio FROM TCondominio K "
                              "WHERE %5) GROUP BY %1")
                   .arg(key, select.join(QStringLiteral(", ")), from, where, scope.where),
               params, [&out, count](const db::Row& r) {
                   std::vector<Money>& sums = out[r.at(0).toText()];
                   sums.resize(count);
                   for (std::size_t i = 0; i < count; ++i)
                       sums[i] += r.at(int(i) + 1).toMoney();
                   return true;
               });
    return out;
}

// Column `i` of `code` (0 when the condominium has no rows).
Money of(const ColumnSums& m, const QString& code, std::size_t i = 0)
{
    const auto it = m.find(code);
    return it == m.end() || i >= it->second.size() ? Money() : it->second[i];
}

// The condition on a row's processing type that keeps the rows of the
// scope listed: the reserve fund's, current management's (a document of no
// processing is current management) or, with both, every row (empty).
QString inScope(const QString& column, bool correntes, bool fundo, db::Params& params)
{
    if (correntes && fundo)
        return QString();
    params.emplace_back(kFundo);
    return fundo ? column + QStringLiteral(" = ?")
                 : QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(column);
}

// `where` and `condition` joined by AND (`condition` may be empty).
QString both(const QString& where, const QString& condition)
{
    return condition.isEmpty() ? where : where + QStringLiteral(" AND ") + condition;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaContaCorrenteCondominios(db::Database& db, const CondominiumsAccountRequest& request,
                                             const ListingContext& context)
{
    using F = CondominiumsAccountField;
    if (!request.correntes && !request.fundoReserva)
        return Refusal{txt::SeleccioneUmDosValores, int(F::Valores)};
    const auto filtro = condominiumAndManager(db, request.condominio, int(F::Condominio), request.gestor, int(F::Gestor));
    if (const auto* refusal = std::get_if<Refusal>(&filtro))
        return *refusal;
    const CondominiumAndManager& lido = std::get<CondominiumAndManager>(filtro);
    FILE_LOCAL::Scope scope;
    if (!lido.condominio.isEmpty()) {
        scope.where = QStringLiteral("K.CodCondominio = ?");
        scope.params.emplace_back(lido.condominio);
    }
    QString gestorNome;
    if (!lido.gestor.isEmpty()) {
        gestorNome = request.gestor.trimmed();
        scope.where += (scope.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("K.CodGestor = ?");
        scope.params.emplace_back(lido.gestor);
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
    using FILE_LOCAL::both;
    using FILE_LOCAL::inScope;
    using FILE_LOCAL::sums;

    db::Params avisosParams{ate};
    const QString avisosWhere = both(QStringLiteral("A.DtEmissao <= ?"), inScope(QStringLiteral("A.TipoProc"), c, f, avisosParams));
    const auto avisos = sums(db, QStringLiteral("A.Valor"), QStringLiteral("A.CodCondominio"), {QStringLiteral("%1")},
                             QStringLiteral("TAviso A"), avisosWhere, avisosParams, scope);
    // Expenses and revenues of the scope, dated or paid by the day, in one
    // reading: expenses dated, revenues dated, expenses paid, revenues paid.
    db::Params despesasParams{true, ate, true, ate, true, ate, true, ate, ate, ate};
    const QString despesasWhere = both(QStringLiteral("(D.DtDesp <= ? OR D.DtPag <= ?)"),
                                       inScope(QStringLiteral("D.TipoProc"), c, f, despesasParams));
    const auto despesas = sums(db, QStringLiteral("D.Valor"), QStringLiteral("D.CodCondominio"),
                               {QStringLiteral("CASE WHEN D.E = ? THEN 0 WHEN D.DtDesp <= ? THEN %1 END"),
                                QStringLiteral("CASE WHEN D.E = ? AND D.DtDesp <= ? THEN %1 END"),
                                QStringLiteral("CASE WHEN D.E = ? THEN 0 WHEN D.DtPag <= ? THEN %1 END"),
                                QStringLiteral("CASE WHEN D.E = ? AND D.DtPag <= ? THEN %1 END")},
                               QStringLiteral("TDespesa D"), despesasWhere, despesasParams, scope);
    // Receipt lines by the day: of notices, of any charge, as the balance
    // sheet reads them, and, with current management, of credits dated by
    // the day (what receipts used of them), read together.
    const QString recibos = QStringLiteral("TRecibo R INNER JOIN TLinhasRecibo L ON L.CodRecibo = R.CodRecibo");
    const auto linhas =
        c ? sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"),
                 {QStringLiteral("CASE WHEN L.TipoDoc = ? THEN %1 END"), QStringLiteral("CASE WHEN L.TipoDoc = ? THEN %1 END")},
                 recibos,
                 QStringLiteral("R.Data <= ? AND (L.TipoDoc = ? OR (L.TipoDoc = ? AND L.CodDoc IN "
                                "(SELECT C.CodCredito FROM TCredito C WHERE C.Data <= ?)))"),
                 {QStringLiteral("A"), QStringLiteral("C"), ate, QStringLiteral("A"), QStringLiteral("C"), ate}, scope)
          : FILE_LOCAL::ColumnSums();
    // The lines of reserve-fund notices, where one scope is listed without
    // the other: the fund's notices are read once, not looked up line by line.
    const auto linhasFundo =
        c != f ? sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"), {QStringLiteral("%1")}, recibos,
                      QStringLiteral("R.Data <= ? AND L.TipoDoc = ? AND L.CodDoc IN (SELECT A.CodAviso FROM TAviso A "
                                     "WHERE A.TipoProc = ?)"),
                      {ate, QStringLiteral("A"), FILE_LOCAL::kFundo}, scope)
               : FILE_LOCAL::ColumnSums();
    // Credits count with current management: their amount less what receipts used of them, both by the day.
    const auto creditos = c ? sums(db, QStringLiteral("C.Valor"), QStringLiteral("C.CodCondominio"), {QStringLiteral("%1")},
                                   QStringLiteral("TCredito C"), QStringLiteral("C.Data <= ?"), {ate}, scope)
                            : FILE_LOCAL::ColumnSums();
    // Opening balances of the zones, of each scope listed.
    auto abertura = [&](bool listed, const QString& column) {
        return listed ? sums(db, column, QStringLiteral("Z.CodCondominio"), {QStringLiteral("%1")}, QStringLiteral("TZona Z"),
                             QStringLiteral("1 = 1"), {}, scope)
                      : FILE_LOCAL::ColumnSums();
    };
    const auto aberturaCorrente = abertura(c, QStringLiteral("Z.SaldoInicial"));
    const auto aberturaFundo = abertura(f, QStringLiteral("Z.SaldoInicialFR"));
    context.step(1, 2);

    ListingReport report = accountReport(32, FILE_LOCAL::kColumns);
    using FILE_LOCAL::of;
    for (const auto& [code, nome] : condominios) {
        const Money emitidos = of(avisos, code);
        const Money gastos = of(despesas, code, 0);
        const Money receitas = of(despesas, code, 1);
        const Money pagas = of(despesas, code, 2);
        const Money recebidas = of(despesas, code, 3);
        const Money fundoRecebido = of(linhasFundo, code);
        const Money recebido = c && f ? of(linhas, code, 0) : f ? fundoRecebido : of(linhas, code, 0) - fundoRecebido;
        const Money credito = of(creditos, code) - of(linhas, code, 1);
        const Money inicial = of(aberturaCorrente, code) + of(aberturaFundo, code);
        CondominiumBalances b;
        b.economico = emitidos - gastos + receitas + inicial;
        b.caixa = recebido + credito - pagas + recebidas + inicial;
        b.aReceber = emitidos - recebido - credito + receitas - recebidas;
        b.aPagar = gastos - pagas;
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
