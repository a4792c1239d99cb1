/*
 * Builds report 25, the cash map. Money in (receipts, credits and paid revenues) and money out
 * (paid expenses) is totalled per payment method, and the documents of the chosen methods are
 * listed. listaMapaCaixa checks the condominium and manager, resolves the registering user and
 * fills a Scope. readDocuments turns a Scope into conditions through sideWhere and reads each kind
 * of document once, adding every document to its method's total. It keeps detail rows only for
 * chosen methods, sorted by condominium, number and code. The summary goes to tabela1 and the
 * detail to criterios: entries, a filler row when there are none, then exits. layOut later turns
 * both tables into report values: totals, difference and ordered, optionally grouped lines.
 */
#include "CashMap.h"

#include "listings/ListingFilters.h"

#include "banking/FormaPagamento.h"

#include "core/Dates.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/report/Tabulation.h"
#include "core/Texts.h"

#include <algorithm>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

// Summary row: method label (Campo1), entries (Campo3) and exits (Campo4), written one row per
// method.
const QStringList kSummaryColumns{QStringLiteral("Campo1"), QStringLiteral("Campo3"), QStringLiteral("Campo4")};
// Detail row: label, condominium, name, bank and document, number, value, kind (Campo7), then
// Campo8. Campo8 holds an expense's number, 0 for other documents, or 1 on the filler row. Data1
// is the main date and Data2 an expense's own date.
const QStringList kDetailColumns{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                                 QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6"),
                                 QStringLiteral("Campo7"), QStringLiteral("Campo8"), QStringLiteral("Data1"),
                                 QStringLiteral("Data2")};

// The detail's row kinds (Campo7).
constexpr int kRecibo = 1;
// Campo7 of a detail row. kRecibo also marks the filler row, which is told apart by Campo8 = 1.
constexpr int kCredito = 2;
constexpr int kReceita = 3;
constexpr int kDespesa = 4;

// The summary's label of each method, in the methods' order.
constexpr std::array<int, kPaymentMethods> kSummaryTexts{txt::Numerario,     txt::Cheques,         txt::Multibanco,
                                                         txt::Transferencias, txt::DebitosDirectos, txt::Outros,
                                                         txt::CTT};

// The documents a run takes: the scope of condominiums, the user who
// registered them and the period, as conditions on the alias D.
struct Scope {
    // When set, it alone limits the condominiums and gestor is ignored.
    QString condominio;   // a condominium's code
    // Used only when condominio is empty; listaMapaCaixa fills it only then.
    QString gestor;       // else a manager's user code
    // Empty: documents of any user.
    QString criadoPor;    // the registering user's stored code
    // Its conditions apply to the Side's own date column.
    Period period;

    // `dateColumn`: the day that places the document in the period;
    // `paid`: the document counts once paid (its DtPag set).
    QString where(db::Params& params, const QString& dateColumn, bool paid) const
    {
        // A paid side starts with the DtPag condition; the others start empty.
        QString w = paid ? QStringLiteral("D.DtPag IS NOT NULL") : QString();
        // Joins the conditions with AND, pushing each parameter as its condition is added so the
        // placeholders line up.
        auto add = [&w](const QString& condition) {
            if (!w.isEmpty())
                w += QStringLiteral(" AND ");
            w += condition;
        };
        // A condominium takes precedence over a manager.
        if (!condominio.isEmpty()) {
            add(QStringLiteral("D.CodCondominio = ?"));
            params.emplace_back(condominio);
        } else if (!gestor.isEmpty()) {
            add(QStringLiteral("D.CodCondominio IN (SELECT K.CodCondominio FROM TCondominio K WHERE K.CodGestor = ?)"));
            params.emplace_back(gestor);
        }
        if (!criadoPor.isEmpty()) {
            add(QStringLiteral("D.CriadoPor = ?"));
            params.emplace_back(criadoPor);
        }
        // The period adds its conditions on `dateColumn` to the same text and parameters.
        period.addConditions(w, params, dateColumn);
        // May come back empty when nothing limits the documents; callers check before joining.
        return w;
    }
};

// What a total reads: one table, its code column and its conditions.
struct Side {
    // The TDespesa sides also decide revenue or expense through the E column.
    QString table;
    QString code;        // the payment code's column
    QString dateColumn;
    bool paid = false;
    // Unset: no D.E condition is added.
    std::optional<bool> revenue;   // TDespesa: revenues (E) or expenses
};

