/*
 * Builds the budget-justification reports 68 to 71. For a period, each heading's prorated budget
 * is set against the actual and paid amounts, zone by zone. justificationRows() reads the
 * headings, zones, budget lines and grouped documents into a Context. From that it emits
 * JustificationRow values, through jointRows() or kindRows() according to the separar flag.
 * justificationListing() writes those rows as tabela1 columns with the header values and attaches
 * layOut() as the report's layout. layOut() reads tabela1 back, splits it into parts, groups each
 * part through groups() and headingLines(), and tabulates with subtotals.
 * registerJustificationReports() registers four numbers, each fixing the layout and, for 69 and
 * 70, the document filter.
 */
#include "BudgetJustification.h"

#include "budgets/BudgetView.h"
#include "processing/ProcessingRecords.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace lumiro::yearend {

namespace {
namespace FILE_LOCAL {

// A TRubrica heading. despesa and receita tell whether it belongs to the expense side, the revenue
// side or both when only one kind is asked for.
struct Heading {
    std::int64_t code = 0;
    QString nome;
    int ordem = 0;
    bool despesa = false;
    bool receita = false;
};

struct Zone {
    std::int64_t code = 0;
    QString nome;
};

// One TOrcRubrica line. comum lines get key 0 in the rows, which the common-expenses layout groups
// apart.
struct BudgetLine {
    Money valor;
    bool comum = false;
};

// What a zone's shares of a heading's documents of one kind add up to.
struct Amounts {
    Money real;
    Money pago;
};

using ZoneHeading = std::pair<std::int64_t, std::int64_t>;

// Headings in listing order: their order number, then their name.
std::vector<Heading> headings(db::Database& db)
{
    // Ties on order and name fall back to the code, so the order is fully fixed.
    std::vector<Heading> out;
    for (const db::Row& r : db.query(QStringLiteral("SELECT CodRubrica, Nome, NOrdem, DESPESA, RECEITA FROM TRubrica")))
        out.push_back({r.integer(u"CodRubrica"), r.text(u"Nome"), int(r.integer(u"NOrdem")), r.boolean(u"DESPESA"),
                       r.boolean(u"RECEITA")});
    std::stable_sort(out.begin(), out.end(), [](const Heading& a, const Heading& b) {
        if (a.ordem != b.ordem)
            return a.ordem < b.ordem;
        if (const int c = text::compare(a.nome, b.nome); c != 0)
            return c < 0;
        return a.code < b.code;
    });
    return out;
}

std::vector<Zone> zones(db::Database& db, const QString& condominio)
{
    std::vector<Zone> out;
    // Zones come in the order budgets::zonesOf returns them.
    for (const budgets::ZoneLine& z : budgets::zonesOf(db, condominio))
        out.push_back({z.codZona, z.nome});
    return out;
}

std::map<ZoneHeading, std::vector<BudgetLine>> budgetLines(db::Database& db, std::int64_t codOrcamento)
{
    std::map<ZoneHeading, std::vector<BudgetLine>> out;
    // A zone and heading may have several budget lines, kept in CodOrcRubrica order; each one
    // later gives its own row.
    for (const db::Row& r : db.query(QStringLiteral("SELECT CodZona, CodRubrica, Valor, Comum FROM TOrcRubrica "
                                                    "WHERE CodOrcamento = ? ORDER BY CodOrcRubrica"),
                                     {codOrcamento}))
        out[{r.integer(u"CodZona"), r.integer(u"CodRubrica")}].push_back({r.money(u"Valor"), r.boolean(u"Comum")});
    return out;
}

// The documents of the period by zone, heading and kind, read by one grouped
// query: each document's zone share counts in the actual amount, and in the
// paid amount when the document was paid by the period's end.
struct Documents {
    std::map<std::tuple<std::int64_t, std::int64_t, bool>, Amounts> byKind;   // zone, heading, revenue
    std::set<std::int64_t> headings;                                          // with a document in the period

