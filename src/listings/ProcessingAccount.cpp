/*
 * Lists the notices of chosen processings of one condominium, each with its value, the part paid
 * and the debt, grouped by processing or by payer then processing. The entry point checks the
 * request and reads the processings in the order given, then their notices. It then reads either
 * every payment line (the detailed form, which lists receipts under each notice) or only the
 * payment sums of notices still owing, and works out each notice's paid part. layOut sorts the
 * notices once by precomputed places and names and feeds them to a two-level tabulation. When
 * grouping by processing, it also adds lines for processings without notices. Notices refer to
 * their processing, fraction and receipts by index into vectors built alongside them.
 */
#include "ProcessingAccount.h"

#include "listings/AccountFigures.h"
#include "listings/AccountRows.h"

#include "core/CondominiumChoice.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

namespace lumiro::listings {

// Report 34 is the detailed form and 39 the summed one; registration uses this same mapping.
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

// One payment line of a notice, with its receipt's number and date. After sorting, each notice's
// lines lie together.
struct Receipt {
    std::size_t aviso = 0;   // its notice's place among the notices
    std::int64_t codigo = 0;
    QString numero;
    QDate data;
    Money valor;
};

// A notice with its stored figures and what was paid of it. Its receipt slice is set by the
// reader; `lugar`, `nomePagador` and `fraccaoItem` are set by layOut.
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
    Money linhasPagas;      // what its payment lines paid, each rounded to cents first
    std::size_t primeiroRecibo = 0;   // its receipts' place among the receipts, and their count
    std::size_t recibos = 0;
    int lugar = 0;   // its processing's place in the grid
    QString nomePagador;
    int fraccaoItem = 0;   // its fraction among the notices' fractions
};

// Converts codes into parameter values for forCodes' IN list.
std::vector<db::Value> asValues(const std::vector<std::int64_t>& codes)
{
    return {codes.begin(), codes.end()};
}

// The notices by code, to find a notice of a payment line without a node per notice.
class NoticeIndex {
public:
    // Pairs of code and place, sorted so that find can use a binary search.
    explicit NoticeIndex(const std::vector<Notice>& notices)
    {
        at_.reserve(notices.size());
        for (std::size_t i = 0; i < notices.size(); ++i)
            at_.emplace_back(notices[i].codigo, i);
        std::sort(at_.begin(), at_.end());
    }
    // The place of notice `code` in the notices, or none.
    std::optional<std::size_t> find(std::int64_t code) const
    {
        // Searching with place 0 lands on the first pair with that code, since no place is below
        // 0. The end, or a different code, means not found.
        const auto it = std::lower_bound(at_.begin(), at_.end(), std::pair<std::int64_t, std::size_t>(code, 0));
        if (it == at_.end() || it->first != code)
            return std::nullopt;
        return it->second;
    }

private:
    std::vector<std::pair<std::int64_t, std::size_t>> at_;
};

