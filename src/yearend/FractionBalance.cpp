/*
 * Builds the fractions' balance of an exercise and turns it into reports 21, 22 and 23.
 * fractionBalance() settles the report period, sums notices, their receipt lines, credits and
 * credit uses into one FractionAccount per fraction key and payer, then walks the condominium's
 * fractions sorted by zone name, zone and code, making one row per fraction or per fraction and
 * payer. fractionBalanceListing() checks the condominium, calls it, and fills both the flat table
 * and the nested groups, fractions and payers values, deriving every shown figure with figuresOf()
 * from summed accounts. registerFractionBalanceReports() wires each report number to the listing,
 * and the number fixes the request's mode.
 */
#include "FractionBalance.h"

#include "listings/AccountFigures.h"
#include "yearend/ExerciseReads.h"

#include "listings/Sums.h"

#include "core/CondominiumChoice.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace lumiro::yearend {

// Adds each of the nine components field by field, so payer accounts can be merged into a
// fraction's, a zone's or the grand total before any figures are derived.
FractionAccount& FractionAccount::operator+=(const FractionAccount& o)
{
    emitidoAntes += o.emitidoAntes;
    recebidoAntes += o.recebidoAntes;
    emitidoPeriodo += o.emitidoPeriodo;
    recebidoPeriodo += o.recebidoPeriodo;
    creditosAntes += o.creditosAntes;
    creditosPeriodo += o.creditosPeriodo;
    usadosAntes += o.usadosAntes;
    usadosPeriodo += o.usadosPeriodo;
    usadosAntigosPeriodo += o.usadosAntigosPeriodo;
    return *this;
}

FractionFigures figuresOf(const FractionAccount& a)
{
    FractionFigures f;
    // Brought forward is what was paid and credited before the start, less older credits spent
    // then, less what was charged then. Example: 80 received, 5 used, 10 credited and 100 issued
    // gives 80 - 5 + 10 - 100 = -15.
    f.transitado = a.recebidoAntes - a.usadosAntes + a.creditosAntes - a.emitidoAntes;
    f.emitido = a.emitidoPeriodo;
    // Older credits used in the period are taken from the period's receipts, while credits of the
    // period are netted only against their own uses on the next line.
    f.recebido = a.recebidoPeriodo - a.usadosAntigosPeriodo;
    f.creditos = a.creditosPeriodo - a.usadosPeriodo;
    // Continuing the example: 50 issued, 60 received with 5 of older credits used and no new
    // credits gives -15 + 55 + 0 - 50 = -10, so the fraction still owes 10.
    f.saldo = f.transitado + f.recebido + f.creditos - f.emitido;
    return f;
}

namespace {
namespace FILE_LOCAL {

// Every grouped amount in the queries below is summed through this one helper with half-even
// rounding.
QString roundedSum(const QString& column)
{
    return listings::roundedSumSql(column, listings::Rounding::HalfEven);
}

// Holds only what the fraction query yields. permilagem stays empty when the column is NULL
// instead of reading as zero.
struct Fraction {
    QString codigo, nome, zona;
    std::int64_t codZona = 0, proprietario = 0, inquilino = 0;
    std::optional<Money> permilagem;
};

} // namespace FILE_LOCAL
} // namespace