const Side kRecibos{QStringLiteral("TRecibo"), QStringLiteral("TipoDoc"), QStringLiteral("D.Data"), false, std::nullopt};
const Side kCreditos{QStringLiteral("TCredito"), QStringLiteral("TipoDoc"), QStringLiteral("D.Data"), false, std::nullopt};
// Revenues are placed in the period by their payment day and count only once paid; expenses are
// handled the same way.
const Side kReceitas{QStringLiteral("TDespesa"), QStringLiteral("FormPagam"), QStringLiteral("D.DtPag"), true, true};
const Side kDespesas{QStringLiteral("TDespesa"), QStringLiteral("FormPagam"), QStringLiteral("D.DtPag"), true, false};

// The D.E condition comes first, so its parameter is pushed before the Scope's, in placeholder
// order.
QString sideWhere(const Side& side, const Scope& scope, db::Params& params)
{
    QString w;
    if (side.revenue) {
        w = QStringLiteral("D.E = ?");
        params.emplace_back(*side.revenue);
    }
    const QString rest = scope.where(params, side.dateColumn, side.paid);
    if (!rest.isEmpty())
        w += (w.isEmpty() ? QString() : QStringLiteral(" AND ")) + rest;
    return w;
}

// A Null column stays Null instead of being converted.
db::Value orNull(const db::Row& row, int column)
{
    return row.at(column).isNull() ? db::Value() : row.at(column);
}

// A non-null column is read as a date; Null stays Null.
db::Value dateOrNull(const db::Row& row, int column)
{
    return row.at(column).isNull() ? db::Value() : db::Value(row.at(column).toDate());
}

// A detail row with what puts it in order among its kind: the condominium,
// the document's number (Null first) and its code.
struct Detail {
    QString condominio;
    // Unset for a Null number. std::optional sorts it before any number.
    std::optional<std::int64_t> numero;
    std::int64_t codigo = 0;
    db::Params row;
};

// The documents of one kind, read once: each method's total (every
// document, its amount rounded to cents as a stored amount is before it is
// added) and the detail rows of the methods chosen, in order.
struct Documents {
    // Indexed by PaymentMethod, each starting at zero.
    std::array<Money, kPaymentMethods> totals{};
    std::vector<Detail> rows;
};

