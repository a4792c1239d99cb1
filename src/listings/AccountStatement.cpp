#include "AccountStatement.h"

#include "listings/AccountFigures.h"
#include "listings/AccountRows.h"
#include "listings/Sums.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

// Tabela1, per payer an opening row, then its documents: the payer's name
// (Campo1, opening row), the description (Campo2), the movement (Campo3), the
// opening balance (Campo4, opening row), the balance after the row (Campo5),
// the document's kind, "A" notice, "R" receipt, "C" credit (Campo12), the
// fraction (Campo13), the date (Campo14), the number (Campo15), the payer's
// place in the listing from 1 (Campo16) and its key (Campo17).
const QStringList kColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                           QStringLiteral("Campo4"),  QStringLiteral("Campo5"),  QStringLiteral("Campo12"),
                           QStringLiteral("Campo13"), QStringLiteral("Campo14"), QStringLiteral("Campo15"),
                           QStringLiteral("Campo16"), QStringLiteral("Campo17")};

const QString kA = QStringLiteral("A");
const QString kR = QStringLiteral("R");
const QString kC = QStringLiteral("C");

struct Document {
    QDate data;
    int ordem = 0;   // notices, then receipts, then credits on one day
    std::int64_t numero = 0;
    QString tipo;
    QString fraccao;
    QString descricao;
    Money movimento;
};

// The documents of a condominium's marked fractions, per payer.
struct Reader {
    db::Database& db;
    QString condominio;
    QStringList fraccoes;

    // The sum of `column` over `from`, for the condominium's `condominioColumn`,
    // the marked fractions of `fractionColumn` and the rows `extra` (its
    // values in `extraParams`) says, per payer of `payerColumn`.
    Sums perPayer(const QString& from, const QString& column, const QString& condominioColumn,
                  const QString& fractionColumn, const QString& extra, const db::Params& extraParams,
                  const QString& payerColumn) const
    {
        db::Params params{condominio};
        params.insert(params.end(), extraParams.begin(), extraParams.end());
        const QString where = condominioColumn + QStringLiteral(" = ? AND ") + extra + QStringLiteral(" AND ")
                              + inCodes(fractionColumn, fraccoes, params);
        return sumsBy(db, {.from = from, .column = column, .where = where, .params = params}, payerColumn);
    }

    // What receipts dated as `dates` says paid of the marked fractions'
    // notices ("A") or used of their credits ("C") in the receipt's own
    // condominium, per payer of the receipt.
    Sums receiptLines(const QString& tipo, const QString& dates, const db::Params& dateParams) const
    {
        const bool aviso = tipo == kA;
        db::Params extra{tipo};
        extra.insert(extra.end(), dateParams.begin(), dateParams.end());
        return perPayer(QStringLiteral("TLinhasRecibo L INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo INNER JOIN ")
                            + (aviso ? QStringLiteral("TAviso D ON L.CodDoc = D.CodAviso AND D.CodCondominio = R.CodCondominio")
                                     : QStringLiteral("TCredito D ON L.CodDoc = D.CodCredito AND D.CodCondominio = R.CodCondominio")),
                        QStringLiteral("L.Valor"), QStringLiteral("R.CodCondominio"), QStringLiteral("D.CodFraccao"),
                        QStringLiteral("L.TipoDoc = ? AND ") + dates, extra, QStringLiteral("R.CodPagador"));
    }

    // Of `candidates`, the payers with a notice on a marked fraction, by
    // name, then key.
    std::vector<std::pair<std::int64_t, QString>> payers(const std::vector<std::int64_t>& candidates) const
    {
        std::vector<std::pair<std::int64_t, QString>> out;
        if (candidates.empty())
            return out;
        db::Params params;
        const QString among = inCodes(QStringLiteral("P.CodPagador"), candidates, params);
        params.emplace_back(condominio);
        const QString fractions = inCodes(QStringLiteral("A.CodFraccao"), fraccoes, params);
        db.forEach(QStringLiteral("SELECT P.CodPagador, P.Nome FROM TPagador P WHERE %1 AND EXISTS (SELECT 1 FROM TAviso A "
                                  "WHERE A.CodPagador = P.CodPagador AND A.CodCondominio = ? AND %2) "
                                  "ORDER BY P.Nome, P.CodPagador")
                       .arg(among, fractions),
                   params, [&out](const db::Row& r) {
                       out.emplace_back(r.at(0).toInt(), r.at(1).toText());
                       return true;
                   });
        return out;
    }

