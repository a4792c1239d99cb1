#include "ProcessingAccount.h"

#include "listings/AccountFigures.h"

#include "core/CondominiumChoice.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
#include <set>

namespace lumiro::listings {

int processingAccountReport(bool detalhada)
{
    return detalhada ? 34 : 39;
}

namespace {
namespace FILE_LOCAL {

struct Processing {
    std::int64_t codigo = 0;
    QString condominio;
    QString descricao;
    QDate data;
    QDate dataVenc;
    Money valor;   // the processed value, to cents as the grid shows it
};

struct Receipt {
    std::int64_t codigo = 0;
    QString numero;
    QDate data;
    Money valor;
};

struct Notice {
    std::int64_t codigo = 0;
    std::int64_t processamento = 0;
    QString condominio;
    QString fraccao;
    std::int64_t pagador = 0;
    std::int64_t numero = 0;
    QString descricao;
    QDate emissao;
    Money valor;
    Money pago;
    Money valorGuardado;    // as stored
    Money debitoGuardado;
    std::vector<Receipt> recibos;
    int lugar = 0;   // its processing's place in the grid
};

// An amount as the listings print it: two decimals, halves away from zero.
Money printed(Money m)
{
    return m.roundHalfAway(2);
}

std::vector<db::Value> asValues(const std::vector<std::int64_t>& codes)
{
    return {codes.begin(), codes.end()};
}

report::Values layOut(const ProcessingAccountRequest& r, const std::vector<Processing>& processings,
                      std::vector<Notice>& notices, const std::map<std::int64_t, QString>& pagadores,
                      const std::map<QString, QString>& fraccoes)
{
    std::map<std::int64_t, int> place;   // a processing's place in the grid
    for (std::size_t i = 0; i < processings.size(); ++i)
        place[processings[i].codigo] = int(i);
    auto payerName = [&pagadores](std::int64_t code) {
        const auto it = pagadores.find(code);
        return it != pagadores.end() ? it->second : QString();
    };
    const bool porEntidade = r.agruparEntidade;
    for (Notice& n : notices)
        n.lugar = place[n.processamento];
    std::stable_sort(notices.begin(), notices.end(), [&](const Notice& a, const Notice& b) {
        if (porEntidade) {
            if (const int c = text::compare(payerName(a.pagador), payerName(b.pagador)); c != 0)
                return c < 0;
            if (a.pagador != b.pagador)
                return a.pagador < b.pagador;
        }
        if (a.lugar != b.lugar)
            return a.lugar < b.lugar;
        if (a.fraccao != b.fraccao)
            return a.fraccao < b.fraccao;
        if (a.numero != b.numero)
            return a.numero < b.numero;
        return a.codigo < b.codigo;
    });

    report::Tabulation tab({QStringLiteral("valor"), QStringLiteral("pago"), QStringLiteral("divida")});
    tab.setLevels({{}, {}});
    auto processingHeader = [](const Processing& p, int avisos) {
        report::Values h;
        h.set(QStringLiteral("processamento"), p.descricao);
        h.set(QStringLiteral("dataProc"), p.data);
        h.set(QStringLiteral("dataVenc"), p.dataVenc);
        h.set(QStringLiteral("valorProcessado"), p.valor);
        h.set(QStringLiteral("avisos"), avisos);
        return h;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, int> counts;   // notices by payer (0: any) and processing
    for (const Notice& n : notices)
        ++counts[{porEntidade ? n.pagador : 0, n.processamento}];
    // Each group's header, made once.
    std::map<std::pair<std::int64_t, std::int64_t>, report::Values> headers;
    for (const auto& [key, count] : counts)
        headers.emplace(key, processingHeader(processings[std::size_t(place[key.second])], count));

    std::size_t next = 0;
    // A processing without notices still has its line when grouped by processing.
    auto emptyProcessingsBefore = [&](std::size_t upTo) {
        for (; next < upTo; ++next) {
            const Processing& p = processings[next];
            if (counts.contains({0, p.codigo}))
                continue;
            report::Values row;
            row.set(QStringLiteral("semAvisos"), true);
            tab.add(row, {Money(), Money(), Money()},
                    {{QString(), report::Values()}, {QString::number(p.codigo), processingHeader(p, 0)}});
        }
    };
    for (const Notice& n : notices) {
        if (!porEntidade)
            emptyProcessingsBefore(std::size_t(n.lugar));
        report::Values row;
        row.set(QStringLiteral("semAvisos"), false);
        row.set(QStringLiteral("fraccao"), n.fraccao.trimmed());
        const auto f = fraccoes.find(n.condominio + QLatin1Char('|') + n.fraccao);
        row.set(QStringLiteral("nomeFraccao"), f != fraccoes.end() ? f->second : QString());
        row.set(QStringLiteral("pagador"), payerName(n.pagador));
        row.set(QStringLiteral("numero"), n.numero);
        row.set(QStringLiteral("descricao"), n.descricao);
        row.set(QStringLiteral("data"), n.emissao);
        std::vector<report::Values> recibos;
        for (const Receipt& rc : n.recibos) {
            report::Values v;
            v.set(QStringLiteral("numero"), rc.numero);
            v.set(QStringLiteral("data"), rc.data);
            v.set(QStringLiteral("valor"), rc.valor);
            recibos.push_back(std::move(v));
        }
        row.setList(QStringLiteral("recibos"), std::move(recibos));
        report::Values payer;
        if (porEntidade)
            payer.set(QStringLiteral("pagador"), payerName(n.pagador));
        tab.add(std::move(row), {n.valor, n.pago, n.valor - n.pago},
                {{porEntidade ? QString::number(n.pagador) : QString(), payer},
                 {QString::number(n.processamento), headers.at({porEntidade ? n.pagador : 0, n.processamento})}});
    }
    if (!porEntidade)
        emptyProcessingsBefore(processings.size());

    report::Values v;
    tab.writeTo(v);
    Money processado;
    for (const Processing& p : processings)
        processado += p.valor;
    v.set(QStringLiteral("total_processado"), processado);
    v.set(QStringLiteral("avisos"), int(notices.size()));
    v.set(QStringLiteral("porEntidade"), porEntidade);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaContaCorrenteProcessamentos(db::Database& db, const ProcessingAccountRequest& request,
                                                const ListingContext& context)
{
    if (request.condominio.trimmed().isEmpty() || !request.exercicio)
        return Refusal{txt::CondominioEExercicioSaoDePreenchimento, int(ProcessingAccountField::Condominio)};
    const CondominiumAcceptance condominium = acceptCondominium(db, request.condominio);
    if (!condominium.accepted())
        return Refusal{condominium.refusalText, int(ProcessingAccountField::Condominio)};
    if (request.processamentos.empty())
        return Refusal{txt::SeleccioneUmProcessamento, int(ProcessingAccountField::Processamentos)};
    if (!context.step(0, 3))
        return Cancelled{};

    // The marked processings, in the order given (a code given twice once).
    std::vector<std::int64_t> codes;
    for (const std::int64_t c : request.processamentos)
        if (std::find(codes.begin(), codes.end(), c) == codes.end())
            codes.push_back(c);
    std::map<std::int64_t, FILE_LOCAL::Processing> found;
    forCodes(db,
             QStringLiteral("SELECT CodProcessamento, CodCondominio, Descricao, Data, DataVenc, Valor FROM TProcessamento "
                            "WHERE CodProcessamento IN (%1)"),
             FILE_LOCAL::asValues(codes), [&found](const db::Row& r) {
                 const std::int64_t code = r.integer(u"CodProcessamento");
                 found[code] = {code,
                                r.text(u"CodCondominio"),
                                r.text(u"Descricao"),
                                r.date(u"Data"),
                                r.date(u"DataVenc"),
                                r.money(u"Valor").roundHalfEven(2)};
             });
    std::vector<FILE_LOCAL::Processing> processings;
    for (const std::int64_t c : codes)
        if (const auto it = found.find(c); it != found.end())
            processings.push_back(it->second);
    codes.clear();
    for (const FILE_LOCAL::Processing& p : processings)
        codes.push_back(p.codigo);

    // Their notices, the part paid of each and the receipts that paid it.
    // (Only a notice still owing needs its lines for its paid part: paidPart().
    // The detailed account reads every line of the notices, and sums them.)
    std::vector<FILE_LOCAL::Notice> notices;
    std::map<std::int64_t, std::size_t> noticeAt;
    std::set<std::int64_t> payerCodes;
    std::set<QString> condominiumCodes;
    forCodes(db,
             QStringLiteral("SELECT CodAviso, CodProc, CodCondominio, CodFraccao, CodPagador, NAviso, Descricao, DtEmissao, "
                            "Valor, Debito FROM TAviso WHERE CodProc IN (%1)"),
             FILE_LOCAL::asValues(codes), [&](const db::Row& a) {
                 // By position, as selected.
                 FILE_LOCAL::Notice n;
                 n.codigo = a.at(0).toInt();
                 n.processamento = a.at(1).toInt();
                 n.condominio = a.at(2).toText();
                 n.fraccao = a.at(3).toText();
                 n.pagador = a.at(4).toInt();
                 n.numero = a.at(5).toInt();
                 n.descricao = a.at(6).toText();
                 n.emissao = a.at(7).toDate();
                 n.valorGuardado = a.at(8).toMoney();
                 n.debitoGuardado = a.at(9).toMoney();
                 n.valor = FILE_LOCAL::printed(n.valorGuardado);
                 payerCodes.insert(n.pagador);
                 condominiumCodes.insert(n.condominio);
                 noticeAt[n.codigo] = notices.size();
                 notices.push_back(std::move(n));
             });
    const std::vector<db::Value> payers(payerCodes.begin(), payerCodes.end());
    const std::vector<db::Value> condominiums(condominiumCodes.begin(), condominiumCodes.end());
    context.step(1, 3);
    std::map<std::int64_t, Money> linesPaid;   // what each notice's lines paid, each rounded to cents first
    Sums owingPaid;
    if (request.detalhada) {
        forCodes(db,
                 QStringLiteral("SELECT L.CodDoc, R.CodRecibo, R.NRecibo, R.Data, L.Valor FROM TLinhasRecibo L "
                                "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                "INNER JOIN TAviso A ON L.CodDoc = A.CodAviso "
                                "WHERE L.TipoDoc = 'A' AND A.CodProc IN (%1)"),
                 FILE_LOCAL::asValues(codes), [&](const db::Row& l) {
                     // By position: CodDoc, CodRecibo, NRecibo, Data, Valor.
                     const std::int64_t notice = l.at(0).toInt();
                     const Money valor = l.at(4).toMoney();
                     linesPaid[notice] += valor.roundHalfEven(2);
                     const auto at = noticeAt.find(notice);
                     if (at != noticeAt.end())
                         notices[at->second].recibos.push_back(
                             {l.at(1).toInt(), l.at(2).toText(), l.at(3).toDate(), FILE_LOCAL::printed(valor)});
                 });
        // Each notice's receipts by date, then as they were made.
        for (FILE_LOCAL::Notice& n : notices)
            std::stable_sort(n.recibos.begin(), n.recibos.end(),
                             [](const FILE_LOCAL::Receipt& a, const FILE_LOCAL::Receipt& b) {
                if (a.data != b.data)
                    return a.data < b.data;
                return a.codigo < b.codigo;
            });
    } else {
        owingPaid = noticePayments(db, DocumentScope{.processamentos = codes, .owingOnly = true});
    }
    for (FILE_LOCAL::Notice& n : notices) {
        Money lines;
        if (request.detalhada) {
            const auto it = linesPaid.find(n.codigo);
            lines = it == linesPaid.end() ? Money() : it->second;
        } else {
            lines = owingPaid.of(n.codigo);
        }
        n.pago = FILE_LOCAL::printed(paidPart(n.valorGuardado, n.debitoGuardado, lines));
    }
    context.step(2, 3);

    std::map<std::int64_t, QString> pagadores;
    forCodes(db, QStringLiteral("SELECT CodPagador, Nome FROM TPagador WHERE CodPagador IN (%1)"), payers,
             [&pagadores](const db::Row& r) { pagadores[r.integer(u"CodPagador")] = r.text(u"Nome"); });
    std::map<QString, QString> fraccoes;
    forCodes(db, QStringLiteral("SELECT CodCondominio, CodFraccao, Nome FROM TFraccao WHERE CodCondominio IN (%1)"),
             condominiums, [&fraccoes](const db::Row& r) {
                 fraccoes[r.text(u"CodCondominio") + QLatin1Char('|') + r.text(u"CodFraccao")] = r.text(u"Nome");
             });
    if (!context.step(3, 3))
        return Cancelled{};

    ListingReport report;
    report.number = processingAccountReport(request.detalhada);
    report.captionText = txt::ContasCorrentes;
    // The condominium of the processings printed, whatever the box says now.
    QString condominio = condominium.item();
    if (!processings.empty() && processings.front().condominio != condominium.codigo) {
        const QString own = processings.front().condominio;
        const std::optional<db::Row> row = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {own});
        condominio = own + QStringLiteral(" - ") + (row ? row->text(u"Nome") : QString());
    }
    report.values = FILE_LOCAL::layOut(request, processings, notices, pagadores, fraccoes);
    report.values.set(QStringLiteral("condominio"), condominio);
    report.values.set(QStringLiteral("exercicio"), *request.exercicio);
    return report;
}

void registerProcessingAccountReports(report::ReportRegistry& registry)
{
    using Request = ProcessingAccountRequest;
    auto fields = [] {
        report::OptionFields<Request> f;
        f.field("condominio", &Request::condominio)
            .field("exercicio", &Request::exercicio)
            .custom("processamentos",
                    [](Request& r, const QString& v) {
                        for (const QString& code : v.split(u',', Qt::SkipEmptyParts))
                            r.processamentos.push_back(
                                report::OptionFields<Request>::parse<std::int64_t>(QStringLiteral("processamentos"), code));
                    })
            .choice("agrupar", &Request::agruparEntidade, {{"processamento", false}, {"entidade", true}});
        return f;
    };
    for (const bool detalhada : {true, false})
        registerListing<Request>(
            registry, report::ReportNumber<Request>{processingAccountReport(detalhada)},
            [detalhada](db::Database& db, const Request& request, const ListingContext& context) {
                Request r = request;
                r.detalhada = detalhada;
                return listaContaCorrenteProcessamentos(db, r, context);
            },
            fields());
}

} // namespace lumiro::listings