    // A combination without documents gives zero amounts.
    Amounts of(std::int64_t zona, std::int64_t rubrica, bool revenue) const
    {
        const auto it = byKind.find({zona, rubrica, revenue});
        return it == byKind.end() ? Amounts{} : it->second;
    }
};

// The period includes both its start and end dates. somenteOrcamento keeps only documents of the
// budget processing type.
Documents documents(db::Database& db, const QString& condominio, const ReportPeriod& period, bool somenteOrcamento)
{
    const QString orcamento = processing::codigo(processing::TipoProcessamento::Orcamento);
    QString where = QStringLiteral("d.CodCondominio = ? AND d.DtDesp >= ? AND d.DtDesp <= ?");
    db::Params params{condominio, period.start, period.end};
    if (somenteOrcamento) {
        where += QStringLiteral(" AND d.TipoProc = ?");
        params.push_back(orcamento);
    }
    // A document without zone lines still marks its heading as having a
    // document in the period.
    Documents out;
    // The LEFT JOIN keeps documents without zone lines, with a null zone. Grouping also by DtPag
    // gives each group one payment date, so its whole sum is paid or not. E.g. two expenses in one
    // zone and heading, one paid inside the period and one unpaid, form two groups: real takes
    // both and pago only the first.
    db.forEach(QStringLiteral("SELECT l.CodZona, d.CodRubrica, d.E, d.DtPag, CAST(SUM(l.Valor) AS BIGINT) AS Soma "
                              "FROM TDespesa d LEFT JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa WHERE ")
                   + where + QStringLiteral(" GROUP BY l.CodZona, d.CodRubrica, d.E, d.DtPag"),
               params, [&](const db::Row& r) {
                   out.headings.insert(r.integer(u"CodRubrica"));
                   if (r.isNull(u"CodZona"))
                       return true;
                   Amounts& a = out.byKind[{r.integer(u"CodZona"), r.integer(u"CodRubrica"), r.boolean(u"E")}];
                   const Money share = r.money(u"Soma");
                   a.real += share;
                   const QDate pago = r.date(u"DtPag");
                   // A missing payment date, or one after the period's end, leaves the share
                   // unpaid.
                   if (pago.isValid() && pago <= period.end)
                       a.pago += share;
                   return true;
               });
    return out;
}

// The budget of the whole budget for the months of the report period: the
// value in cents, times the period's months over the budget's, rounded once
// to the cent (an exact half to the even cent).
Money prorated(Money valor, int meses, int mesesOrcamento)
{
    // E.g. 1200.00 over a 12-month budget for a 5-month period gives 120000 × 5 / 12 = 50000
    // cents, or 500.00. 1000.05 for 1 of 2 months gives 50002.5 cents, which rounds to 500.02.
    const std::int64_t cents = valor.roundHalfEven(2).raw() / 100;
    return Money::fromCents(mulDivRoundHalfEven(cents, meses, mesesOrcamento));
}

struct Context {
    const std::vector<Heading>& headings;
    const std::vector<Zone>& zones;
    const std::map<ZoneHeading, std::vector<BudgetLine>>& budget;
    const Documents& documents;
    int meses = 0;
    int mesesOrcamento = 0;
};

// Actual and paid amounts are rounded to the cent here, half to even; the budget arrives already
// rounded by prorated().
JustificationRow row(const Heading& h, const Zone& z, Money orcamento, Money real, Money pago, std::int64_t chave,
                     char parte)
{
    return {h.nome, h.code, h.ordem, z.code, z.nome, orcamento, real.roundHalfEven(2), pago.roundHalfEven(2), chave, parte};
}

// Expenses and revenues together: each budget line with its sign; a heading
// without a budget line in the zone gets a row when it has a document of the
// period in any zone.
void jointRows(const Context& c, bool despesas, bool receitas, std::vector<JustificationRow>& out)
{
    for (const Zone& z : c.zones) {
        for (const Heading& h : c.headings) {
            // With only expenses asked for, headings not marked despesa are skipped; with only
            // revenues, those not marked receita. With both, every heading passes.
            if ((!receitas && !h.despesa) || (!despesas && !h.receita))
                continue;
            const Amounts e = c.documents.of(z.code, h.code, false);
            const Amounts r = c.documents.of(z.code, h.code, true);
            // Net figures: expense documents less revenue documents of the zone and heading.
            const Money real = e.real - r.real;
            const Money pago = e.pago - r.pago;
            const auto lines = c.budget.find({z.code, h.code});
            // Each budget line of the pair gives a row with its prorated value. A common line gets
            // key 0, any other line the zone's code.
            if (lines != c.budget.end()) {
                for (const BudgetLine& l : lines->second)
                    out.push_back(row(h, z, prorated(l.valor, c.meses, c.mesesOrcamento), real, pago,
                                      l.comum ? 0 : z.code, 0));
            } else if (c.documents.headings.contains(h.code)) {
                out.push_back(row(h, z, Money(), real, pago, z.code, 0));
            }
        }
    }
}

// One kind apart: the budget lines of its sign (expenses 0 or more, revenues
// less than 0) and its own documents; a line of the other sign, or a heading
// without a budget line, gets a row only when its documents amount to
// something.
void kindRows(const Context& c, bool revenue, std::vector<JustificationRow>& out)
{
    // The part letter goes to Campo12 and splits the printed report into expenses and revenues.
    const char parte = revenue ? 'R' : 'D';
    for (const Zone& z : c.zones) {
        for (const Heading& h : c.headings) {
            const Amounts a = c.documents.of(z.code, h.code, revenue);
            // Revenue amounts are negated, so a stored revenue of -150.00 shows as 150.00.
            const Money real = revenue ? Money() - a.real : a.real;
            const Money pago = revenue ? Money() - a.pago : a.pago;
            // Movement is judged on cent-rounded amounts, so a residue below half a cent counts as
            // none.
            const bool moved = real.roundHalfEven(2) != Money() || pago.roundHalfEven(2) != Money();
            const auto lines = c.budget.find({z.code, h.code});
            if (lines == c.budget.end()) {
                if (moved)
                    out.push_back(row(h, z, Money(), real, pago, z.code, parte));
                continue;
            }
            for (const BudgetLine& l : lines->second) {
                // E.g. in the revenue part, a line of -300.00 is its own and keeps its prorated
                // value. A line of 500.00 gets a row only if the zone moved, and then with a zero
                // budget.
                const bool own = revenue ? l.valor < Money() : l.valor >= Money();
                if (!own && !moved)
                    continue;
                out.push_back(row(h, z, own ? prorated(l.valor, c.meses, c.mesesOrcamento) : Money(), real, pago,
                                  l.comum ? 0 : z.code, parte));
            }
        }
    }
}

// Column order matches the values added per row in justificationListing: heading, zone name,
// budget, actual, paid, order, key, zone, part.
const QStringList kColumns = {QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                              QStringLiteral("Campo4"),  QStringLiteral("Campo5"),  QStringLiteral("Campo6"),
                              QStringLiteral("Campo10"), QStringLiteral("Campo11"), QStringLiteral("Campo12")};

// The printed layout, from the rows read back.
struct Line {
    QString rubrica;
    int ordem = 0;
    Money orcamento, real, pago;
    bool zero() const { return orcamento == Money() && real == Money() && pago == Money(); }
};

struct Group {
    QString key;
    QString zona;
    bool comum = false;
    std::vector<Line> lines;
};

// The lines of a group: one per heading (a heading's budget lines added up),
// in listing order, those with three zero amounts left out unless shown.
std::vector<Line> headingLines(const std::vector<const db::Row*>& rows, bool valoresZero)
{
    // Rows of one heading, keyed by order and name, add into one line; at maps each key to its
    // index in lines. The order is stored as Campo6's whole units.
    std::vector<Line> lines;
    std::map<std::pair<int, QString>, std::size_t> at;
    for (const db::Row* r : rows) {
        const std::pair<int, QString> key{int(r->money(u"Campo6").wholeUnits()), r->text(u"Campo1")};
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.emplace(key, lines.size()).first;
            lines.push_back({key.second, key.first, {}, {}, {}});
        }
        Line& l = lines[it->second];
        l.orcamento += r->money(u"Campo3");
        l.real += r->money(u"Campo4");
        l.pago += r->money(u"Campo5");
    }
    // Zero lines are dropped after the sums, so a heading whose amounts add up to zero disappears
    // too.
    if (!valoresZero)
        std::erase_if(lines, [](const Line& l) { return l.zero(); });
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.ordem != b.ordem)
            return a.ordem < b.ordem;
        return text::compare(a.rubrica, b.rubrica) < 0;
    });
    return lines;
}