    // The documents of the period, per payer.
    std::map<std::int64_t, std::vector<Document>> documents(const QDate& start, const QDate& end) const
    {
        std::map<std::int64_t, std::vector<Document>> out;
        // The condominium's notices and credits of the marked fractions, whatever their dates, by
        // key: a receipt line of the period counts when it pays one of them. Reading them once
        // costs less than looking each line's document up.
        std::vector<std::int64_t> avisos;
        std::vector<std::int64_t> creditos;
        MarkedFractions marked(fraccoes);
        {
            db.forEach(QStringLiteral("SELECT A.CodAviso, CASE WHEN A.DtEmissao >= ? AND A.DtEmissao <= ? THEN 1 ELSE 0 END "
                                      "AS NoPeriodo, A.CodPagador, A.NAviso, A.CodFraccao, A.Descricao, "
                                      "P.Descricao AS DescricaoProc, A.Valor, A.DtEmissao FROM TAviso A "
                                      "LEFT JOIN TProcessamento P ON A.CodProc = P.CodProcessamento "
                                      "WHERE A.CodCondominio = ?"),
                       {start, end, condominio}, [&out, &avisos, &marked](const db::Row& a) {
                           // By position: CodAviso, NoPeriodo, CodPagador, NAviso, CodFraccao, Descricao,
                           // DescricaoProc, Valor, DtEmissao.
                           if (!marked.contains(a.at(4).toText()))
                               return true;
                           avisos.push_back(a.at(0).toInt());
                           if (a.at(1).toInt() == 0)
                               return true;
                           // The processing's description, or the notice's own (also when the processing is gone).
                           const QString proc = a.at(6).toText();
                           out[a.at(2).toInt()].push_back({a.at(8).toDate(), 0, a.at(3).toInt(), kA, a.at(4).toText(),
                                                           proc.trimmed().isEmpty() ? a.at(5).toText() : proc,
                                                           -a.at(7).toMoney().roundHalfEven(2)});
                           return true;
                       });
        }
        {
            db.forEach(QStringLiteral("SELECT C.CodCredito, CASE WHEN C.Data >= ? AND C.Data <= ? THEN 1 ELSE 0 END AS NoPeriodo, "
                                      "C.CodPagador, C.NCredito, C.CodFraccao, C.Descricao, C.Valor, C.Data "
                                      "FROM TCredito C WHERE C.CodCondominio = ?"),
                       {start, end, condominio}, [&out, &creditos, &marked](const db::Row& c) {
                           // By position: CodCredito, NoPeriodo, CodPagador, NCredito, CodFraccao, Descricao, Valor, Data.
                           if (!marked.contains(c.at(4).toText()))
                               return true;
                           creditos.push_back(c.at(0).toInt());
                           if (c.at(1).toInt() == 0)
                               return true;
                           out[c.at(2).toInt()].push_back({c.at(7).toDate(), 3, c.at(3).toInt(), kC, c.at(4).toText(),
                                                           c.at(5).toText(), c.at(6).toMoney().roundHalfEven(2)});
                           return true;
                       });
        }
        std::sort(avisos.begin(), avisos.end());
        std::sort(creditos.begin(), creditos.end());
        {
            // A receipt's notice lines and its credit lines, each kind summed apart (every line
            // rounded to cents first).
            struct Receipt {
                std::int64_t pagador = 0;
                std::int64_t numero = 0;
                QDate data;
                Money avisos;
                Money creditos;
                bool temAvisos = false;
                bool temCreditos = false;
            };
            std::map<std::int64_t, Receipt> receipts;
            db.forEach(QStringLiteral("SELECT R.CodRecibo, R.CodPagador, R.NRecibo, R.Data, "
                                      "CASE WHEN L.TipoDoc = 'A' THEN 1 WHEN L.TipoDoc = 'C' THEN 2 ELSE 0 END AS Tipo, "
                                      "L.CodDoc, L.Valor FROM TRecibo R CROSS JOIN TLinhasRecibo L "
                                      "WHERE L.CodRecibo = R.CodRecibo AND R.CodCondominio = ? AND R.Data >= ? AND R.Data <= ?"),
                       {condominio, start, end}, [&](const db::Row& r) {
                           // By position: CodRecibo, CodPagador, NRecibo, Data, Tipo, CodDoc, Valor.
                           const std::int64_t tipo = r.at(4).toInt();
                           const std::vector<std::int64_t>* of = tipo == 1 ? &avisos : tipo == 2 ? &creditos : nullptr;
                           if (!of || !std::binary_search(of->begin(), of->end(), r.at(5).toInt()))
                               return true;
                           Receipt& receipt = receipts[r.at(0).toInt()];
                           if (!receipt.temAvisos && !receipt.temCreditos) {
                               receipt.pagador = r.at(1).toInt();
                               receipt.numero = r.at(2).toInt();
                               receipt.data = r.at(3).toDate();
                           }
                           const Money valor = r.at(6).toMoney().roundHalfEven(2);
                           if (tipo == 1) {
                               receipt.avisos += valor;
                               receipt.temAvisos = true;
                           } else {
                               receipt.creditos += valor;
                               receipt.temCreditos = true;
                           }
                           return true;
                       });
            for (const auto& [code, r] : receipts) {
                // A receipt's credits used count against the payer, on a row of their own.
                if (r.temAvisos)
                    out[r.pagador].push_back({r.data, 1, r.numero, kR, QString(), QString(), r.avisos});
                if (r.temCreditos)
                    out[r.pagador].push_back({r.data, 2, r.numero, kR, QString(), QString(), -r.creditos});
            }
        }
        for (auto& [payer, docs] : out)
            std::stable_sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) {
                if (a.data != b.data)
                    return a.data < b.data;
                if (a.ordem != b.ordem)
                    return a.ordem < b.ordem;
                return a.numero < b.numero;
            });
        return out;
    }
};

