#include "FractionAccountAtDate.h"

#include "listings/AccountFigures.h"
#include "listings/Sums.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <map>
#include <memory>
#include <set>

namespace lumiro::listings {

int fractionAccountAtDateReport(const FractionAccountRequest& request)
{
    return request.agruparEntidade ? 41 : 40;
}

namespace {
namespace FILE_LOCAL {

// Tabela1: the document's kind, "A" a notice or "C" a credit (Campo1), its
// description (Campo2), debit and credit (Campo3, Campo4), the row's kind,
// "a" to "g" (Campo10), the document's number (Campo11), the condominium
// (Campo12), the fraction (Campo13), the row's date (Campo14: the issue
// date of a notice, a credit's date, the receipt date of a credit's use), the
// payer (Campo15), the zone (Campo16) and the document's key (Campo17).
const QStringList kColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                           QStringLiteral("Campo4"),  QStringLiteral("Campo10"), QStringLiteral("Campo11"),
                           QStringLiteral("Campo12"), QStringLiteral("Campo13"), QStringLiteral("Campo14"),
                           QStringLiteral("Campo15"), QStringLiteral("Campo16"), QStringLiteral("Campo17")};

const QString kAviso = QStringLiteral("A");
const QString kCredito = QStringLiteral("C");

// A notice's description: its own, or its processing's when its own is blank.
QString noticeDescription(const db::Row& a)
{
    const QString own = a.text(u"Descricao");
    return own.trimmed().isEmpty() ? a.text(u"DescricaoProc") : own;
}

struct Reader {
    db::Database& db;
    QString condominio;
    QStringList fraccoes;
    QDate start;
    QDate end;
    WorkRows& rows;

    void notice(const QString& kind, const db::Row& a, Money debito, Money credito)
    {
        rows.add({kAviso, noticeDescription(a), debito, credito, kind, a.text(u"NAviso"), condominio,
                  a.text(u"CodFraccao"), a.date(u"DtEmissao"), a.integer(u"CodPagador"), a[u"CodZona"],
                  a.integer(u"CodAviso")});
    }
    void credit(const QString& kind, const db::Row& c, const QDate& date, Money debito, Money credito)
    {
        rows.add({kCredito, c.text(u"Descricao"), debito, credito, kind, c.text(u"NCredito"), condominio,
                  c.text(u"CodFraccao"), date, c.integer(u"CodPagador"), c[u"CodZona"], c.integer(u"CodCredito")});
    }

    // The condominium's notices of the marked fractions issued as `issued`
    // says, each with the sum of its payment lines on receipts dated as
    // `paid` says, in code order. A notice whose processing is missing is
    // still read.
    void noticesPaid(const QString& issued, const db::Params& issuedParams, const QString& paid,
                     const db::Params& paidParams, const std::function<void(const db::Row&, Money)>& visit)
    {
        db::Params params{condominio, kAviso};
        params.insert(params.end(), issuedParams.begin(), issuedParams.end());
        params.insert(params.end(), paidParams.begin(), paidParams.end());
        const QString fractions = inCodes(QStringLiteral("A.CodFraccao"), fraccoes, params);
        db.forEach(QStringLiteral("SELECT A.CodAviso, A.NAviso, A.CodFraccao, A.CodZona, A.CodPagador, A.Descricao, "
                                  "P.Descricao AS DescricaoProc, A.Valor, A.Debito, A.DtEmissao, %1 AS Soma "
                                  "FROM TAviso A INNER JOIN TLinhasRecibo L ON L.CodDoc = A.CodAviso "
                                  "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                  "LEFT JOIN TProcessamento P ON A.CodProc = P.CodProcessamento "
                                  "WHERE A.CodCondominio = ? AND L.TipoDoc = ? AND %2 AND %3 AND %4 "
                                  "GROUP BY A.CodAviso, A.NAviso, A.CodFraccao, A.CodZona, A.CodPagador, A.Descricao, "
                                  "P.Descricao, A.Valor, A.Debito, A.DtEmissao ORDER BY A.CodAviso")
                       .arg(roundedSumSql(QStringLiteral("L.Valor"), Rounding::HalfEven), issued, paid, fractions),
                   params, [&](const db::Row& a) {
                       visit(a, a.at(10).toMoney());
                       return true;
                   });
    }