// Reads the documents of `kind` into `into`: receipts, credits, or with
// kReceita the paid documents of TDespesa, the revenues into `into` and the
// expenses into `exits` (either may be null: that side is not read).
void readDocuments(db::Database& db, int kind, const Scope& scope, const PaymentMethods& methods, Documents* into,
                   Documents* exits = nullptr)
{
    // Receipts and credits share one query shape; the TDespesa kinds share the other.
    const bool receipt = kind == kRecibo || kind == kCredito;
    // No D.E condition, so one query reads revenues and expenses together and each row is sent to
    // its side by its E column.
    const Side kPagos{QStringLiteral("TDespesa"), QStringLiteral("FormPagam"), QStringLiteral("D.DtPag"), true, std::nullopt};
    // Receipts and credits use their own side. kReceita with both pointers uses kPagos, with only
    // `into` kReceitas, and otherwise kDespesas. The caller passes at least one pointer.
    const Side& side = kind == kRecibo ? kRecibos
        : kind == kCredito             ? kCreditos
        : into && exits                ? kPagos
        : into                         ? kReceitas
                                       : kDespesas;
    db::Params params;
    // Only the WHERE carries placeholders, so `params` is complete once it returns.
    const QString where = sideWhere(side, scope, params);
    QString select;
    if (receipt) {
        const bool recibo = kind == kRecibo;
        // Columns 0 to 8: method code, condominium, payer's name, bank, document, the number (%1),
        // value, date, the code (%2).
        select = QStringLiteral("SELECT D.TipoDoc, D.CodCondominio, P.Nome, D.Banco, D.NDocumento, D.%1, D.Valor, D.Data, D.%2 "
                                "FROM %3 D LEFT JOIN TPagador P ON D.CodPagador = P.CodPagador")
                     .arg(recibo ? QStringLiteral("NRecibo") : QStringLiteral("NCredito"),
                          recibo ? QStringLiteral("CodRecibo") : QStringLiteral("CodCredito"), side.table)
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    } else {
        // The WHERE is never empty here: a TDespesa side is always paid, so it starts with D.DtPag
        // IS NOT NULL.
        select = QStringLiteral("SELECT D.FormPagam, D.CodCondominio, F.Nome, C.Banco, D.NDocumento, D.NDocPagam, "
                                "D.NReceita, D.NDespesa, D.Valor, D.DtDesp, D.DtPag, D.CodDespesa, D.E FROM TDespesa D "
                                "LEFT JOIN TFornecedor F ON D.CodFornecedor = F.CodFornecedor "
                                "LEFT JOIN contas.TConta C ON D.CodContaBancaria = C.CodConta WHERE ")
            + where;
    }
    db.forEach(select, params, [&](const db::Row& d) {
        // By position, as selected above.
        const db::Value& code = d.at(0);
        // Receipts and credits are always entries; a TDespesa row is an entry when its E column is
        // set.
        const bool revenue = receipt || d.at(12).toBool();
        Documents* to = revenue ? into : exits;
        // Rows of a side the caller did not ask for are dropped.
        if (!to)
            return true;
        const int rowKind = receipt ? kind : revenue ? kReceita : kDespesa;
        // The value's position differs between the two query shapes.
        const Money valor = d.at(receipt ? 6 : 8).toMoney();
        const PaymentMethod method = paymentMethodOf(code);
        // Every document counts toward its method's total, chosen or not, each rounded to cents
        // first. Example: 10.005 adds 10.00 under half-even rounding.
        to->totals[std::size_t(method)] += valor.roundHalfEven(2);
        // Detail rows are kept only for the chosen methods.
        if (!methods.has(method))
            return true;
        const QString label = cashMapLabel(code);
        Detail detail;
        detail.condominio = d.at(1).toText();
        if (receipt) {
            // TipoDoc, CodCondominio, Nome, Banco, NDocumento, the number, Valor, Data, the code
            const db::Value& numero = d.at(5);
            // A Null number is kept unset for ordering and printed as a single space.
            detail.numero = numero.isNull() ? std::nullopt : std::optional<std::int64_t>(numero.toInt());
            detail.codigo = d.at(8).toInt();
            detail.row = {label, detail.condominio, orNull(d, 2), bankAndDocument(d.at(3).toText(), d.at(4).toText()),
                          numero.isNull() ? QStringLiteral(" ") : numero.toText(), valor, rowKind, 0, dateOrNull(d, 7),
                          db::Value()};
        } else {
            // FormPagam, CodCondominio, Nome, Banco, NDocumento, NDocPagam, NReceita, NDespesa, Valor, DtDesp, DtPag,
            // CodDespesa, E
            const db::Value& nDespesa = d.at(7);
            // Revenues and expenses alike are ordered by NDespesa.
            detail.numero = nDespesa.isNull() ? std::nullopt : std::optional<std::int64_t>(nDespesa.toInt());
            detail.codigo = d.at(11).toInt();
            if (rowKind == kReceita) {
                // A revenue shows NReceita, or NDespesa when NReceita is Null. Its date is DtDesp
                // (column 9), and it has no second date.
                const QString numero = d.at(6).isNull() ? nDespesa.toText() : d.at(6).toText();
                detail.row = {label, detail.condominio, orNull(d, 2), bankAndDocument(d.at(3).toText(), d.at(4).toText()),
                              numero, valor, rowKind, 0, dateOrNull(d, 9), db::Value()};
            } else {
                // An expense shows NDocPagam as both document and number. Campo8 holds its
                // NDespesa or 0, Data1 DtPag and Data2 DtDesp. Its name is read as text, so Null
                // becomes empty.
                const QString nDocPagam = d.at(5).toText();
                detail.row = {label, detail.condominio, d.at(2).toText(), bankAndDocument(d.at(3).toText(), nDocPagam),
                              nDocPagam, valor, rowKind, nDespesa.isNull() ? 0 : nDespesa.toInt(), dateOrNull(d, 10),
                              dateOrNull(d, 9)};
            }
        }
        to->rows.push_back(std::move(detail));
        return true;
    });
    // Put in order here, not by the query: asked to order by condominium and
    // number, the embedded engine walks every document of a condominium by
    // its number index to spare a sort, where the period's own index finds
    // the few documents of a month or a year.
    for (Documents* documents : {into, exits})
        if (documents)
            std::stable_sort(documents->rows.begin(), documents->rows.end(), [](const Detail& a, const Detail& b) {
                // The codes compare as the text columns do.
                if (const int c = text::compare(a.condominio, b.condominio); c != 0)
                    return c < 0;
                if (a.numero != b.numero)
                    return a.numero < b.numero;   // Null first
                // The code settles equal condominiums and numbers.
                return a.codigo < b.codigo;
            });
}

