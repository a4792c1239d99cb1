/*
 * Builds the third parties' balance of an exercise and prints it as reports 17, 19 and 20.
 * thirdPartyBalance() sums each zone's shares of the condominium's documents into one
 * ThirdPartyAccount per zone and third party, then lays out every zone against every third party,
 * both in name order. figuresOf() turns an account into its start, debit, credit and end figures.
 * thirdPartyBalanceListing() fills the raw table from those rows and builds the report values,
 * grouped by zone or merged per third party. registerThirdPartyBalanceReports() fixes the
 * request's flags for each report number before calling the listing.
 */
#include "ThirdPartyBalance.h"

#include "yearend/ExerciseReads.h"

#include "listings/Sums.h"

#include "core/CondominiumChoice.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace lumiro::yearend {

// Adds field by field, so zone or party totals can be built by summing accounts.
ThirdPartyAccount& ThirdPartyAccount::operator+=(const ThirdPartyAccount& o)
{
    devidoCondominio += o.devidoCondominio;
    devidoTerceiro += o.devidoTerceiro;
    despesas += o.despesas;
    receitas += o.receitas;
    pagas += o.pagas;
    cobradas += o.cobradas;
    return *this;
}

// Worked example: devidoTerceiro 100 and devidoCondominio 30 give inicial 70; pagas 50 and
// receitas 20 give debitos 70; despesas 40 and cobradas 10 give creditos 50; final is 70 + 70 − 50
// = 90, positive, so the third party owes the condominium.
ThirdPartyFigures figuresOf(const ThirdPartyAccount& a)
{
    ThirdPartyFigures f;
    f.inicial = a.devidoTerceiro - a.devidoCondominio;
    f.debitos = a.pagas + a.receitas;
    f.creditos = a.despesas + a.cobradas;
    f.final = f.inicial + f.debitos - f.creditos;
    return f;
}

Reading<ThirdPartyBalance> thirdPartyBalance(db::Database& db, const QString& codCondominio, int exercicio,
                                             const std::optional<QDate>& ate)
{
    const std::optional<BudgetDates> budget = budgetDates(db, codCondominio, exercicio);
    if (!budget)
        return Reading<ThirdPartyBalance>::refused(txt::OrcamentoInexistente);
    // The period runs from the budget's start to `ate` or the budget's end; a refusal from
    // reportPeriod() is passed on unchanged.
    const Reading<ReportPeriod> period = reportPeriod(*budget, ate, openBudgetDates());
    if (!period)
        return Reading<ThirdPartyBalance>::refused(period.refusal());
    ThirdPartyBalance out;
    out.period = period.value();
    const db::Value s = out.period.start, e = out.period.end;

    // The zones' shares of the condominium's documents, by zone, third party,
    // kind and the spans of the document's and the payment's days.
    std::map<std::pair<std::int64_t, std::int64_t>, ThirdPartyAccount> accounts;
    std::map<std::int64_t, QString> parties;
    // The binds follow the placeholders' order: the document day's span bounds, the payment day's
    // span bounds, then the condominium. Each share is rounded half-even to cents inside the sum,
    // so the groups add already-rounded amounts.
    db.forEach(QStringLiteral("SELECT l.CodZona, d.CodFornecedor, d.E, %1 AS data, %2 AS pago, %3 AS soma "
                              "FROM TDespesa d INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa "
                              "WHERE d.CodCondominio = ? AND d.CodFornecedor IS NOT NULL "
                              "GROUP BY l.CodZona, d.CodFornecedor, d.E, 4, 5")
                   .arg(spanSql(QStringLiteral("d.DtDesp")), spanSql(QStringLiteral("d.DtPag")),
                        listings::roundedSumSql(QStringLiteral("l.Valor"), listings::Rounding::HalfEven)),
               {s, e, s, e, codCondominio}, [&](const db::Row& r) {
                   ThirdPartyAccount& a = accounts[{r.at(0).toInt(), r.at(1).toInt()}];
                   const bool receita = r.at(2).toBool();
                   const std::int64_t data = r.at(3).toInt(), pago = r.at(4).toInt();
                   const Money valor = r.at(5).toMoney();
                   // A document dated before the start and not paid before it opens the balance;
                   // if it is also paid in the period, it counts again under pagas or cobradas
                   // below. The three tests are independent, so one group can feed up to two
                   // fields.
                   if (data == Antes && pago != Antes)
                       (receita ? a.devidoTerceiro : a.devidoCondominio) += valor;
                   if (data == Periodo)
                       (receita ? a.receitas : a.despesas) += valor;
                   if (pago == Periodo)
                       (receita ? a.cobradas : a.pagas) += valor;
                   return true;
               });
    // Names come from every third party with a document of the condominium. A party with no zone
    // shares still gets a row in every zone, with an all-zero account.
    for (const db::Row& r : db.query(QStringLiteral("SELECT DISTINCT f.CodFornecedor, f.Nome FROM TFornecedor f "
                                                    "INNER JOIN TDespesa d ON d.CodFornecedor = f.CodFornecedor "
                                                    "WHERE d.CodCondominio = ?"),
                                     {codCondominio}))
        parties[r.integer(u"CodFornecedor")] = r.text(u"Nome");
    std::vector<std::pair<std::int64_t, QString>> byName(parties.begin(), parties.end());
    // Ties on name fall back to the code, so third parties with equal names keep a fixed order.
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) {
        if (const int c = text::compare(a.second, b.second))
            return c < 0;
        return a.first < b.first;
    });
    std::vector<std::pair<std::int64_t, QString>> zones;
    for (const db::Row& r : db.query(QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE CodCondominio = ?"), {codCondominio}))
        zones.emplace_back(r.integer(u"CodZona"), r.text(u"Nome"));
    std::sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
        if (const int c = text::compare(a.second, b.second))
            return c < 0;
        return a.first < b.first;
    });
    // The rows are zone-major: each zone's rows are contiguous, which the grouping in
    // thirdPartyBalanceListing() relies on.
    for (const auto& [zona, nomeZona] : zones)
        for (const auto& [fornecedor, nome] : byName) {
            const auto found = accounts.find({zona, fornecedor});
            out.rows.push_back({zona, nomeZona, fornecedor, nome, found == accounts.end() ? ThirdPartyAccount{} : found->second});
        }
    return out;
}

