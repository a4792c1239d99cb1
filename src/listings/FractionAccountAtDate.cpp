#include "FractionAccountAtDate.h"

#include "listings/AccountFigures.h"
#include "listings/AccountRows.h"
#include "listings/Sums.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
#include <memory>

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

// A notice as the listing writes it: its columns read once.
struct Notice {
    std::int64_t codigo = 0;
    QString numero;
    QString fraccao;
    db::Value zona;
    std::int64_t pagador = 0;
    QString descricao;   // its own, or its processing's when its own is blank
    Money valor;         // as stored
    Money debito;
    QDate emissao;
    bool semPagamento = false;   // its stored debit is its whole value
};

// The columns of a notice row, read in this order by readNotice().
const QString kNoticeColumns = QStringLiteral(
    "A.CodAviso, A.NAviso, A.CodFraccao, A.CodZona, A.CodPagador, A.Descricao, P.Descricao AS DescricaoProc, A.Valor, "
    "A.Debito, A.DtEmissao, CASE WHEN A.Valor = A.Debito THEN 1 ELSE 0 END AS SemPagamento");

Notice readNotice(const db::Row& a)
{
    Notice n;
    n.codigo = a.at(0).toInt();
    n.numero = a.at(1).toText();
    n.fraccao = a.at(2).toText();
    n.zona = a.at(3);
    n.pagador = a.at(4).toInt();
    n.descricao = a.at(5).toText();
    if (n.descricao.trimmed().isEmpty())
        n.descricao = a.at(6).toText();
    n.valor = a.at(7).toMoney();
    n.debito = a.at(8).toMoney();
    n.emissao = a.at(9).toDate();
    n.semPagamento = a.at(10).toInt() != 0;
    return n;
}

// What a notice's payment lines add up to on receipts dated in the period
// and after its end, each line rounded to cents first; `dentro` and `depois`
// tell whether there was any line at all.
struct Paid {
    Money noPeriodo;
    Money aposFim;
    bool dentro = false;
    bool depois = false;
};

struct Reader {
    db::Database& db;
    QString condominio;
    QStringList fraccoes;
    QDate start;
    QDate end;
    WorkRows& rows;

    void notice(const QString& kind, const Notice& a, Money debito, Money credito)
    {
        // Written value by value: a listing writes thousands of rows.
        db::Params row;
        row.reserve(12);
        row.emplace_back(kAviso);
        row.emplace_back(a.descricao);
        row.emplace_back(debito);
        row.emplace_back(credito);
        row.emplace_back(kind);
        row.emplace_back(a.numero);
        row.emplace_back(condominio);
        row.emplace_back(a.fraccao);
        row.emplace_back(a.emissao);
        row.emplace_back(a.pagador);
        row.emplace_back(a.zona);
        row.emplace_back(a.codigo);
        rows.add(std::move(row));
    }
    void credit(const QString& kind, const db::Row& c, const QDate& date, Money debito, Money credito)
    {
        rows.add({kCredito, c.text(u"Descricao"), debito, credito, kind, c.text(u"NCredito"), condominio,
                  c.text(u"CodFraccao"), date, c.integer(u"CodPagador"), c[u"CodZona"], c.integer(u"CodCredito")});
    }

    // The condominium's notices of the marked fractions that `where` (its
    // values in `whereParams`) selects, in code order. A notice whose
    // processing is missing is still read.
    std::vector<Notice> notices(const QString& where, const db::Params& whereParams) const
    {
        db::Params params{condominio};
        params.insert(params.end(), whereParams.begin(), whereParams.end());
        MarkedFractions marked(fraccoes);
        std::vector<Notice> out;
        db.forEach(QStringLiteral("SELECT %1 FROM TAviso A LEFT JOIN TProcessamento P ON A.CodProc = P.CodProcessamento "
                                  "WHERE A.CodCondominio = ? AND %2")
                       .arg(kNoticeColumns, where),
                   params, [&out, &marked](const db::Row& a) {
                       if (marked.contains(a.at(2).toText()))
                           out.push_back(readNotice(a));
                       return true;
                   });
        std::sort(out.begin(), out.end(), [](const Notice& x, const Notice& y) { return x.codigo < y.codigo; });
        return out;
    }