report::Values layOut(const ProcessingAccountRequest& r, const std::vector<Processing>& processings,
                      std::vector<Notice>& notices, const std::vector<Receipt>& receipts,
                      const AccountNames& names)
{
    const bool porEntidade = r.agruparEntidade;
    // A processing's place in the grid (a dozen of them: a scan), and each
    // notice's payer name, found once rather than at every comparison.
    std::vector<int> perPlace(processings.size(), 0);   // notices per processing
    // With processings [7, 9], a notice of processing 9 gets lugar 1, so sorting and grouping
    // compare places instead of codes.
    for (Notice& n : notices) {
        const auto p = std::find_if(processings.begin(), processings.end(),
                                    [&n](const Processing& x) { return x.codigo == n.processamento; });
        n.lugar = int(p - processings.begin());
        ++perPlace[std::size_t(n.lugar)];
        n.nomePagador = names.payer(n.pagador);
    }
    // The notices' fractions, each once (a condominium's few dozen): its code
    // as printed, its name, and its place in code order, so the sort compares
    // places rather than texts.
    struct Fraction {
        QString codigo;
        QString impresso;
        QString nome;
        int lugar = 0;
    };
    std::vector<Fraction> fractions;
    {
        // Keyed by condominium and code together, so the same code in two condominiums counts as
        // two fractions.
        QHash<std::pair<QString, QString>, int> item;   // by condominium and fraction code
        for (Notice& n : notices) {
            const std::pair<QString, QString> key(n.condominio, n.fraccao);
            auto it = item.find(key);
            if (it == item.end()) {
                fractions.push_back({n.fraccao, n.fraccao.trimmed(), names.fraction(n.condominio, n.fraccao)});
                it = item.insert(key, int(fractions.size()) - 1);
            }
            n.fraccaoItem = it.value();
        }
        std::vector<int> byCode(fractions.size());
        std::iota(byCode.begin(), byCode.end(), 0);
        // Sorted on the raw code only, so fractions with equal codes in different condominiums
        // share a place.
        std::sort(byCode.begin(), byCode.end(),
                  [&fractions](int a, int b) { return fractions[std::size_t(a)].codigo < fractions[std::size_t(b)].codigo; });
        for (std::size_t i = 1; i < byCode.size(); ++i) {
            const Fraction& before = fractions[std::size_t(byCode[i - 1])];
            Fraction& f = fractions[std::size_t(byCode[i])];
            // Places count distinct codes: codes A, A, B in code order get 0, 0, 1, and the first
            // keeps its default 0.
            f.lugar = before.lugar + (f.codigo != before.codigo ? 1 : 0);
        }
    }
    // Sorted by reference: a notice is too large to move about.
    std::vector<const Notice*> order;
    order.reserve(notices.size());
    for (const Notice& n : notices)
        order.push_back(&n);
    // Sort keys in turn: payer name, then payer code (both only when grouped by payer), processing
    // place, fraction place, notice number, notice code. The payer code keeps payers of the same
    // name in separate runs.
    std::stable_sort(order.begin(), order.end(), [porEntidade, &fractions](const Notice* a, const Notice* b) {
        if (porEntidade) {
            if (const int c = text::compare(a->nomePagador, b->nomePagador); c != 0)
                return c < 0;
            if (a->pagador != b->pagador)
                return a->pagador < b->pagador;
        }
        if (a->lugar != b->lugar)
            return a->lugar < b->lugar;
        const int fa = fractions[std::size_t(a->fraccaoItem)].lugar;
        const int fb = fractions[std::size_t(b->fraccaoItem)].lugar;
        if (fa != fb)
            return fa < fb;
        if (a->numero != b->numero)
            return a->numero < b->numero;
        return a->codigo < b->codigo;
    });

    report::Tabulation tab({QStringLiteral("valor"), QStringLiteral("pago"), QStringLiteral("divida")});
    tab.setLevels({{}, {}});
    // The processing group's header; `avisos` is the count of notices in the run it heads.
    auto processingHeader = [](const Processing& p, int avisos) {
        report::Values h;
        h.set(QStringLiteral("processamento"), p.descricao);
        h.set(QStringLiteral("dataProc"), p.data);
        h.set(QStringLiteral("dataVenc"), p.dataVenc);
        h.set(QStringLiteral("valorProcessado"), p.valor);
        h.set(QStringLiteral("avisos"), avisos);
        return h;
    };
    // The group keys of the current row, given again to every row of a group.
    std::vector<report::Tabulation::GroupKey> keys(2);
    std::vector<Money> amounts(3);

    // Cursor over processing places, shared by every call of emptyProcessingsBefore, so each place
    // is checked once.
    std::size_t next = 0;
    // A processing without notices still has its line when grouped by processing.
    auto emptyProcessingsBefore = [&](std::size_t upTo) {
        // Emits the processings without notices between the cursor and `upTo`; places with notices
        // are passed over, since their runs print them. With places 0, 1 and 2 and notices only at
        // 1, the run at 1 first emits place 0, and the final call emits place 2.
        for (; next < upTo; ++next) {
            const Processing& p = processings[next];
            if (perPlace[next] != 0)
                continue;
            report::Values row;
            row.set(QStringLiteral("semAvisos"), true);
            // The empty first key puts the line outside any payer group; the second key is the
            // processing's code, as in the runs.
            tab.add(row, {Money(), Money(), Money()}, {{QString(), report::Values()}, {QString::number(p.codigo), processingHeader(p, 0)}});
        }
    };
    // The sorted notices come in runs of one group (payer, when grouped by
    // payer, and processing): its keys and header are made once per run.
    for (std::size_t first = 0; first < order.size();) {
        const Notice& lead = *order[first];
        std::size_t end = first + 1;
        // A run ends at the next processing place, or at the next payer when grouped by payer. In
        // that grouping a processing may head several runs, one per payer.
        while (end < order.size() && order[end]->lugar == lead.lugar && (!porEntidade || order[end]->pagador == lead.pagador))
            ++end;
        // Empty processings are inserted only when grouped by processing, because only then do the
        // runs follow place order.
        if (!porEntidade)
            emptyProcessingsBefore(std::size_t(lead.lugar));
        report::Values payer;
        if (porEntidade) {
            payer.set(QStringLiteral("pagador"), lead.nomePagador);
            keys[0] = {QString::number(lead.pagador), payer};
        } else {
            keys[0] = {};
        }
        keys[1] = {QString::number(lead.processamento),
                   processingHeader(processings[std::size_t(lead.lugar)], int(end - first))};
        for (std::size_t i = first; i < end; ++i) {
            const Notice& n = *order[i];
            report::Values row;
            row.set(QStringLiteral("semAvisos"), false);
            const Fraction& f = fractions[std::size_t(n.fraccaoItem)];
            row.set(QStringLiteral("fraccao"), f.impresso);
            row.set(QStringLiteral("nomeFraccao"), f.nome);
            row.set(QStringLiteral("pagador"), n.nomePagador);
            row.set(QStringLiteral("numero"), n.numero);
            row.set(QStringLiteral("descricao"), n.descricao);
            row.set(QStringLiteral("data"), n.emissao);
            std::vector<report::Values> recibos;
            recibos.reserve(n.recibos);
            // The notice's receipts are its slice of `receipts`, which is empty in the summed
            // form.
            for (std::size_t k = n.primeiroRecibo; k < n.primeiroRecibo + n.recibos; ++k) {
                const Receipt& rc = receipts[k];
                report::Values& v = recibos.emplace_back();
                v.set(QStringLiteral("numero"), rc.numero);
                v.set(QStringLiteral("data"), rc.data);
                v.set(QStringLiteral("valor"), rc.valor);
            }
            row.setList(QStringLiteral("recibos"), std::move(recibos));
            amounts[0] = n.valor;
            amounts[1] = n.pago;
            // Debt is the printed value less the printed paid part: 80.00 and 30.00 give 50.00.
            amounts[2] = n.valor - n.pago;
            tab.add(std::move(row), amounts, keys);
        }
        first = end;
    }
    // Processings without notices that come after the last run.
    if (!porEntidade)
        emptyProcessingsBefore(processings.size());

    report::Values v;
    tab.writeTo(v);
    Money processado;
    // The total processed is the sum of the processings' rounded values, not of their notices.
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
    // Refusals in order: a blank condominium or no exercise, then a condominium the box refuses,
    // then no processing marked. Step 0 may then cancel.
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
    // Codes 5, 3, 5 give 5, 3.
    for (const std::int64_t c : request.processamentos)
        if (std::find(codes.begin(), codes.end(), c) == codes.end())
            codes.push_back(c);
    // The query returns rows in its own order, so they are keyed by code here and taken in the
    // given order below.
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
    // Codes not found are dropped, and `codes` is rebuilt from what was found, so the later
    // queries use only processings that exist.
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
    std::vector<std::int64_t> payerCodes;
    std::vector<QString> condominiumCodes;
    forCodes(db,
             QStringLiteral("SELECT CodAviso, CodProc, CodCondominio, CodFraccao, CodPagador, NAviso, Descricao, DtEmissao, "
                            "Valor, Debito FROM TAviso WHERE CodProc IN (%1)"),
             FILE_LOCAL::asValues(codes), [&](const db::Row& a) {
                 // By position, as selected.
                 FILE_LOCAL::Notice& n = notices.emplace_back();
                 // Positions follow the SELECT's column list above; changing that list means
                 // changing these indexes.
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
                 // `valor` is the stored value passed through money::printed, and fills the value
                 // column.
                 n.valor = money::printed(n.valorGuardado);
                 // Payer codes are collected once per notice, repeats included.
                 payerCodes.push_back(n.pagador);
                 // Skips only a repeat of the previous condominium; the sort and unique below
                 // remove the rest.
                 if (condominiumCodes.empty() || condominiumCodes.back() != n.condominio)
                     condominiumCodes.push_back(n.condominio);
             });
    std::sort(condominiumCodes.begin(), condominiumCodes.end());
    condominiumCodes.erase(std::unique(condominiumCodes.begin(), condominiumCodes.end()), condominiumCodes.end());
    const std::vector<db::Value> condominiums(condominiumCodes.begin(), condominiumCodes.end());
    context.step(1, 3);
    std::vector<FILE_LOCAL::Receipt> receipts;   // each notice's receipts together
    if (request.detalhada) {
        // Built after every notice is read, so the places it returns stay valid while receipts
        // refer to them.
        const FILE_LOCAL::NoticeIndex noticeAt(notices);
        forCodes(db,
                 QStringLiteral("SELECT L.CodDoc, R.CodRecibo, R.NRecibo, R.Data, L.Valor FROM TLinhasRecibo L "
                                "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                "INNER JOIN TAviso A ON L.CodDoc = A.CodAviso "
                                "WHERE L.TipoDoc = 'A' AND A.CodProc IN (%1)"),
                 FILE_LOCAL::asValues(codes), [&](const db::Row& l) {
                     // By position: CodDoc, CodRecibo, NRecibo, Data, Valor.
                     const std::optional<std::size_t> at = noticeAt.find(l.at(0).toInt());
                     // A line whose notice is not among these notices is skipped.
                     if (!at)
                         return;
                     FILE_LOCAL::Notice& n = notices[*at];
                     const Money valor = l.at(4).toMoney();
                     // Each line is rounded half-even to cents before it is added, as linhasPagas'
                     // field comment states.
                     n.linhasPagas += valor.roundHalfEven(2);
                     receipts.push_back(
                         {*at, l.at(1).toInt(), l.at(2).toText(), l.at(3).toDate(), money::printed(valor)});
                 });
        // Each notice's receipts by date, then as they were made.
        std::stable_sort(receipts.begin(), receipts.end(), [](const FILE_LOCAL::Receipt& a, const FILE_LOCAL::Receipt& b) {
            if (a.aviso != b.aviso)
                return a.aviso < b.aviso;
            if (a.data != b.data)
                return a.data < b.data;
            return a.codigo < b.codigo;
        });
        // The receipts are grouped by notice now, so a notice's first receipt sets primeiroRecibo
        // and each one raises the count. Notice places [0, 0, 2] give notice 0 start 0 and count
        // 2, and notice 2 start 2 and count 1.
        for (std::size_t k = 0; k < receipts.size(); ++k) {
            FILE_LOCAL::Notice& n = notices[receipts[k].aviso];
            if (n.recibos++ == 0)
                n.primeiroRecibo = k;
        }
    } else {
        // Summed form: only notices still owing get a payment sum, read for all the processings in
        // one call.
        const Sums owingPaid = noticePayments(db, DocumentScope{.processamentos = codes, .owingOnly = true});
        for (FILE_LOCAL::Notice& n : notices)
            n.linhasPagas = owingPaid.of(n.codigo);
    }
    for (FILE_LOCAL::Notice& n : notices)
        n.pago = money::printed(paidPart(n.valorGuardado, n.debitoGuardado, n.linhasPagas));
    // The outcome of this step is not tested; cancelling is checked at the next step.
    context.step(2, 3);

    AccountNames names;
    // Payer and fraction names are read before the layout, so layOut looks them up without
    // queries.
    names.readPayers(db, std::move(payerCodes));
    names.readFractions(db, condominiums);
    if (!context.step(3, 3))
        return Cancelled{};

    ListingReport report = accountReport(processingAccountReport(request.detalhada));
    // The condominium of the processings printed, whatever the box says now.
    QString condominio = condominium.item();
    // When the processings belong to another condominium than the box's, the heading shows theirs
    // as "code - name", with a blank name if that condominium is not found.
    if (!processings.empty() && processings.front().condominio != condominium.codigo) {
        const QString own = processings.front().condominio;
        const std::optional<db::Row> row = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {own});
        condominio = own + QStringLiteral(" - ") + (row ? row->text(u"Nome") : QString());
    }
    report.values = FILE_LOCAL::layOut(request, processings, notices, receipts, names);
    report.values.set(QStringLiteral("condominio"), condominio);
    // The exercise was checked as present at the start.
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
                        // Comma-separated codes, with empty parts skipped: "12,,15" gives 12 and
                        // 15.
                        for (const QString& code : v.split(u',', Qt::SkipEmptyParts))
                            r.processamentos.push_back(
                                report::OptionFields<Request>::parse<std::int64_t>(QStringLiteral("processamentos"), code));
                    })
            .choice("agrupar", &Request::agruparEntidade, {{"processamento", false}, {"entidade", true}});
        return f;
    };
    // One registration per form. Each copies the request and sets detalhada from its report
    // number, so 34 is always detailed and 39 always summed.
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