std::vector<Group> groups(JustificationLayout layout, const std::vector<const db::Row*>& rows, bool valoresZero)
{
    std::vector<Group> out;
    // Without zones, all rows form one group.
    if (layout == JustificationLayout::SemZonas) {
        out.push_back({QStringLiteral("todas"), {}, false, headingLines(rows, valoresZero)});
    } else {
        // With common expenses, rows with key 0 form a first group and are left out of the zone
        // groups; the by-zone layout puts every row in its zone.
        const bool comuns = layout == JustificationLayout::DespesasComuns;
        if (comuns) {
            std::vector<const db::Row*> common;
            for (const db::Row* r : rows)
                if (r->integer(u"Campo10") == 0)
                    common.push_back(r);
            out.push_back({QStringLiteral("comum"), {}, true, headingLines(common, valoresZero)});
        }
        std::map<std::int64_t, std::vector<const db::Row*>> byZone;
        std::map<std::int64_t, QString> names;
        for (const db::Row* r : rows) {
            if (comuns && r->integer(u"Campo10") == 0)
                continue;
            byZone[r->integer(u"Campo11")].push_back(r);
            names[r->integer(u"Campo11")] = r->text(u"Campo2");
        }
        std::vector<std::int64_t> order;
        for (const auto& [zona, zoneRows] : byZone)
            order.push_back(zona);
        // Zone groups follow the zone name, then the zone code.
        std::stable_sort(order.begin(), order.end(), [&names](std::int64_t a, std::int64_t b) {
            if (const int c = text::compare(names[a], names[b]); c != 0)
                return c < 0;
            return a < b;
        });
        for (std::int64_t zona : order)
            out.push_back({QString::number(zona), names[zona], false, headingLines(byZone[zona], valoresZero)});
    }
    // Groups left without lines are removed, e.g. the common group when no common line remains.
    std::erase_if(out, [](const Group& g) { return g.lines.empty(); });
    return out;
}