    // The uses of the condominium's credits of the marked fractions created
    // as `created` says, on receipts of the period, one per credit and
    // receipt date, in that order.
    void creditUses(const QString& kind, const QString& created, const db::Params& createdParams)
    {
        db::Params params{condominio, kCredito};
        params.insert(params.end(), createdParams.begin(), createdParams.end());
        params.emplace_back(start);
        params.emplace_back(end);
        const QString fractions = inCodes(QStringLiteral("C.CodFraccao"), fraccoes, params);
        db.forEach(QStringLiteral("SELECT C.CodCredito, C.Descricao, C.CodPagador, C.CodFraccao, C.NCredito, F.CodZona, "
                                  "R.Data AS DataRecibo, %1 AS Soma FROM TCredito C "
                                  "INNER JOIN TLinhasRecibo L ON L.CodDoc = C.CodCredito "
                                  "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                  "LEFT JOIN TFraccao F ON F.CodCondominio = C.CodCondominio AND F.CodFraccao = C.CodFraccao "
                                  "WHERE C.CodCondominio = ? AND L.TipoDoc = ? AND %2 AND R.Data >= ? AND R.Data <= ? AND %3 "
                                  "GROUP BY C.CodCredito, C.Descricao, C.CodPagador, C.CodFraccao, C.NCredito, F.CodZona, "
                                  "R.Data ORDER BY C.CodCredito, R.Data")
                       .arg(roundedSumSql(QStringLiteral("L.Valor"), Rounding::HalfEven), created, fractions),
                   params, [&](const db::Row& c) {
                       // What was used on that day counts against the payer; nothing is credited again.
                       credit(kind, c, c.date(u"DataRecibo"), c.at(7).toMoney(), Money());
                       return true;
                   });
    }
};

Money printed(Money m)
{
    return m.roundHalfEven(2);
}

void readRows(db::Database& db, const FractionAccountRequest& r, const QString& code, const ListingContext& context,
              WorkRows& rows)
{
    const bool atraso = r.listagem == AccountListing::PorLiquidar;
    Reader read{db, code, r.fraccoes, r.period.from(), r.period.to(context.today), rows};
    const QDate& s = read.start;
    const QDate& e = read.end;
    const QString issuedInPeriod = QStringLiteral("A.DtEmissao >= ? AND A.DtEmissao <= ?");

    // a: paid in the period; the notices written are remembered for kind b.
    std::set<std::int64_t> written;
    read.noticesPaid(issuedInPeriod, {s, e}, QStringLiteral("R.Data >= ? AND R.Data <= ?"), {s, e},
                     [&](const db::Row& a, Money soma) {
                         const Money valor = printed(a.money(u"Valor"));
                         // The values overdue leave out what was settled in the period.
                         if (atraso && (valor <= Money() || soma == valor))
                             return;
                         read.notice(QStringLiteral("a"), a, valor, soma);
                         written.insert(a.integer(u"CodAviso"));
                     });
    // b: paid after the end.
    read.noticesPaid(issuedInPeriod, {s, e}, QStringLiteral("R.Data > ?"), {e}, [&](const db::Row& a, Money soma) {
        const Money valor = printed(a.money(u"Valor"));
        if (atraso && (valor == Money() || soma == Money()))
            return;
        Money debito;
        if (!written.contains(a.integer(u"CodAviso")))
            debito = atraso ? printed(a.money(u"Debito")) + soma : valor;
        read.notice(QStringLiteral("b"), a, debito, Money());
    });
    context.step(1, 4);
    // c: nothing paid.
    {
        db::Params params{code, s, e};
        const QString fractions = inCodes(QStringLiteral("A.CodFraccao"), r.fraccoes, params);
        db.forEach(QStringLiteral("SELECT A.CodAviso, A.NAviso, A.CodFraccao, A.CodZona, A.CodPagador, A.Descricao, "
                                  "P.Descricao AS DescricaoProc, A.Valor, A.DtEmissao FROM TAviso A "
                                  "LEFT JOIN TProcessamento P ON A.CodProc = P.CodProcessamento "
                                  "WHERE A.CodCondominio = ? AND A.Valor = A.Debito AND A.DtEmissao >= ? AND A.DtEmissao <= ? "
                                  "AND %1 ORDER BY A.CodAviso")
                       .arg(fractions),
                   params, [&](const db::Row& a) {
                       read.notice(QStringLiteral("c"), a, printed(a.money(u"Valor")), Money());
                       return true;
                   });
    }
    // d: older notices paid in the period.
    if (!atraso)
        read.noticesPaid(QStringLiteral("A.DtEmissao < ?"), {s}, QStringLiteral("R.Data >= ? AND R.Data <= ?"), {s, e},
                         [&](const db::Row& a, Money soma) { read.notice(QStringLiteral("d"), a, Money(), soma); });
    context.step(2, 4);
    if (r.excluirCreditos)
        return;
    // e: credits created in the period.
    {
        db::Params params{code, s, e};
        const QString fractions = inCodes(QStringLiteral("C.CodFraccao"), r.fraccoes, params);
        db.forEach(QStringLiteral("SELECT C.CodCredito, C.Descricao, C.CodPagador, C.CodFraccao, C.Data, C.NCredito, "
                                  "C.Valor, F.CodZona FROM TCredito C "
                                  "LEFT JOIN TFraccao F ON F.CodCondominio = C.CodCondominio AND F.CodFraccao = C.CodFraccao "
                                  "WHERE C.CodCondominio = ? AND C.Data >= ? AND C.Data <= ? AND %1 ORDER BY C.CodCredito")
                       .arg(fractions),
                   params, [&](const db::Row& c) {
                       read.credit(QStringLiteral("e"), c, c.date(u"Data"), Money(), printed(c.money(u"Valor")));
                       return true;
                   });
    }
    // f: their uses in the period; g: the uses of older credits.
    read.creditUses(QStringLiteral("f"), QStringLiteral("C.Data >= ? AND C.Data <= ?"), {s, e});
    if (!atraso)
        read.creditUses(QStringLiteral("g"), QStringLiteral("C.Data < ?"), {s});
    context.step(3, 4);
}

struct Names {
    std::map<QString, QString> fraccoes;
    std::map<std::int64_t, QString> pagadores;
};

report::Values layOut(const FractionAccountRequest& r, const Names& names, const std::vector<db::Row>& tabela1)
{
    report::Tabulation tab({QStringLiteral("debito"), QStringLiteral("credito")});
    tab.setLevels({{.pageBreak = r.quebrarPagina}});
    tab.addBalance(QStringLiteral("saldo"), QStringLiteral("debito"), QStringLiteral("credito"), Money(), true);
    // By fraction, or by payer then fraction; within each, the rows as written.
    std::vector<std::size_t> order(tabela1.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto groupOf = [&](const db::Row& row) {
        return r.agruparEntidade ? QString::number(row.integer(u"Campo15")) : row.text(u"Campo13");
    };
    auto nameOf = [&](const db::Row& row) {
        if (r.agruparEntidade) {
            const auto it = names.pagadores.find(row.integer(u"Campo15"));
            return it == names.pagadores.end() ? QString() : it->second;
        }
        return row.text(u"Campo13");
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const QString na = nameOf(tabela1[a]);
        const QString nb = nameOf(tabela1[b]);
        if (na != nb)
            return na < nb;
        return groupOf(tabela1[a]) < groupOf(tabela1[b]);
    });
    for (const std::size_t i : order) {
        const db::Row& row = tabela1[i];
        const QString fraccao = row.text(u"Campo13");
        const auto fn = names.fraccoes.find(fraccao);
        report::Values t;
        t.set(QStringLiteral("data"), row.date(u"Campo14"));
        t.set(QStringLiteral("credito"), row.text(u"Campo1") == kCredito);
        t.set(QStringLiteral("numero"), row.text(u"Campo11"));
        t.set(QStringLiteral("descricao"), row.text(u"Campo2"));
        t.set(QStringLiteral("fraccao"), fraccao.trimmed());
        report::Values header;
        header.set(QStringLiteral("fraccao"), fraccao.trimmed());
        header.set(QStringLiteral("nomeFraccao"), fn == names.fraccoes.end() ? QString() : fn->second);
        header.set(QStringLiteral("pagador"), nameOf(row));
        tab.add(std::move(t), {row.money(u"Campo3"), row.money(u"Campo4")}, groupOf(row), header);
    }
    report::Values v;
    tab.writeTo(v);
    v.set(QStringLiteral("detalhada"), r.detalhada);
    v.set(QStringLiteral("porEntidade"), r.agruparEntidade);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaContaCorrenteExclPagPost(db::Database& db, const FractionAccountRequest& request,
                                             const ListingContext& context)
{
    const std::variant<Refusal, CondominiumAcceptance> chosen = acceptFractionChoice(db, request);
    if (const auto* refused = std::get_if<Refusal>(&chosen))
        return *refused;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(chosen);
    if (!context.step(0, 4))
        return Cancelled{};

    const QString code = condominium.codigo;
    ListingReport report;
    report.number = fractionAccountAtDateReport(request);
    report.captionText = txt::ContasCorrentes;
    report.tabela1.columns = FILE_LOCAL::kColumns;
    FILE_LOCAL::readRows(db, request, code, context, report.tabela1);
    if (!context.step(4, 4))
        return Cancelled{};

    auto names = std::make_shared<FILE_LOCAL::Names>();
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ?"), {code},
               [&names](const db::Row& r) {
                   names->fraccoes[r.text(u"CodFraccao")] = r.text(u"Nome");
                   return true;
               });
    const qsizetype payerColumn = report.tabela1.columns.indexOf(QStringLiteral("Campo15"));
    std::vector<db::Value> payers;
    for (const db::Params& row : report.tabela1.rows)
        payers.push_back(row[std::size_t(payerColumn)]);
    forCodes(db, QStringLiteral("SELECT CodPagador, Nome FROM TPagador WHERE CodPagador IN (%1)"), payers,
             [&names](const db::Row& r) { names->pagadores[r.integer(u"CodPagador")] = r.text(u"Nome"); });

    const bool atraso = request.listagem == AccountListing::PorLiquidar;
    report.values.set(QStringLiteral("condominio"), condominium.codigo);
    report.values.set(QStringLiteral("nomeCondominio"), condominium.nome);
    report.values.set(QStringLiteral("valoresPorLiquidar"), atraso);
    report.values.set(QStringLiteral("tituloListagem"),
                      atraso ? texto(txt::ValoresEmAtrasoExcluindoPagamentos, context.languageOffset) : QString());
    report.values.set(QStringLiteral("periodo"),
                      periodText(request.period, kUpToTodayJoinedWithA, context.today, context.languageOffset));
    report.layout = [request, names](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, *names, tabela1);
    };
    return report;
}

void registerFractionAccountAtDateReports(report::ReportRegistry& registry)
{
    using Request = FractionAccountRequest;
    for (int number : {40, 41})
        registerListing<Request>(
            registry, report::ReportNumber<Request>{number},
            [](db::Database& db, const Request& request, const ListingContext& context) {
                Request r = request;
                r.fraccoes = storedFractionCodes(r.fraccoes);
                return listaContaCorrenteExclPagPost(db, r, context);
            },
            fractionAccountFields());
}

} // namespace lumiro::listings
