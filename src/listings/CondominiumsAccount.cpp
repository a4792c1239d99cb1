#include "CondominiumsAccount.h"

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

// Sums per condominium and kind of row: `kind` is an SQL expression of a
// small whole number (bits telling, say, reserve fund and revenue), each
// kind summed apart, so that one reading of a table serves every figure.
using KindSums = std::map<QString, std::map<int, Money>>;

KindSums sums(db::Database& db, const QString& sum, const QString& key, const QString& kind, const QString& from,
              const QString& where, db::Params params, const Scope& scope)
{
    KindSums out;
    params.insert(params.end(), scope.params.begin(), scope.params.end());
    db.forEach(QStringLiteral("SELECT %1 AS Chave, %2 AS Tipo, %3 AS Soma FROM %4 WHERE %5 AND %1 IN (SELECT "
                              "K.CodCondominio FROM TCondominio K WHERE %6) GROUP BY 1, 2")
                   .arg(key, kind, roundedSumSql(sum, Rounding::HalfEven), from, where, scope.where),
               params, [&out](const db::Row& r) {
                   out[r.text(u"Chave")][int(r.integer(u"Tipo"))] += r.at(2).toMoney();
                   return true;
               });
    return out;
}

// The sum of the kinds of `code` that `counted` accepts.
template <typename Counted>
Money of(const KindSums& m, const QString& code, Counted counted)
{
    Money total;
    const auto it = m.find(code);
    if (it != m.end())
        for (const auto& [kind, value] : it->second)
            if (counted(kind))
                total += value;
    return total;
}

// The kinds' bits: a row of the reserve fund; an extraordinary revenue (else
// an expense); a document dated by the day; a document paid by the day.
enum Kind { Fundo = 1, Receita = 2, Datado = 4, Pago = 8 };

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
    using FILE_LOCAL::sums;
    using K = FILE_LOCAL::Kind;
    // A row of the reserve fund or of current management (a document of no processing is current management).
    auto fundo = [](const QString& column) {
        return QStringLiteral("CASE WHEN %1 = ? THEN %2 ELSE 0 END").arg(column).arg(int(K::Fundo));
    };
    auto inScope = [c, f](int kind) { return (kind & K::Fundo) ? f : c; };

    const auto avisos = sums(db, QStringLiteral("A.Valor"), QStringLiteral("A.CodCondominio"), fundo(QStringLiteral("A.TipoProc")),
                             QStringLiteral("TAviso A"), QStringLiteral("A.DtEmissao <= ?"), {FILE_LOCAL::kFundo, ate}, scope);
    // Expenses and revenues, dated or paid by the day, in one reading.
    const auto despesas = sums(
        db, QStringLiteral("D.Valor"), QStringLiteral("D.CodCondominio"),
        fundo(QStringLiteral("D.TipoProc"))
            + QStringLiteral(" + CASE WHEN D.E = ? THEN %1 ELSE 0 END + CASE WHEN D.DtDesp <= ? THEN %2 ELSE 0 END "
                             "+ CASE WHEN D.DtPag <= ? THEN %3 ELSE 0 END")
                  .arg(int(K::Receita))
                  .arg(int(K::Datado))
                  .arg(int(K::Pago)),
        QStringLiteral("TDespesa D"), QStringLiteral("(D.DtDesp <= ? OR D.DtPag <= ?)"),
        {FILE_LOCAL::kFundo, true, ate, ate, ate, ate}, scope);
    // Receipt lines of notices by the day, of any charge, as the balance sheet reads them.
    const auto linhas = sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"), QStringLiteral("0"),
                             QStringLiteral("TLinhasRecibo L INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo"),
                             QStringLiteral("L.TipoDoc = ? AND R.Data <= ?"), {QStringLiteral("A"), ate}, scope);
    // Of those, the lines of reserve-fund notices, where one scope is listed
    // without the other: the fund's notices are read once, not looked up line by line.
    const auto linhasFundo =
        c != f ? sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"), QStringLiteral("0"),
                      QStringLiteral("TLinhasRecibo L INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo"),
                      QStringLiteral("R.Data <= ? AND L.TipoDoc = ? AND L.CodDoc IN (SELECT A.CodAviso FROM TAviso A "
                                     "WHERE A.TipoProc = ?)"),
                      {ate, QStringLiteral("A"), FILE_LOCAL::kFundo}, scope)
               : FILE_LOCAL::KindSums();
    // Credits count with current management: their amount less what receipts used of them, both by the day.
    FILE_LOCAL::KindSums creditos;
    FILE_LOCAL::KindSums usados;
    if (c) {
        creditos = sums(db, QStringLiteral("C.Valor"), QStringLiteral("C.CodCondominio"), QStringLiteral("0"),
                        QStringLiteral("TCredito C"), QStringLiteral("C.Data <= ?"), {ate}, scope);
        usados = sums(db, QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"), QStringLiteral("0"),
                      QStringLiteral("TLinhasRecibo L INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                     "INNER JOIN TCredito C ON L.CodDoc = C.CodCredito"),
                      QStringLiteral("L.TipoDoc = ? AND R.Data <= ? AND C.Data <= ?"), {QStringLiteral("C"), ate, ate},
                      scope);
    }
    FILE_LOCAL::KindSums abertura;
    for (const bool reserva : {false, true}) {
        if (reserva ? !f : !c)
            continue;
        const auto zonas = sums(db, reserva ? QStringLiteral("Z.SaldoInicialFR") : QStringLiteral("Z.SaldoInicial"),
                                QStringLiteral("Z.CodCondominio"), QStringLiteral("0"), QStringLiteral("TZona Z"),
                                QStringLiteral("1 = 1"), {}, scope);
        for (const auto& [code, byKind] : zonas)
            for (const auto& [kind, value] : byKind)
                abertura[code][kind] += value;
    }
    context.step(1, 2);

    ListingReport report;
    report.number = 32;
    report.captionText = txt::ContasCorrentes;
    report.tabela1.columns = FILE_LOCAL::kColumns;
    using FILE_LOCAL::of;
    auto all = [](int) { return true; };
    for (const auto& [code, nome] : condominios) {
        const Money emitidos = of(avisos, code, inScope);
        const Money gastos = of(despesas, code, [&](int k) { return !(k & K::Receita) && (k & K::Datado) && inScope(k); });
        const Money receitas = of(despesas, code, [&](int k) { return (k & K::Receita) && (k & K::Datado) && inScope(k); });
        const Money pagas = of(despesas, code, [&](int k) { return !(k & K::Receita) && (k & K::Pago) && inScope(k); });
        const Money recebidas = of(despesas, code, [&](int k) { return (k & K::Receita) && (k & K::Pago) && inScope(k); });
        const Money avisosRecebidos = of(linhas, code, all);
        const Money fundoRecebido = of(linhasFundo, code, all);
        const Money recebido = c && f ? avisosRecebidos : f ? fundoRecebido : avisosRecebidos - fundoRecebido;
        const Money credito = of(creditos, code, all) - of(usados, code, all);
        const Money inicial = of(abertura, code, all);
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