report::Values layOut(const JustificationRequest& request, JustificationLayout layout,
                      const std::vector<db::Row>& tabela1, int languageOffset)
{
    // tabela1 is split into runs of rows with the same Campo12. justificationRows adds all expense
    // rows before the revenue ones, so each part is one run.
    std::vector<std::pair<char, std::vector<const db::Row*>>> parts;
    for (const db::Row& r : tabela1) {
        const QString p = r.text(u"Campo12");
        // Joint rows have no part value, so they fall in part 0.
        const char parte = p.isEmpty() ? 0 : char(p.at(0).toLatin1());
        if (parts.empty() || parts.back().first != parte)
            parts.push_back({parte, {}});
        parts.back().second.push_back(&r);
    }
    report::Tabulation tab({QStringLiteral("orcamento"), QStringLiteral("real"), QStringLiteral("pago")});
    tab.setLevels({{}, {}});
    for (const auto& [parte, rows] : parts) {
        report::Values partHeader;
        // Only the expense or revenue parts print as separate; part 0 takes the expenses caption.
        partHeader.set(QStringLiteral("separada"), parte != 0);
        partHeader.set(QStringLiteral("parte"),
                       parte == 'R' ? texto(txt::Receitas, languageOffset) : texto(txt::Despesas, languageOffset));
        for (const Group& g : groups(layout, rows, request.valoresZero)) {
            report::Values groupHeader;
            groupHeader.set(QStringLiteral("zona"), g.zona);
            groupHeader.set(QStringLiteral("comum"), g.comum);
            groupHeader.set(QStringLiteral("porZona"), !g.zona.isEmpty());
            // Subtotals appear in both zone layouts, not in the layout without zones.
            groupHeader.set(QStringLiteral("subtotal"), layout != JustificationLayout::SemZonas);
            for (const Line& l : g.lines) {
                report::Values t;
                t.set(QStringLiteral("rubrica"), l.rubrica);
                // Each line sits in two levels: its part, keyed by its letter or '-', and its
                // group.
                tab.add(t, {l.orcamento, l.real, l.pago},
                        {{QString(QChar::fromLatin1(parte ? parte : '-')), partHeader}, {g.key, groupHeader}});
            }
        }
    }
    report::Values v;
    tab.writeTo(v);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

int justificationReport(JustificationLayout layout, bool somenteOrcamento)
{
    // 68 by zones, 71 without zones, and for common expenses 70 with only budget documents or 69
    // otherwise.
    switch (layout) {
    case JustificationLayout::PorZonas: return 68;
    case JustificationLayout::SemZonas: return 71;
    case JustificationLayout::DespesasComuns: break;
    }
    return somenteOrcamento ? 70 : 69;
}

Reading<JustificationRows> justificationRows(db::Database& db, const QString& codCondominio,
                                             const JustificationRequest& request)
{
    // Refusals come in this order: no budget in the exercise, invalid start, invalid end or an end
    // before the start, then the period's own refusal.
    const std::optional<BudgetDates> budget = budgetDates(db, codCondominio, request.exercicio);
    if (!budget)
        return Reading<JustificationRows>::refused(txt::OrcamentoInexistenteNesteExercicio);
    if (!budget->start.isValid())
        return Reading<JustificationRows>::refused(txt::DataInicialInvalida);
    if (!budget->end.isValid() || budget->end < budget->start)
        return Reading<JustificationRows>::refused(txt::DataFinalInvalida);
    const Reading<ReportPeriod> period = reportPeriod(*budget, request.ate);
    if (!period)
        return Reading<JustificationRows>::refused(period.refusal());

    JustificationRows out;
    out.period = period.value();
    out.codOrcamento = budget->codOrcamento;
    // These two month counts drive prorated() for every budget line.
    out.mesesOrcamento = monthsCounted(budget->start, budget->end);
    out.mesesCalcular = monthsCounted(out.period.start, out.period.end);
    // Asking for neither kind means both. E.g. receitas alone gives despesas = false || !true =
    // false.
    out.despesas = request.despesas || !request.receitas;
    out.receitas = request.receitas || !request.despesas;

    const std::vector<FILE_LOCAL::Heading> headings = FILE_LOCAL::headings(db);
    const std::vector<FILE_LOCAL::Zone> zones = FILE_LOCAL::zones(db, codCondominio);
    const auto lines = FILE_LOCAL::budgetLines(db, budget->codOrcamento);
    const FILE_LOCAL::Documents documents = FILE_LOCAL::documents(db, codCondominio, out.period, request.somenteOrcamento);
    const FILE_LOCAL::Context c{headings, zones, lines, documents, out.mesesCalcular, out.mesesOrcamento};
    // Separated kinds run expenses first, then revenues, which sets the order of the printed
    // parts.
    if (request.separar) {
        if (out.despesas)
            FILE_LOCAL::kindRows(c, false, out.rows);
        if (out.receitas)
            FILE_LOCAL::kindRows(c, true, out.rows);
    } else {
        FILE_LOCAL::jointRows(c, out.despesas, out.receitas, out.rows);
    }
    return out;
}

listings::ListingOutcome justificationListing(db::Database& db, const JustificationRequest& request,
                                              const listings::ListingContext& context)
{
    // exerciseCondominium gives either a refusal, returned as is, or the accepted condominium.
    const auto accepted = exerciseCondominium(db, request.condominio, request.exercicio);
    if (const auto* refusal = std::get_if<listings::Refusal>(&accepted))
        return *refusal;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(accepted);
    const Reading<JustificationRows> rows = justificationRows(db, condominium.codigo, request);
    if (!rows)
        return periodRefusal(rows.refusal());
    const JustificationRows& j = rows.value();

    listings::ListingReport report;
    report.number = justificationReport(request.layout, request.somenteOrcamento);
    report.captionText = txt::JustificacaoDoOrcamento_11225;
    report.tabela1.columns = FILE_LOCAL::kColumns;
    for (const JustificationRow& r : j.rows)
        report.tabela1.add({r.rubrica, r.nomeZona, r.orcamento, r.real, r.pago, Money::fromUnits(r.ordem), r.chave, r.zona,
                            r.parte ? db::Value(QString(QChar::fromLatin1(r.parte))) : db::Value()});

    const int lang = context.languageOffset;
    // The title texts follow the kinds included: both, expenses only or revenues only.
    const auto [withYear, withoutYear] =
        j.despesas && j.receitas ? std::pair{txt::JustificacaoDoOrcamentoDe, txt::JustificacaoDoOrcamento_12397}
        : j.despesas             ? std::pair{txt::JustificacaoDoOrcamentoDeDespesasDe, txt::JustificacaoDoOrcamentoDeDespesas}
                                 : std::pair{txt::JustificacaoDoOrcamentoDeReceitasDe, txt::JustificacaoDoOrcamentoDeReceitas};
    report::Values& v = report.values;
    v.set(QStringLiteral("tituloRelatorio"), reportTitle(request.titulo, texto(withYear, lang), texto(withoutYear, lang),
                                                         request.exercicio, j.period.start, j.period.end));
    v.set(QStringLiteral("condominio"), condominium.nome);
    v.set(QStringLiteral("periodo"), periodText(j.period.start, j.period.end, lang));
    v.set(QStringLiteral("exercicio"), QString::number(request.exercicio));
    v.set(QStringLiteral("mesesOrcamento"), j.mesesOrcamento);
    v.set(QStringLiteral("mesesCalcular"), j.mesesCalcular);
    v.set(QStringLiteral("dataInicio"), j.period.start);
    v.set(QStringLiteral("dataFim"), j.period.end);
    // comMeses holds only for report 70.
    v.set(QStringLiteral("comMeses"), report.number == 70);
    const JustificationLayout layout = request.layout;
    // The callback copies the request, layout and language, so it can run after this function
    // returns.
    report.layout = [request, layout, lang](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, layout, tabela1, lang);
    };
    return report;
}