    // The payment lines of `notices` (their keys in order) on the
    // condominium's receipts dated from the start, per notice: what was paid
    // in the period and after its end. A receipt pays its own condominium's
    // notices: the receipts are taken by condominium and read first, then
    // their lines, which are kept when they pay one of the notices already
    // read (looking each line's notice up costs more than reading them once).
    std::map<std::int64_t, Paid> payments(const std::vector<std::int64_t>& notices) const
    {
        std::map<std::int64_t, Paid> out;
        db.forEach(QStringLiteral("SELECT L.CodDoc, CASE WHEN R.Data <= ? THEN 1 ELSE 0 END AS NoPeriodo, L.Valor "
                                  "FROM TRecibo R CROSS JOIN TLinhasRecibo L "
                                  "WHERE L.CodRecibo = R.CodRecibo AND R.CodCondominio = ? AND L.TipoDoc = ? AND R.Data >= ?"),
                   {end, condominio, kAviso, start}, [&out, &notices](const db::Row& l) {
                       // By position: CodDoc, NoPeriodo, Valor.
                       const std::int64_t aviso = l.at(0).toInt();
                       if (!std::binary_search(notices.begin(), notices.end(), aviso))
                           return true;
                       Paid& p = out[aviso];
                       const Money valor = l.at(2).toMoney().roundHalfEven(2);
                       if (l.at(1).toInt() != 0) {
                           p.noPeriodo += valor;
                           p.dentro = true;
                       } else {
                           p.aposFim += valor;
                           p.depois = true;
                       }
                       return true;
                   });
        return out;
    }

    // The uses of the condominium's credits of the marked fractions created
    // up to the end (from the start only with `createdFromStart`) on
    // receipts of the period, one per credit and receipt date, in that order:
    // kind f for a credit created in the period, kind g for an older one,
    // the f rows first.
    void creditUses(bool createdFromStart)
    {
        db::Params params{condominio, kCredito, end};
        QString created = QStringLiteral("C.Data <= ?");
        if (createdFromStart) {
            created += QStringLiteral(" AND C.Data >= ?");
            params.emplace_back(start);
        }
        params.emplace_back(start);
        params.emplace_back(end);
        const QString fractions = inCodes(QStringLiteral("C.CodFraccao"), fraccoes, params);
        std::vector<db::Row> older;
        auto write = [this](const QString& kind, const db::Row& c) {
            // What was used on that day counts against the payer; nothing is credited again.
            credit(kind, c, c.date(u"DataRecibo"), c.at(7).toMoney(), Money());
        };
        db.forEach(QStringLiteral("SELECT C.CodCredito, C.Descricao, C.CodPagador, C.CodFraccao, C.NCredito, F.CodZona, "
                                  "R.Data AS DataRecibo, %1 AS Soma, C.Data FROM TCredito C "
                                  "INNER JOIN TLinhasRecibo L ON L.CodDoc = C.CodCredito "
                                  "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                  "LEFT JOIN TFraccao F ON F.CodCondominio = C.CodCondominio AND F.CodFraccao = C.CodFraccao "
                                  "WHERE C.CodCondominio = ? AND L.TipoDoc = ? AND %2 AND R.Data >= ? AND R.Data <= ? AND %3 "
                                  "GROUP BY C.CodCredito, C.Descricao, C.CodPagador, C.CodFraccao, C.NCredito, F.CodZona, "
                                  "R.Data, C.Data ORDER BY C.CodCredito, R.Data")
                       .arg(roundedSumSql(QStringLiteral("L.Valor"), Rounding::HalfEven), created, fractions),
                   params, [&](const db::Row& c) {
                       if (c.date(u"Data") >= start)
                           write(QStringLiteral("f"), c);
                       else
                           older.push_back(c);
                       return true;
                   });
        for (const db::Row& c : older)
            write(QStringLiteral("g"), c);
    }
};