int thirdPartyBalanceReport(const ThirdPartyBalanceRequest& request)
{
    // porZonas decides first, so a request by zones is always 17, whatever excluirNulos says.
    return request.porZonas ? 17 : request.excluirNulos ? 20 : 19;
}

namespace {
namespace FILE_LOCAL {

// Writes the four figures under the names the report layouts read.
void setFigures(report::Values& v, const ThirdPartyFigures& f)
{
    v.set(QStringLiteral("inicial"), f.inicial);
    v.set(QStringLiteral("debitos"), f.debitos);
    v.set(QStringLiteral("creditos"), f.creditos);
    v.set(QStringLiteral("final"), f.final);
}

} // namespace FILE_LOCAL
} // namespace

listings::ListingOutcome thirdPartyBalanceListing(db::Database& db, const ThirdPartyBalanceRequest& request,
                                                  const listings::ListingContext& context)
{
    using namespace FILE_LOCAL;
    // Refuses before any reading when the condominium or exercise is not accepted.
    const auto accepted = exerciseCondominium(db, request.condominio, request.exercicio);
    if (const auto* refusal = std::get_if<listings::Refusal>(&accepted))
        return *refusal;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(accepted);
    const int lang = context.languageOffset;
    const Reading<ThirdPartyBalance> read = thirdPartyBalance(db, condominium.codigo, request.exercicio, request.ate);
    if (!read)
        return periodRefusal(read.refusal());
    const ThirdPartyBalance& b = read.value();

    listings::ListingReport report;
    report.number = thirdPartyBalanceReport(request);
    report.captionText = txt::BalancoDeFornecedores;
    report.tabela1.columns = {QStringLiteral("Campo2"), QStringLiteral("Campo4"), QStringLiteral("Campo5"),
                              QStringLiteral("Campo6"), QStringLiteral("Campo7"), QStringLiteral("Campo11")};
    // The raw table gets every row, zero or not; leaving zero rows out happens only in the report
    // values below.
    for (const ThirdPartyRow& r : b.rows) {
        const ThirdPartyFigures f = figuresOf(r.conta);
        report.tabela1.add({r.nome, f.inicial, f.debitos, f.creditos, f.final, r.codZona});
    }

    // By zones: every zone with its rows; without: each third party over
    // the zones, in name order. A row all of zeros is left out when asked.
    const bool excluir = request.excluirNulos;
    report::Values& v = report.values;
    ThirdPartyAccount total;
    if (request.porZonas) {
        // The outer loop does not advance i itself: the inner loop consumes one zone's run of rows
        // and leaves i at the next zone's first row.
        for (std::size_t i = 0; i < b.rows.size();) {
            const std::int64_t zona = b.rows[i].codZona;
            report::Values& grupo = v.append(QStringLiteral("grupos"));
            grupo.set(QStringLiteral("zona"), b.rows[i].zona);
            ThirdPartyAccount daZona;
            for (; i < b.rows.size() && b.rows[i].codZona == zona; ++i) {
                const ThirdPartyFigures f = figuresOf(b.rows[i].conta);
                // The zone's total takes the account before the zero test, so a row left out still
                // counts in its zone's and the grand total.
                daZona += b.rows[i].conta;
                if (excluir && f.zero())
                    continue;
                report::Values& linha = grupo.append(QStringLiteral("linhas"));
                linha.set(QStringLiteral("nome"), b.rows[i].nome);
                setFigures(linha, f);
            }
            setFigures(grupo.append(QStringLiteral("total")), figuresOf(daZona));
            total += daZona;
        }
    } else {
        // A third party enters `order` at its first row, which follows the name order of the first
        // zone, so the merged lines stay in name order.
        std::vector<std::int64_t> order;
        std::map<std::int64_t, std::pair<QString, ThirdPartyAccount>> byParty;
        for (const ThirdPartyRow& r : b.rows) {
            if (!byParty.contains(r.fornecedor))
                order.push_back(r.fornecedor);
            byParty[r.fornecedor].first = r.nome;
            byParty[r.fornecedor].second += r.conta;
        }
        report::Values& grupo = v.append(QStringLiteral("grupos"));
        grupo.set(QStringLiteral("zona"), QString());
        for (const std::int64_t f : order) {
            const auto& [nome, conta] = byParty[f];
            // As with zones, an excluded party still adds to the total; here the single group's
            // total equals the grand total.
            total += conta;
            if (excluir && figuresOf(conta).zero())
                continue;
            report::Values& linha = grupo.append(QStringLiteral("linhas"));
            linha.set(QStringLiteral("nome"), nome);
            setFigures(linha, figuresOf(conta));
        }
        setFigures(grupo.append(QStringLiteral("total")), figuresOf(total));
    }
    // The grand total sits beside the groups, for both layouts.
    setFigures(v.append(QStringLiteral("total")), figuresOf(total));
    v.set(QStringLiteral("porZonas"), request.porZonas);
    v.set(QStringLiteral("excluir"), excluir);
    v.set(QStringLiteral("condominio"), condominium.nome);
    v.set(QStringLiteral("tituloRelatorio"),
          reportTitle(request.titulo, texto(txt::BalancoDeTerceirosDoExercicioDe, lang),
                      texto(txt::BalancoDeTerceirosDoExercicio, lang), request.exercicio, b.period.start, b.period.end));
    v.set(QStringLiteral("periodo"), periodText(b.period.start, b.period.end, lang));
    return report;
}

void registerThirdPartyBalanceReports(report::ReportRegistry& registry)
{
    using Request = ThirdPartyBalanceRequest;
    // Only 17 exposes "excluir"; for 19 and 20 the report number itself decides whether zero rows
    // are left out.
    for (const int number : {17, 19, 20}) {
        report::OptionFields<Request> f = exerciseOptions<Request>();
        if (number == 17)
            f.field("excluir", &Request::excluirNulos);
        listings::registerListing<Request>(
            registry, report::ReportNumber<Request>{number},
            [number](db::Database& db, const Request& request, const listings::ListingContext& context) {
                // The caller's request is copied so the flags can be forced to match the number
                // being printed.
                Request own = request;
                own.porZonas = number == 17;
                if (number != 17)
                    own.excluirNulos = number == 20;
                return thirdPartyBalanceListing(db, own, context);
            },
            std::move(f));
    }
}

} // namespace lumiro::yearend