// Appends the rows of `documents` to `rows`.
void writeDetail(WorkRows& rows, Documents& documents)
{
    // Moves the rows out, so each Documents is written only once.
    for (Detail& d : documents.rows)
        rows.add(std::move(d.row));
}

// The stored code of the user numbered `number`; empty when there is none.
QString userCode(db::Database& db, std::int64_t number)
{
    // Walks the users in code order, comparing each trimmed code as a number. So " 7" matches 7.
    // It keeps the stored text untrimmed because D.CriadoPor is compared with that text. The first
    // match stops the walk.
    QString found;
    db.forEach(QStringLiteral("SELECT CodUtilizador FROM TUtilizador ORDER BY CodUtilizador"), {},
               [&](const db::Row& r) {
                   bool ok = false;
                   // `ok` is required: a non-numeric code parses as 0 and would otherwise match
                   // the number 0.
                   if (r.text(u"CodUtilizador").trimmed().toLongLong(&ok) == number && ok) {
                       found = r.text(u"CodUtilizador");
                       return false;
                   }
                   return true;
               });
    return found;
}

// A detail line for layOut: its printed texts and what orders it.
struct Line {
    report::Values texts;
    Money valor;
    int kind = 0;
    QString condominio;
    QString numero;
    QDate data;
    // Its position among the lines kept, which settles ties in the chosen order.
    int ordem = 0;
};

// Numbers come first and compare numerically; other texts follow, compared trimmed. Example: "9"
// before "10", and "10" before "A1".
bool numberBefore(const QString& a, const QString& b)
{
    bool okA = false;
    bool okB = false;
    const qlonglong x = a.trimmed().toLongLong(&okA);
    const qlonglong y = b.trimmed().toLongLong(&okB);
    if (okA && okB)
        return x < y;
    if (okA != okB)
        return okA;
    return a.trimmed() < b.trimmed();
}