Reading<FractionBalance> fractionBalance(db::Database& db, const QString& codCondominio, int exercicio,
                                         const std::optional<QDate>& ate, bool porPagador)
{
    using namespace FILE_LOCAL;
    // Any refusal from reportPeriod() is returned as it is, before any document is read.
    const Reading<ReportPeriod> period =
        reportPeriod(db, codCondominio, exercicio, ate, ReportPeriod{QDate(1900, 1, 1), QDate(2100, 12, 31)});
    if (!period)
        return Reading<FractionBalance>::refused(period.refusal());
    FractionBalance out;
    out.period = period.value();
    // Each spanSql() fragment binds the start and then the end. That is why every parameter list
    // below opens with s, e for each fragment and only then gives the condominium code.
    const db::Value s = out.period.start, e = out.period.end;

    // Every account of the condominium by fraction and payer, one grouped
    // query per kind of document.
    std::map<QString, std::map<std::int64_t, FractionAccount>> accounts;
    // Keys go through fractionKey() here and in the fraction loop below, so a code read from a
    // document and the fraction's own code meet in the same entry. operator[] creates a zeroed
    // account on first use.
    const auto account = [&](const db::Value& fraccao, const db::Value& pagador) -> FractionAccount& {
        return accounts[fractionKey(fraccao.toText())][pagador.toInt()];
    };
    // Notices and their payments go by the notice's payer.
    db.forEach(QStringLiteral("SELECT a.CodFraccao, a.CodPagador, %1 AS quando, %2 AS soma FROM TAviso a "
                              "WHERE a.CodCondominio = ? GROUP BY a.CodFraccao, a.CodPagador, 3")
                   .arg(spanSql(QStringLiteral("a.DtEmissao")), roundedSum(QStringLiteral("a.Valor"))),
               {s, e, codCondominio}, [&](const db::Row& r) {
                   const std::int64_t quando = r.at(2).toInt();
                   // Spans above Periodo are dropped. Of the rest, Antes goes to the before field
                   // and any other span to the period field.
                   if (quando <= Periodo)
                       (quando == Antes ? account(r.at(0), r.at(1)).emitidoAntes : account(r.at(0), r.at(1)).emitidoPeriodo) +=
                           r.at(3).toMoney();
                   return true;
               });
    // Only receipt lines of type A, joined to their notice, count as payments of notices. The
    // notice's fraction and payer key the sum, while the receipt's date picks the span.
    db.forEach(QStringLiteral("SELECT a.CodFraccao, a.CodPagador, %1 AS quando, %2 AS soma FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo "
                              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc "
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? GROUP BY a.CodFraccao, a.CodPagador, 3")
                   .arg(spanSql(QStringLiteral("rc.Data")), roundedSum(QStringLiteral("l.Valor"))),
               {s, e, codCondominio, QStringLiteral("A")}, [&](const db::Row& r) {
                   const std::int64_t quando = r.at(2).toInt();
                   if (quando <= Periodo)
                       (quando == Antes ? account(r.at(0), r.at(1)).recebidoAntes : account(r.at(0), r.at(1)).recebidoPeriodo) +=
                           r.at(3).toMoney();
                   return true;
               });
    // Credits go by the credit's payer.
    db.forEach(QStringLiteral("SELECT k.CodFraccao, k.CodPagador, %1 AS quando, %2 AS soma FROM TCredito k "
                              "WHERE k.CodCondominio = ? GROUP BY k.CodFraccao, k.CodPagador, 3")
                   .arg(spanSql(QStringLiteral("k.Data")), roundedSum(QStringLiteral("k.Valor"))),
               {s, e, codCondominio}, [&](const db::Row& r) {
                   const std::int64_t quando = r.at(2).toInt();
                   if (quando <= Periodo)
                       (quando == Antes ? account(r.at(0), r.at(1)).creditosAntes : account(r.at(0), r.at(1)).creditosPeriodo) +=
                           r.at(3).toMoney();
                   return true;
               });
    // Their uses by the receipt's payer: before the start only those of
    // older credits; in the period those of older credits and of the
    // period's; a credit dated after the end counts nowhere.
    db.forEach(QStringLiteral("SELECT k.CodFraccao, rc.CodPagador, %1 AS recibo, %2 AS credito, %3 AS soma "
                              "FROM TLinhasRecibo l INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo "
                              "INNER JOIN TCredito k ON k.CodCredito = l.CodDoc "
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? GROUP BY k.CodFraccao, rc.CodPagador, 3, 4")
                   .arg(spanSql(QStringLiteral("rc.Data")), spanSql(QStringLiteral("k.Data")), roundedSum(QStringLiteral("l.Valor"))),
               {s, e, s, e, codCondominio, QStringLiteral("C")}, [&](const db::Row& r) {
                   // Both dates are placed. The receipt's date decides when the use happened and
                   // the credit's date decides whether the credit was older. Any other pair is
                   // ignored, such as a use before the start of a credit of the period, or either
                   // date after the end.
                   const std::int64_t recibo = r.at(2).toInt(), credito = r.at(3).toInt();
                   const Money valor = r.at(4).toMoney();
                   if (recibo == Antes && credito == Antes)
                       account(r.at(0), r.at(1)).usadosAntes += valor;
                   else if (recibo == Periodo && credito == Antes)
                       account(r.at(0), r.at(1)).usadosAntigosPeriodo += valor;
                   else if (recibo == Periodo && credito == Periodo)
                       account(r.at(0), r.at(1)).usadosPeriodo += valor;
                   return true;
               });

    // The fractions of the zones, zones by name, fractions by code.
    std::vector<Fraction> fractions;
    // The zone must belong to the same condominium, so a fraction whose zone lies in another
    // condominium is left out.
    for (const db::Row& r : db.query(QStringLiteral("SELECT f.CodFraccao, f.Nome, f.Permilagem, f.CodZona, f.CodProprietario, "
                                                    "f.CodInquilino, z.Nome AS zona FROM TFraccao f "
                                                    "INNER JOIN TZona z ON z.CodZona = f.CodZona "
                                                    "WHERE f.CodCondominio = ? AND z.CodCondominio = ?"),
                                     {codCondominio, codCondominio}))
        fractions.push_back({r.text(u"CodFraccao"), r.text(u"Nome"), r.text(u"zona"), r.integer(u"CodZona"),
                             r.integer(u"CodProprietario"), r.integer(u"CodInquilino"),
                             r.isNull(u"Permilagem") ? std::nullopt : std::optional<Money>(r.money(u"Permilagem"))});
    // Orders by zone name first. Equal names fall back to zone code and then fraction code, which
    // keeps each zone's fractions adjacent for the grouping in the listing.
    std::sort(fractions.begin(), fractions.end(), [](const Fraction& a, const Fraction& b) {
        if (const int c = text::compare(a.zona, b.zona))
            return c < 0;
        return std::pair(a.codZona, a.codigo) < std::pair(b.codZona, b.codigo);
    });
    for (const Fraction& f : fractions) {
        FractionRow row;
        row.codFraccao = f.codigo;
        row.nome = f.nome;
        row.permilagem = f.permilagem;
        row.codZona = f.codZona;
        row.zona = f.zona;
        const auto found = accounts.find(fractionKey(f.codigo));
        // Per fraction, every payer's account is merged into one. A fraction with no documents
        // still gets a row, with all zeros.
        if (!porPagador) {
            if (found != accounts.end())
                for (const auto& [pagador, conta] : found->second)
                    row.conta += conta;
            out.rows.push_back(std::move(row));
            continue;
        }
        // Per payer, a fraction with no documents has no payer, so it gets no row.
        if (found == accounts.end())
            continue;
        for (const auto& [pagador, conta] : found->second) {
            // Each payer row copies the fraction's data and replaces only the payer, the role and
            // the account.
            FractionRow p = row;
            p.pagador = pagador;
            // Payer 0 never matches a role. Owner is tested first, so a payer who is both owner
            // and tenant shows as 1.
            p.papel = pagador != 0 && pagador == f.proprietario ? 1 : pagador != 0 && pagador == f.inquilino ? 2 : 0;
            p.conta = conta;
            out.rows.push_back(std::move(p));
        }
    }
    return out;
}

int fractionBalanceReport(const FractionBalanceRequest& request)
{
    // Per payer wins over zones: porPagador with porZonas still gives 23. Otherwise porZonas picks
    // 21 and its absence picks 22.
    return request.porPagador ? 23 : request.porZonas ? 21 : 22;
}

namespace {
namespace FILE_LOCAL {

// The same five keys are written for a payer, a fraction, a zone total and the grand total, so
// each level is read the same way.
void setFigures(report::Values& v, const FractionFigures& f)
{
    v.set(QStringLiteral("transitado"), f.transitado);
    v.set(QStringLiteral("emitido"), f.emitido);
    v.set(QStringLiteral("recebido"), f.recebido);
    v.set(QStringLiteral("creditos"), f.creditos);
    v.set(QStringLiteral("saldo"), f.saldo);
}

// The stored code is trimmed only for display. A missing per-mille is written as an empty string,
// not as zero.
void setFraction(report::Values& v, const FractionRow& r)
{
    v.set(QStringLiteral("codigo"), r.codFraccao.trimmed());
    v.set(QStringLiteral("nome"), r.nome);
    if (r.permilagem)
        v.set(QStringLiteral("permilagem"), *r.permilagem, 3);
    else
        v.set(QStringLiteral("permilagem"), QString());
}

} // namespace FILE_LOCAL
} // namespace

listings::ListingOutcome fractionBalanceListing(db::Database& db, const FractionBalanceRequest& request,
                                                const listings::ListingContext& context)
{
    using namespace FILE_LOCAL;
    // Condominium refusals come first, so the balance is never read for a condominium that was not
    // accepted.
    const auto accepted = exerciseCondominium(db, request.condominio, request.exercicio);
    if (const auto* refusal = std::get_if<listings::Refusal>(&accepted))
        return *refusal;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(accepted);
    const int lang = context.languageOffset;
    const Reading<FractionBalance> read =
        fractionBalance(db, condominium.codigo, request.exercicio, request.ate, request.porPagador);
    // A period refusal is turned into a listing refusal through periodRefusal().
    if (!read)
        return periodRefusal(read.refusal());
    const FractionBalance& b = read.value();

    listings::ListingReport report;
    report.number = fractionBalanceReport(request);
    report.captionText = txt::BalancoDeFraccoes;
    // A missing per-mille becomes a null table value, not zero.
    const auto perMille = [](const FractionRow& r) { return r.permilagem ? db::Value(*r.permilagem) : db::Value(); };
    if (!request.porPagador) {
        // Without payers, the table holds derived figures, with saldo in Campo7 placed before
        // creditos in Campo8.
        report.tabela1.columns = {QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                                  QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6"),
                                  QStringLiteral("Campo7"), QStringLiteral("Campo8"), QStringLiteral("Campo11")};
        for (const FractionRow& r : b.rows) {
            const FractionFigures f = figuresOf(r.conta);
            report.tabela1.add({r.codFraccao, r.nome, perMille(r), f.transitado, f.emitido, f.recebido, f.saldo, f.creditos,
                                r.codZona});
        }
    } else {
        // Per payer, the table carries the raw account components plus the payer and role instead
        // of derived figures, in the column order listed here.
        report.tabela1.columns = {QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                                  QStringLiteral("Campo4"),  QStringLiteral("Campo5"),  QStringLiteral("Campo6"),
                                  QStringLiteral("Campo7"),  QStringLiteral("Campo8"),  QStringLiteral("Campo9"),
                                  QStringLiteral("Campo10"), QStringLiteral("Campo11"), QStringLiteral("Campo15"),
                                  QStringLiteral("Campo16"), QStringLiteral("Campo18"), QStringLiteral("Campo19")};
        for (const FractionRow& r : b.rows) {
            const FractionAccount& a = r.conta;
            report.tabela1.add({r.codFraccao, r.nome, perMille(r), a.recebidoAntes, a.emitidoPeriodo, a.recebidoPeriodo,
                                a.usadosAntes, a.creditosPeriodo, a.creditosAntes, a.emitidoAntes, r.codZona, r.pagador,
                                std::int64_t(r.papel), a.usadosAntigosPeriodo, a.usadosPeriodo});
        }
    }

    // The payers' names, read once.
    std::map<std::int64_t, QString> payers;
    // Codes are collected once per row, so they may repeat; forCodes() gets them all as collected.
    if (request.porPagador) {
        std::vector<db::Value> codes;
        for (const FractionRow& r : b.rows)
            codes.emplace_back(r.pagador);
        listings::forCodes(db, QStringLiteral("SELECT CodPagador, Nome FROM TPagador WHERE CodPagador IN (%1)"), codes,
                           [&](const db::Row& r) { payers[r.integer(u"CodPagador")] = r.text(u"Nome"); });
    }

    // Groups (the zones, or one without a name), the fractions within them
    // and, per payer, the payers within each fraction; every total is the
    // balance of the accounts it adds up.
    report::Values& v = report.values;
    const bool zonas = request.porZonas;
    FractionAccount total;
    std::size_t i = 0;
    // Rows arrive sorted by zone, so each zone's rows are contiguous. Without zones the inner
    // condition always holds and every row falls into one group with no name.
    while (i < b.rows.size()) {
        const std::int64_t codZona = b.rows[i].codZona;
        report::Values& grupo = v.append(QStringLiteral("grupos"));
        grupo.set(QStringLiteral("zona"), zonas ? b.rows[i].zona : QString());
        grupo.set(QStringLiteral("temZona"), zonas);
        FractionAccount daZona;
        while (i < b.rows.size() && (!zonas || b.rows[i].codZona == codZona)) {
            const FractionRow& first = b.rows[i];
            report::Values& fraccao = grupo.append(QStringLiteral("fraccoes"));
            setFraction(fraccao, first);
            FractionAccount daFraccao;
            // A fraction's rows are one run with the same code and zone. Per payer, that run has
            // one row per payer; otherwise it has exactly one row.
            for (; i < b.rows.size() && b.rows[i].codFraccao == first.codFraccao && b.rows[i].codZona == first.codZona; ++i) {
                daFraccao += b.rows[i].conta;
                if (request.porPagador) {
                    report::Values& p = fraccao.append(QStringLiteral("pagadores"));
                    // operator[] yields an empty name for any code the payer query did not return.
                    p.set(QStringLiteral("pagador"), payers[b.rows[i].pagador]);
                    p.set(QStringLiteral("papel"), b.rows[i].papel == 1   ? texto(txt::Proprietario, lang)
                                                   : b.rows[i].papel == 2 ? texto(txt::Inquilino, lang)
                                                                          : QString());
                    setFigures(p, figuresOf(b.rows[i].conta));
                }
            }
            // Fraction, zone and grand totals take their figures from summed accounts, not from
            // adding up figures.
            setFigures(fraccao, figuresOf(daFraccao));
            daZona += daFraccao;
        }
        report::Values& t = grupo.append(QStringLiteral("total"));
        setFigures(t, figuresOf(daZona));
        total += daZona;
    }
    report::Values& t = v.append(QStringLiteral("total"));
    setFigures(t, figuresOf(total));
    v.set(QStringLiteral("condominio"), condominium.nome);
    // The per-payer and per-fraction reports use different title texts. Both take the request's
    // title mode, the exercise and the period bounds.
    v.set(QStringLiteral("tituloRelatorio"),
          request.porPagador
              ? reportTitle(request.titulo, texto(txt::BalancoDasFracoesDoExercicioDe, lang),
                            texto(txt::BalancoDasFracoesDoExercicio, lang), request.exercicio, b.period.start, b.period.end)
              : reportTitle(request.titulo, texto(txt::BalancoDasFraccoesDoExercicioDe, lang),
                            texto(txt::BalancoDasFraccoesDoExercicio, lang), request.exercicio, b.period.start,
                            b.period.end));
    v.set(QStringLiteral("periodo"), periodText(b.period.start, b.period.end, lang));
    v.set(QStringLiteral("agruparZonas"), zonas);
    return report;
}

void registerFractionBalanceReports(report::ReportRegistry& registry)
{
    using Request = FractionBalanceRequest;
    // Each number gets its own option set, and only 23 offers porZonas.
    for (const int number : {21, 22, 23}) {
        report::OptionFields<Request> f = exerciseOptions<Request>();
        if (number == 23)
            f.field("porZonas", &Request::porZonas);
        listings::registerListing<Request>(
            registry, report::ReportNumber<Request>{number},
            [number](db::Database& db, const Request& request, const listings::ListingContext& context) {
                // The report number overrides the request's mode flags: 21 forces zones on, 22
                // forces them off, and 23 sets porPagador and keeps the porZonas chosen. This way
                // fractionBalanceReport() maps the request back to the same number.
                Request own = request;
                own.porPagador = number == 23;
                if (number != 23)
                    own.porZonas = number == 21;
                return fractionBalanceListing(db, own, context);
            },
            std::move(f));
    }
}

} // namespace lumiro::yearend