void readRows(db::Database& db, const FractionAccountRequest& r, const QString& code, const ListingContext& context,
              WorkRows& rows)
{
    const bool atraso = r.listagem == AccountListing::PorLiquidar;
    Reader read{db, code, r.fraccoes, r.period.from(), r.period.to(context.today), rows};
    const QDate& s = read.start;
    const QDate& e = read.end;

    // The notices issued up to the end (from the start for the values
    // overdue) and what was paid of them in the period and after: one read of
    // each. Those issued before the start count only by what was paid of
    // them in the period (kind d).
    std::vector<Notice> issued = atraso ? read.notices(QStringLiteral("A.DtEmissao >= ? AND A.DtEmissao <= ?"), {s, e})
                                        : read.notices(QStringLiteral("A.DtEmissao <= ?"), {e});
    std::map<std::int64_t, Paid> paid;
    {
        std::vector<std::int64_t> codes;
        codes.reserve(issued.size());
        for (const Notice& a : issued)
            codes.push_back(a.codigo);
        paid = read.payments(codes);
    }
    std::vector<Notice> older;
    if (!atraso) {
        const auto first = std::stable_partition(issued.begin(), issued.end(), [&s](const Notice& a) { return !(a.emissao < s); });
        older.assign(std::make_move_iterator(first), std::make_move_iterator(issued.end()));
        issued.erase(first, issued.end());
    }
    // Each issued notice's payments, in the notices' order (both by code).
    std::vector<Paid> paidIssued(issued.size());
    {
        auto p = paid.begin();
        for (std::size_t i = 0; i < issued.size(); ++i) {
            while (p != paid.end() && p->first < issued[i].codigo)
                ++p;
            if (p != paid.end() && p->first == issued[i].codigo)
                paidIssued[i] = p->second;
        }
    }
    // a: paid in the period; the notices written are remembered for kind b.
    std::vector<char> written(issued.size(), 0);
    for (std::size_t i = 0; i < issued.size(); ++i) {
        const Notice& a = issued[i];
        const Paid& p = paidIssued[i];
        if (!p.dentro)
            continue;
        const Money valor = a.valor.roundHalfEven(2);
        // The values overdue leave out what was settled in the period.
        if (atraso && (valor <= Money() || p.noPeriodo == valor))
            continue;
        read.notice(QStringLiteral("a"), a, valor, p.noPeriodo);
        written[i] = 1;
    }
    // b: paid after the end.
    for (std::size_t i = 0; i < issued.size(); ++i) {
        const Notice& a = issued[i];
        const Paid& p = paidIssued[i];
        if (!p.depois)
            continue;
        const Money valor = a.valor.roundHalfEven(2);
        if (atraso && (valor == Money() || p.aposFim == Money()))
            continue;
        Money debito;
        if (!written[i])
            debito = atraso ? a.debito.roundHalfEven(2) + p.aposFim : valor;
        read.notice(QStringLiteral("b"), a, debito, Money());
    }
    context.step(1, 4);
    // c: nothing paid.
    for (const Notice& a : issued)
        if (a.semPagamento)
            read.notice(QStringLiteral("c"), a, a.valor.roundHalfEven(2), Money());
    // d: older notices paid in the period, in code order.
    for (const Notice& a : older) {
        const auto p = paid.find(a.codigo);
        if (p != paid.end() && p->second.dentro)
            read.notice(QStringLiteral("d"), a, Money(), p->second.noPeriodo);
    }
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
                       read.credit(QStringLiteral("e"), c, c.date(u"Data"), Money(),
                                   c.money(u"Valor").roundHalfEven(2));
                       return true;
                   });
    }
    // f: their uses in the period; g: the uses of older credits.
    read.creditUses(atraso);
    context.step(3, 4);
}