report::Values layOut(const CashMapRequest& r, const std::vector<db::Row>& tabela1, const std::vector<db::Row>& criterios)
{
    report::Values v;
    // The summary: each method's entries and exits, their totals and difference.
    report::Tabulation resumo({QStringLiteral("entradas"), QStringLiteral("saidas")});
    // Each summary row is one method, in the order written.
    for (const db::Row& row : tabela1) {
        report::Values t;
        t.set(QStringLiteral("forma"), row.text(u"Campo1"));
        resumo.add(t, {row.money(u"Campo3"), row.money(u"Campo4")});
    }
    report::Values s;
    resumo.writeTo(s);
    // Null when the tabulation wrote no list; the report then gets an empty one.
    const std::vector<report::Values>* resumoLinhas = s.findList(QStringLiteral("linhas"));
    v.setList(QStringLiteral("resumo"), resumoLinhas ? *resumoLinhas : std::vector<report::Values>{});
    const Money entradas = resumo.total(QStringLiteral("entradas"));
    const Money saidas = resumo.total(QStringLiteral("saidas"));
    v.set(QStringLiteral("totalEntradas"), entradas);
    v.set(QStringLiteral("totalSaidas"), saidas);
    // Computed from the written summary, where unchosen methods hold zero.
    v.set(QStringLiteral("diferenca"), entradas - saidas);

    // The detail, the filler row left out.
    std::vector<Line> lines;
    lines.reserve(criterios.size());
    int ordem = 0;
    // The columns found once for the table: Campo1 to Campo8, then Data1.
    const std::vector<int> at = criterios.empty()
        ? std::vector<int>()
        : columnPositions(criterios.front(),
                          {u"Campo1", u"Campo2", u"Campo3", u"Campo4", u"Campo5", u"Campo6", u"Campo7", u"Campo8", u"Data1"});
    for (const db::Row& row : criterios) {
        const int kind = int(row.at(at[6]).toInt());
        // The filler row (a receipt with Campo8 = 1) is skipped; real receipts always carry 0
        // there.
        if (kind == kRecibo && row.at(at[7]).toInt() == 1)
            continue;
        Line l;
        l.kind = kind;
        // Counts only the lines kept.
        l.ordem = ordem++;
        l.valor = row.at(at[5]).toMoney();
        l.condominio = row.at(at[1]).toText();
        l.numero = row.at(at[4]).toText();
        l.data = row.at(at[8]).isNull() ? QDate() : row.at(at[8]).toDate();
        l.texts.set(QStringLiteral("forma"), row.at(at[0]).toText());
        l.texts.set(QStringLiteral("condominio"), l.condominio);
        l.texts.set(QStringLiteral("nome"), row.at(at[2]).toText());
        l.texts.set(QStringLiteral("documento"), row.at(at[3]).toText());
        l.texts.set(QStringLiteral("numero"), l.numero);
        l.texts.set(QStringLiteral("data"), l.data.isValid() ? dates::format(l.data) : QString());
        l.texts.set(QStringLiteral("recibo"), kind == kRecibo);
        l.texts.set(QStringLiteral("credito"), kind == kCredito);
        l.texts.set(QStringLiteral("receita"), kind == kReceita);
        l.texts.set(QStringLiteral("despesa"), kind == kDespesa);
        lines.push_back(std::move(l));
    }
    // Orders by the chosen criterion and falls back to the written order. With Documento, equal
    // numbers (neither before the other) keep their written order.
    std::stable_sort(lines.begin(), lines.end(), [&r](const Line& a, const Line& b) {
        switch (r.ordem) {
        case CashMapOrder::Data:
            if (a.data != b.data)
                return a.data < b.data;
            break;
        case CashMapOrder::Documento:
            if (numberBefore(a.numero, b.numero) || numberBefore(b.numero, a.numero))
                return numberBefore(a.numero, b.numero);
            break;
        case CashMapOrder::Condominio:
            // Condominiums compare here with QString's ordering, not text::compare.
            if (a.condominio != b.condominio)
                return a.condominio < b.condominio;
            break;
        }
        return a.ordem < b.ordem;
    });
    // Grouped: the entries, then the exits, each with its total.
    report::Tabulation detalhe({QStringLiteral("entrada"), QStringLiteral("saida")});
    // The two groups' headers, made once; each line is added once, its texts moved in.
    std::array<report::Values, 2> headers;
    headers[0].set(QStringLiteral("saidas"), false);
    headers[1].set(QStringLiteral("saidas"), true);
    // Grouped: the first pass takes the entries and the second the exits. Ungrouped: the first
    // pass takes every line in order and the second stops at once. Either way each line's texts
    // are moved exactly once.
    for (const bool exits : {false, true}) {
        for (Line& l : lines) {
            if (r.agrupar && (l.kind == kDespesa) != exits)
                continue;
            if (!r.agrupar && exits)
                break;
            const bool exit = l.kind == kDespesa;
            // The value lands in the entry or exit column by kind. The group key is "E" or "S"
            // only when grouping; otherwise every line shares one group.
            detalhe.add(std::move(l.texts), {exit ? Money() : l.valor, exit ? l.valor : Money()},
                        r.agrupar ? (exit ? QStringLiteral("S") : QStringLiteral("E")) : QString(), headers[exit ? 1 : 0]);
        }
    }
    detalhe.writeTo(v);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

// Null or an unknown letter gives Outra. "B" is taken as CTT before the banking letters are
// consulted. The code is trimmed and upper-cased first.
PaymentMethod paymentMethodOf(const db::Value& code)
{
    if (code.isNull())
        return PaymentMethod::Outra;
    const QString letter = code.toText().trimmed().toUpper();
    if (letter == QLatin1String("B"))
        return PaymentMethod::CTT;
    const std::optional<int> position = banking::posicaoDaLetra(letter);
    if (!position)
        return PaymentMethod::Outra;
    switch (*position) {
    case banking::forma::Numerario: return PaymentMethod::Numerario;
    case banking::forma::Cheque: return PaymentMethod::Cheque;
    case banking::forma::Multibanco: return PaymentMethod::Multibanco;
    case banking::forma::Transferencia: return PaymentMethod::Transferencia;
    case banking::forma::DebitoDirecto: return PaymentMethod::DebitoDirecto;
    case banking::forma::CTT: return PaymentMethod::CTT;
    default: return PaymentMethod::Outra;
    }
}

// Maps a few letters to printed abbreviations. Any other code is returned as stored, untrimmed;
// Null gives empty text.
QString cashMapLabel(const db::Value& code)
{
    if (code.isNull())
        return QString();
    const QString stored = code.toText();
    const QString letter = stored.trimmed();
    if (letter == QLatin1String("L"))
        return QStringLiteral("MB");
    if (letter == QLatin1String("D"))
        return QStringLiteral("N");
    if (letter == QLatin1String("S"))
        return QStringLiteral("DD");
    if (letter == QLatin1String("B"))
        return QStringLiteral("CTT");
    return stored;
}

QString bankAndDocument(const QString& banco, const QString& documento)
{
    return textos::preencheEspacos(banco.trimmed(), 11, 1) + documento;
}

ListingOutcome listaMapaCaixa(db::Database& db, const CashMapRequest& request, const ListingContext& context)
{
    // Checks both boxes and returns the first refusal unchanged.
    const auto filtro = condominiumAndManager(db, request.condominio, int(CashMapField::Condominio), request.gestor,
                                              int(CashMapField::Gestor));
    if (const auto* refusal = std::get_if<Refusal>(&filtro))
        return *refusal;
    const CondominiumAndManager& lido = std::get<CondominiumAndManager>(filtro);
    // The condominium must be the manager's; a manager must have one.
    if (!managerHasCondominium(db, lido))
        return Refusal{txt::NaoExisteNenhumCondominioNestasCondicoes, int(CashMapField::None)};
    FILE_LOCAL::Scope scope;
    scope.condominio = lido.condominio;
    // A manager limits the run only when no condominium was chosen, matching Scope::where.
    if (scope.condominio.isEmpty())
        scope.gestor = lido.gestor;
    if (request.registadoPor) {
        // The user is given by number; one that matches no stored code is refused.
        scope.criadoPor = FILE_LOCAL::userCode(db, *request.registadoPor);
        if (scope.criadoPor.isEmpty())
            return Refusal{txt::RegistoInexistente, int(CashMapField::None)};
    }
    scope.period = request.period;
    const PaymentMethods methods = request.formas.effective();
    // Only "SoDespesas" drops the entries and only "SoReceitas" the exits.
    const bool entradas = request.apresentar != CashMapShow::SoDespesas;
    const bool saidas = request.apresentar != CashMapShow::SoReceitas;
    if (!context.step(0, 4))
        return Cancelled{};

    // Each kind of document read once, for its method's totals and its rows.
    FILE_LOCAL::Documents recibos;
    FILE_LOCAL::Documents creditos;
    FILE_LOCAL::Documents receitas;
    FILE_LOCAL::Documents despesas;
    if (entradas) {
        FILE_LOCAL::readDocuments(db, FILE_LOCAL::kRecibo, scope, methods, &recibos);
        FILE_LOCAL::readDocuments(db, FILE_LOCAL::kCredito, scope, methods, &creditos);
    }
    // One TDespesa query serves both sides; a null pointer leaves a side unread.
    if (entradas || saidas)
        FILE_LOCAL::readDocuments(db, FILE_LOCAL::kReceita, scope, methods, entradas ? &receitas : nullptr,
                                  saidas ? &despesas : nullptr);
    ListingReport report;
    report.number = 25;
    report.captionText = txt::MapaDeCaixa;
    report.tabela1.columns = FILE_LOCAL::kSummaryColumns;
    // One summary row per method, in method order. An unchosen method prints zeros even though its
    // totals were read.
    for (int i = 0; i < kPaymentMethods; ++i) {
        const std::size_t m = std::size_t(i);
        const bool counted = methods.has(PaymentMethod(i));
        // Entries are receipts, revenues and credits together.
        const Money in = recibos.totals[m] + receitas.totals[m] + creditos.totals[m];
        report.tabela1.add({texto(FILE_LOCAL::kSummaryTexts[m], context.languageOffset), counted ? in : Money(),
                            counted ? despesas.totals[m] : Money()});
    }
    if (!context.step(1, 4))
        return Cancelled{};

    // The documents: entries, the filler row when there is none, then exits.
    report.criterios.columns = FILE_LOCAL::kDetailColumns;
    // Entries are written as receipts, then credits, then revenues, each already sorted.
    for (FILE_LOCAL::Documents* entries : {&recibos, &creditos, &receitas})
        FILE_LOCAL::writeDetail(report.criterios, *entries);
    if (!context.step(2, 4))
        return Cancelled{};
    // The filler row goes in only when no entry was written, before the exits. layOut drops it
    // again.
    if (report.criterios.empty())
        report.criterios.add({QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("ParaEvitarErroMapa"), QString(),
                              QString(), Money(), FILE_LOCAL::kRecibo, 1, db::Value(), db::Value()});
    FILE_LOCAL::writeDetail(report.criterios, despesas);
    context.step(3, 4);

    report.values.set(QStringLiteral("operador"), request.registadoPor ? request.registadoPorNome : QString());
    report.values.set(QStringLiteral("temOperador"), request.registadoPor.has_value());
    report.values.set(QStringLiteral("umCondominio"), !scope.condominio.isEmpty());
    report.values.set(QStringLiteral("detalhada"), request.detalhada);
    report.values.set(QStringLiteral("agrupaMovimentos"), request.agrupar);
    // The summary shows when asked for, and always in the summary format.
    report.values.set(QStringLiteral("mostrarResumo"), request.resumo || !request.detalhada);
    report.values.set(QStringLiteral("criterioOrdenacao"), int(request.ordem));
    report.values.set(QStringLiteral("inicio"), request.period.from(noStart()));
    report.values.set(QStringLiteral("fim"), request.period.to(QDate(3000, 1, 1)));
    // A copy is captured so the layout can run after this function returns.
    const CashMapRequest r = request;
    report.layout = [r](const std::vector<db::Row>& tabela1, const std::vector<db::Row>& criterios) {
        return FILE_LOCAL::layOut(r, tabela1, criterios);
    };
    context.step(4, 4);
    return report;
}

void registerCashMapReport(report::ReportRegistry& registry)
{
    using Request = CashMapRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("gestor", &Request::gestor)
        .field("de", &Request::period, &Period::start)
        .field("ate", &Request::period, &Period::end)
        .custom("formas", [](Request& r, const QString& v) {
            // Letter i ticks method i, so this string's order must follow the methods' order.
            // Example: "dc" ticks the first two. An unknown letter throws.
            static const QString letters = QStringLiteral("DCLTSOB");
            // Only the letters given stay ticked; an empty value ticks none.
            r.formas.ticked.fill(false);
            for (const QChar c : v.toUpper()) {
                const qsizetype i = letters.indexOf(c);
                if (i < 0)
                    throw std::invalid_argument("formas: letters of DCLTSOB");
                r.formas.ticked[std::size_t(i)] = true;
            }
        })
        .custom("utilizador", [](Request& r, const QString& v) {
            bool ok = false;
            // Must be a number. The text as given is also kept as the operator's name for the
            // "operador" value.
            const qlonglong code = v.toLongLong(&ok);
            if (!ok)
                throw std::invalid_argument("utilizador: not a user's code");
            r.registadoPor = code;
            r.registadoPorNome = v;
        })
        .choice("apresentar", &Request::apresentar,
                {{"ambos", CashMapShow::ReceitasEDespesas}, {"receitas", CashMapShow::SoReceitas},
                 {"despesas", CashMapShow::SoDespesas}})
        .choice("ordem", &Request::ordem,
                {{"data", CashMapOrder::Data}, {"documento", CashMapOrder::Documento}, {"condominio", CashMapOrder::Condominio}})
        .choice("tipo", &Request::detalhada, {{"detalhada", true}, {"resumida", false}})
        .field("agrupar", &Request::agrupar)
        .field("resumo", &Request::resumo);
    registerListing<Request>(registry, report::ReportNumber<Request>{25}, &listaMapaCaixa, std::move(f));
}

} // namespace lumiro::listings