report::Values layOut(bool quebrar, const std::vector<db::Row>& tabela1)
{
    report::Tabulation tab({QStringLiteral("movimento")});
    tab.setLevels({{.pageBreak = quebrar}});
    tab.setRowMarks(false);
    report::Values v;
    if (!tabela1.empty()) {
        // The columns found once for the table.
        const std::vector<int> at = columnPositions(tabela1.front(), {u"Campo1", u"Campo2", u"Campo3", u"Campo4", u"Campo5",
                                                                      u"Campo12", u"Campo13", u"Campo14", u"Campo15", u"Campo16"});
        // Each payer's closing balance, for its heading's total line.
        std::map<std::int64_t, Money> closing;
        for (const db::Row& row : tabela1)
            closing[row.at(at[9]).toInt()] = row.at(at[4]).toMoney();
        const QString aviso = QStringLiteral("aviso");
        const QString recibo = QStringLiteral("recibo");
        const QString credito = QStringLiteral("credito");
        const QString fraccao = QStringLiteral("fraccao");
        const QString data = QStringLiteral("data");
        const QString numero = QStringLiteral("numero");
        const QString descricao = QStringLiteral("descricao");
        const QString saldo = QStringLiteral("saldo");
        report::Values header;
        std::int64_t groupSeq = -1;
        QString group;
        for (const db::Row& row : tabela1) {
            const std::int64_t seq = row.at(at[9]).toInt();
            if (seq != groupSeq) {
                groupSeq = seq;
                group = QString::number(seq);
            }
            const QString tipo = row.at(at[5]).toText();
            if (tipo.isEmpty()) {
                // The opening row heads the payer's section.
                header = report::Values();
                header.set(QStringLiteral("pagador"), row.at(at[0]).toText());
                header.set(QStringLiteral("saldoInicial"), row.at(at[3]).toMoney());
                header.set(QStringLiteral("saldoFinal"), closing[seq]);
                continue;
            }
            report::Values t;
            // Its six texts: fraction, date, number, description, balance and the movement.
            t.reserve(6);
            t.set(aviso, tipo == kA);
            t.set(recibo, tipo == kR);
            t.set(credito, tipo == kC);
            t.set(fraccao, row.at(at[6]).toText().trimmed());
            t.set(data, row.at(at[7]).toDate());
            t.set(numero, row.at(at[8]).toInt());
            t.set(descricao, row.at(at[1]).toText());
            t.set(saldo, row.at(at[4]).toMoney());
            tab.add(std::move(t), {row.at(at[2]).toMoney()}, group, header);
        }
    }
    tab.writeTo(v);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaExtractoCC(db::Database& db, const FractionAccountRequest& request, const ListingContext& context)
{
    const std::variant<Refusal, CondominiumAcceptance> chosen = acceptFractionChoice(db, request);
    if (const auto* refused = std::get_if<Refusal>(&chosen))
        return *refused;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(chosen);
    if (!context.step(0, 3))
        return Cancelled{};
    const QDate start = request.period.from();
    const QDate end = request.period.end.value_or(QDate(2100, 12, 31));
    const FILE_LOCAL::Reader read{db, condominium.codigo, request.fraccoes};

    // The opening balance: receipts and credits less notices before the start.
    const Sums avisos = read.perPayer(QStringLiteral("TAviso A"), QStringLiteral("A.Valor"), QStringLiteral("A.CodCondominio"),
                                      QStringLiteral("A.CodFraccao"), QStringLiteral("A.DtEmissao < ?"), {start},
                                      QStringLiteral("A.CodPagador"));
    const Sums creditos = read.perPayer(QStringLiteral("TCredito C"), QStringLiteral("C.Valor"), QStringLiteral("C.CodCondominio"),
                                        QStringLiteral("C.CodFraccao"), QStringLiteral("C.Data < ?"), {start},
                                        QStringLiteral("C.CodPagador"));
    const Sums pagos = read.receiptLines(FILE_LOCAL::kA, QStringLiteral("R.Data < ?"), {start});
    const Sums usados = read.receiptLines(FILE_LOCAL::kC, QStringLiteral("R.Data < ?"), {start});
    context.step(1, 3);
    const auto documents = read.documents(start, end);
    context.step(2, 3);

    ListingReport report = accountReport(63, FILE_LOCAL::kColumns);
    std::int64_t seq = 0;
    std::vector<std::int64_t> withDocuments;
    for (const auto& [payer, docs] : documents)
        if (!docs.empty())
            withDocuments.push_back(payer);
    for (const auto& [payer, nome] : read.payers(withDocuments)) {
        const auto docs = documents.find(payer);
        if (docs == documents.end() || docs->second.empty())
            continue;
        ++seq;
        Money saldo = pagos.of(payer) - usados.of(payer) + creditos.of(payer) - avisos.of(payer);
        report.tabela1.add({nome, db::Value(), db::Value(), saldo, saldo, db::Value(), db::Value(), db::Value(),
                            db::Value(), seq, payer});
        for (const FILE_LOCAL::Document& d : docs->second) {
            saldo += d.movimento;
            // Written value by value: a statement writes thousands of rows.
            db::Params row;
            row.reserve(11);
            row.emplace_back();
            row.emplace_back(d.descricao);
            row.emplace_back(d.movimento);
            row.emplace_back();
            row.emplace_back(saldo);
            row.emplace_back(d.tipo);
            row.emplace_back(d.fraccao);
            row.emplace_back(d.data);
            row.emplace_back(d.numero);
            row.emplace_back(seq);
            row.emplace_back(payer);
            report.tabela1.add(std::move(row));
        }
    }
    if (!context.step(3, 3))
        return Cancelled{};
    report.values.set(QStringLiteral("condominio"), condominium.nome);
    report.layout = [quebrar = request.quebrarPagina](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(quebrar, tabela1);
    };
    return report;
}

void registerAccountStatementReport(report::ReportRegistry& registry)
{
    registerFractionListing(registry, {63}, &listaExtractoCC);
}

} // namespace lumiro::listings