report::Values layOut(const FractionAccountRequest& r, const QString& code, const AccountNames& names,
                      const std::vector<db::Row>& tabela1)
{
    report::Tabulation tab({QStringLiteral("debito"), QStringLiteral("credito")});
    tab.setLevels({{.pageBreak = r.quebrarPagina}});
    tab.addBalance(QStringLiteral("saldo"), QStringLiteral("debito"), QStringLiteral("credito"), Money(), true);
    report::Values v;
    if (!tabela1.empty()) {
        // The columns found once for the table; each row's group and name read once.
        const std::vector<int> at = columnPositions(
            tabela1.front(), {u"Campo1", u"Campo2", u"Campo3", u"Campo4", u"Campo11", u"Campo13", u"Campo14", u"Campo15"});
        struct Key {
            QString group;   // by fraction, or by payer
            QString name;    // the fraction, or the payer's name
        };
        std::vector<Key> keys;
        keys.reserve(tabela1.size());
        for (const db::Row& row : tabela1) {
            if (r.agruparEntidade) {
                const std::int64_t payer = row.at(at[7]).toInt();
                keys.push_back({QString::number(payer), names.payer(payer)});
            } else {
                const QString fraccao = row.at(at[5]).toText();
                keys.push_back({fraccao, fraccao});
            }
        }
        // By fraction, or by payer's name then payer; within each, the rows as written.
        std::vector<std::size_t> order(tabela1.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            if (keys[a].name != keys[b].name)
                return keys[a].name < keys[b].name;
            return keys[a].group < keys[b].group;
        });
        const QString data = QStringLiteral("data");
        const QString credito = QStringLiteral("credito");
        const QString numero = QStringLiteral("numero");
        const QString descricao = QStringLiteral("descricao");
        const QString fraccaoName = QStringLiteral("fraccao");
        const QString* group = nullptr;
        report::Values header;
        for (const std::size_t i : order) {
            const db::Row& row = tabela1[i];
            const QString fraccao = row.at(at[5]).toText().trimmed();
            report::Values t;
            t.set(data, row.at(at[6]).toDate());
            t.set(credito, row.at(at[0]).toText() == kCredito);
            t.set(numero, row.at(at[4]).toText());
            t.set(descricao, row.at(at[1]).toText());
            t.set(fraccaoName, fraccao);
            // A group's header is made when the group starts.
            if (!group || *group != keys[i].group) {
                header = report::Values();
                header.set(fraccaoName, fraccao);
                header.set(QStringLiteral("nomeFraccao"), names.fraction(code, row.at(at[5]).toText()));
                header.set(QStringLiteral("pagador"), keys[i].name);
            }
            group = &keys[i].group;
            tab.add(std::move(t), {row.at(at[2]).toMoney(), row.at(at[3]).toMoney()}, keys[i].group, header);
        }
    }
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
    ListingReport report = accountReport(fractionAccountAtDateReport(request), FILE_LOCAL::kColumns);
    FILE_LOCAL::readRows(db, request, code, context, report.tabela1);
    if (!context.step(4, 4))
        return Cancelled{};

    auto names = std::make_shared<AccountNames>();
    names->readFractions(db, code);
    names->readPayers(db, report.tabela1, QStringLiteral("Campo15"));

    const bool atraso = request.listagem == AccountListing::PorLiquidar;
    report.values.set(QStringLiteral("condominio"), condominium.codigo);
    report.values.set(QStringLiteral("nomeCondominio"), condominium.nome);
    report.values.set(QStringLiteral("valoresPorLiquidar"), atraso);
    report.values.set(QStringLiteral("tituloListagem"),
                      atraso ? texto(txt::ValoresEmAtrasoExcluindoPagamentos, context.languageOffset) : QString());
    report.values.set(QStringLiteral("periodo"),
                      periodText(request.period, kUpToTodayJoinedWithA, context.today, context.languageOffset));
    report.layout = [request, code, names](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, code, *names, tabela1);
    };
    return report;
}

void registerFractionAccountAtDateReports(report::ReportRegistry& registry)
{
    registerFractionListing(registry, {40, 41}, &listaContaCorrenteExclPagPost);
}

} // namespace lumiro::listings