void registerJustificationReports(report::ReportRegistry& registry)
{
    using Request = JustificationRequest;
    // The somenteOrcamento option is offered only to reports that do not fix it, 68 and 71.
    const auto fields = [](bool withTipo) {
        report::OptionFields<Request> f;
        f.field("condominio", &Request::condominio)
            .field("exercicio", &Request::exercicio)
            .field("ate", &Request::ate)
            .field("despesas", &Request::despesas)
            .field("receitas", &Request::receitas)
            .field("separar", &Request::separar)
            .field("valoresZero", &Request::valoresZero)
            .choice("titulo", &Request::titulo,
                    {{"exercicio", TitleYear::Exercicio}, {"intervalo", TitleYear::Intervalo}, {"semAno", TitleYear::SemAno}});
        if (withTipo)
            f.field("somenteOrcamento", &Request::somenteOrcamento);
        return f;
    };
    const struct {
        int number;
        JustificationLayout layout;
        std::optional<bool> somenteOrcamento;
    } reports[] = {
        {68, JustificationLayout::PorZonas, std::nullopt},
        {71, JustificationLayout::SemZonas, std::nullopt},
        {69, JustificationLayout::DespesasComuns, false},
        {70, JustificationLayout::DespesasComuns, true},
    };
    // Each entry copies the request and overrides its layout, and for 69 and 70 its filter. No
    // option can change what a number prints: report 70, for instance, always comes back as 70
    // from justificationReport.
    for (const auto& r : reports) {
        const JustificationLayout layout = r.layout;
        const std::optional<bool> tipo = r.somenteOrcamento;
        listings::registerListing<Request>(
            registry, report::ReportNumber<Request>{r.number},
            [layout, tipo](db::Database& db, const Request& request, const listings::ListingContext& context) {
                Request own = request;
                own.layout = layout;
                if (tipo)
                    own.somenteOrcamento = *tipo;
                return justificationListing(db, own, context);
            },
            fields(!tipo));
    }
}

} // namespace lumiro::yearend
