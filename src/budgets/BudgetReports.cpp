/*
 * Builds the values of the five budget reports from one budget key. budgetReport reads the budget
 * once, sets the title values every report shares, adds the per-zone summary from zoneTotals when
 * asked, then hands the same Values to the one file-local builder for the report number, which
 * adds its own lists and totals. The builders read headings, zones and reserve funds through small
 * query helpers that round each stored amount to cents before it is added, so every total is a sum
 * of rounded figures. registerBudgetReports binds each number to budgetReport; printableBudget
 * gives the print window its key or refusal.
 */
#include "BudgetReports.h"

#include "BudgetListing.h"
#include "BudgetView.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <map>
#include <stdexcept>

namespace lumiro::budgets {

namespace {
namespace FILE_LOCAL {

using report::Values;

// One stored heading amount of one zone; the same heading name may come once per zone, and summary
// merges rows by this name.
struct Budgeted {
    std::int64_t codZona;
    QString rubrica;
    Money valor; // rounded half to even to cents
};

// The budget's headings, by heading name.
std::vector<Budgeted> headingsOf(db::Database& db, std::int64_t codOrcamento)
{
    std::vector<Budgeted> out;
    // Ordering by heading name first keeps the rows of one name adjacent, which summary needs; the
    // codes after it only make the order stable. Two different headings sharing a name end up in
    // one summary line.
    db.forEach(QStringLiteral("SELECT r.CodZona, r.Valor, h.Nome FROM TOrcRubrica r INNER JOIN TRubrica h "
                              "ON h.CodRubrica = r.CodRubrica WHERE r.CodOrcamento = ? "
                              "ORDER BY h.Nome, r.CodRubrica, r.CodOrcRubrica"),
               {codOrcamento}, [&](const db::Row& r) {
                   // Each row is rounded before any sum, e.g. 10,125 gives 10,12 and 10,135 gives
                   // 10,14, so a zone total of both is 20,26.
                   out.push_back({r.integer(u"CodZona"), r.text(u"Nome"), r.money(u"Valor").roundHalfEven(2)});
                   return true;
               });
    return out;
}

// A zone of the condominium; the per-mille is kept unrounded and the table prints it to four
// decimals.
struct Zone {
    std::int64_t codZona;
    QString nome;
    Money permilagem;
};

std::vector<Zone> zonesOf(db::Database& db, const QString& codCondominio)
{
    std::vector<Zone> out;
    // Zones come in name order, with the code deciding between equal names; every zone-based
    // report follows this order.
    db.forEach(QStringLiteral("SELECT CodZona, Nome, Permilagem FROM TZona WHERE CodCondominio = ? ORDER BY Nome, CodZona"),
               {codCondominio}, [&](const db::Row& r) {
                   out.push_back({r.integer(u"CodZona"), r.text(u"Nome"), r.money(u"Permilagem")});
                   return true;
               });
    return out;
}

// The zones' reserve funds of the budget, rounded.
std::map<std::int64_t, Money> reserveOf(db::Database& db, std::int64_t codOrcamento)
{
    std::map<std::int64_t, Money> out;
    // emplace leaves an existing key alone, so when a zone has several rows the one with the
    // lowest CodOrcZona is kept.
    db.forEach(QStringLiteral("SELECT CodZona, ValorFR FROM TOrcZona WHERE CodOrcamento = ? ORDER BY CodOrcZona"),
               {codOrcamento}, [&](const db::Row& r) {
                   out.emplace(r.integer(u"CodZona"), r.money(u"ValorFR").roundHalfEven(2));
                   return true;
               });
    return out;
}

// 84: every zone with its headings and its total.
void byZone(db::Database& db, const ListedBudget& b, Values& v)
{
    // The headings are read once and filtered per zone; a heading of a zone that is not among the
    // condominium's zones is printed nowhere and left out of the total.
    const auto headings = headingsOf(db, b.codOrcamento);
    Money total;
    std::vector<Values> zones;
    // A zone with no heading still gets its entry, with an empty list and a total of 0.
    for (const Zone& z : zonesOf(db, b.codCondominio)) {
        Values zone;
        zone.set(QStringLiteral("Zona"), z.nome);
        std::vector<Values> lines;
        Money sum;
        for (const Budgeted& h : headings)
            if (h.codZona == z.codZona) {
                Values line;
                line.set(QStringLiteral("Rubrica"), h.rubrica).set(QStringLiteral("Valor"), h.valor);
                lines.push_back(std::move(line));
                sum += h.valor;
            }
        zone.setList(QStringLiteral("rubricas"), std::move(lines));
        zone.set(QStringLiteral("total_Valor"), sum);
        zones.push_back(std::move(zone));
        total += sum;
    }
    v.setList(QStringLiteral("zonas"), std::move(zones));
    v.set(QStringLiteral("total_Valor"), total);
}

// 80: the grouped lines, each kind a flag of its own for the template.
void grouped(db::Database& db, const ListedBudget& b, Values& v, int languageOffset)
{
    // Indexed by int(l.kind), so the order must follow GroupedLine::Kind exactly:
    // Kind::ZoneCommonShare, the sixth, maps to "comparticipacao". A new Kind needs its flag at
    // the same position.
    static const char* const kFlags[] = {"tituloComum", "rubricaComum", "subtotalComum", "tituloZona", "rubricaZona",
                                         "comparticipacao", "subtotalZona", "fimZonas", "total"};
    std::vector<Values> lines;
    for (const GroupedLine& l : groupedBudgetLines(db, b.codCondominio, b.codOrcamento, languageOffset)) {
        Values line;
        // Only the flag of the line's kind is set; the other eight are never set on that line.
        line.set(QString::fromLatin1(kFlags[int(l.kind)]), true);
        line.set(QStringLiteral("Texto"), l.text);
        // Title lines carry the default Money here, as they have no value of their own.
        line.set(QStringLiteral("Valor"), l.valor);
        lines.push_back(std::move(line));
    }
    v.setList(QStringLiteral("linhas"), std::move(lines));
}

// 81: every fraction of the condominium with its shares of the budget and
// of the reserve fund.
void byFraction(db::Database& db, const ListedBudget& b, Values& v)
{
    // Both maps are keyed by the trimmed fraction code and filled before the fraction list is
    // read.
    std::map<QString, Money> budget;
    std::map<QString, Money> reserve;
    const auto sum = [&](const QString& table, std::map<QString, Money>& into) {
        // The table name is spliced into the SQL; it is only called with the two fixed table names
        // below.
        db.forEach(QStringLiteral("SELECT CodFraccao, Valor FROM %1 WHERE CodOrcamento = ?").arg(table), {b.codOrcamento},
                   [&](const db::Row& r) {
                       // A fraction may have several rows; each is rounded to cents before it is
                       // added.
                       into[r.text(u"CodFraccao").trimmed()] += r.money(u"Valor").roundHalfEven(2);
                       return true;
                   });
    };
    sum(QStringLiteral("TOrcFraccao"), budget);
    sum(QStringLiteral("TOrcFraccaoFR"), reserve);
    Money totalOrc;
    Money totalFR;
    std::vector<Values> lines;
    // The LEFT JOIN keeps fractions without a zone, whose Zona comes out as the text of a null
    // column.
    db.forEach(QStringLiteral("SELECT f.CodFraccao, f.Nome, f.Permilagem, z.Nome AS Zona FROM TFraccao f "
                              "LEFT JOIN TZona z ON z.CodZona = f.CodZona WHERE f.CodCondominio = ? ORDER BY f.CodFraccao"),
               {b.codCondominio}, [&](const db::Row& r) {
                   const QString cod = r.text(u"CodFraccao").trimmed();
                   // operator[] gives 0 for a fraction with no budget or reserve row; amounts
                   // stored under codes that match no fraction of the condominium are neither
                   // printed nor totalled.
                   const Money orc = budget[cod];
                   const Money fr = reserve[cod];
                   Values line;
                   line.set(QStringLiteral("Fraccao"), cod)
                       .set(QStringLiteral("Nome"), r.text(u"Nome"))
                       .set(QStringLiteral("Zona"), r.text(u"Zona"))
                       .set(QStringLiteral("Permilagem"), r.money(u"Permilagem"), 4)
                       .set(QStringLiteral("Orcamento"), orc)
                       .set(QStringLiteral("FundoReserva"), fr)
                       .set(QStringLiteral("Total"), orc + fr);
                   lines.push_back(std::move(line));
                   totalOrc += orc;
                   totalFR += fr;
                   return true;
               });
    v.setList(QStringLiteral("fraccoes"), std::move(lines));
    v.set(QStringLiteral("total_Orcamento"), totalOrc);
    v.set(QStringLiteral("total_FundoReserva"), totalFR);
    v.set(QStringLiteral("total_Total"), totalOrc + totalFR);
}

// 82: the headings summed over the zones.
void summary(db::Database& db, const ListedBudget& b, Values& v)
{
    // Relies on headingsOf's name order: A 10 (zone 1), A 5 (zone 2), B 3 give lines A 15 and B 3,
    // with a total of 18.
    std::vector<std::pair<QString, Money>> sums;
    Money total;
    for (const Budgeted& h : headingsOf(db, b.codOrcamento)) {
        if (sums.empty() || sums.back().first != h.rubrica)
            sums.emplace_back(h.rubrica, Money{});
        sums.back().second += h.valor;
        total += h.valor;
    }
    std::vector<Values> lines;
    for (const auto& [rubrica, valor] : sums) {
        Values line;
        line.set(QStringLiteral("Rubrica"), rubrica).set(QStringLiteral("Valor"), valor);
        lines.push_back(std::move(line));
    }
    v.setList(QStringLiteral("rubricas"), std::move(lines));
    v.set(QStringLiteral("total_Valor"), total);
}

// 83: one row per zone: per-mille, budget, reserve fund and their sum.
void table(db::Database& db, const ListedBudget& b, Values& v)
{
    const auto headings = headingsOf(db, b.codOrcamento);
    const auto reserve = reserveOf(db, b.codOrcamento);
    Money totalOrc;
    Money totalFR;
    std::vector<Values> lines;
    for (const Zone& z : zonesOf(db, b.codCondominio)) {
        Money orc;
        for (const Budgeted& h : headings)
            if (h.codZona == z.codZona)
                orc += h.valor;
        // A zone without a TOrcZona row for this budget shows a reserve fund of 0.
        const auto found = reserve.find(z.codZona);
        const Money fr = found == reserve.end() ? Money{} : found->second;
        Values line;
        line.set(QStringLiteral("Zona"), z.nome)
            .set(QStringLiteral("Permilagem"), z.permilagem, 4)
            .set(QStringLiteral("Orcamento"), orc)
            .set(QStringLiteral("FundoReserva"), fr)
            .set(QStringLiteral("Total"), orc + fr);
        lines.push_back(std::move(line));
        totalOrc += orc;
        totalFR += fr;
    }
    v.setList(QStringLiteral("zonas"), std::move(lines));
    v.set(QStringLiteral("total_Orcamento"), totalOrc);
    v.set(QStringLiteral("total_FundoReserva"), totalFR);
    v.set(QStringLiteral("total_Total"), totalOrc + totalFR);
}

} // namespace FILE_LOCAL
} // namespace

report::BuiltReport budgetReport(db::Database& db, int number, std::int64_t codOrcamento, bool resumo, int languageOffset)
{
    // Relies on the five report numbers being the contiguous range 80 to 84.
    if (number < kGroupedBudgetReport || number > kBudgetReport)
        throw std::invalid_argument("not a budget report");
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    report::BuiltReport built;
    built.title = t(txt::Orcamento);
    report::Values& v = built.values;
    // A missing budget still builds a report: the empty ListedBudget gives an empty name, the
    // caption with no period and empty texts for the null dates.
    const auto budget = readListedBudget(db, codOrcamento);
    const ListedBudget b = budget.value_or(ListedBudget{});
    v.set(QStringLiteral("condominio"), b.nomeCondominio);
    v.set(QStringLiteral("orcamento"), t(txt::OrcamentoDe) + QLatin1Char(' ') + b.periodo);
    v.set(QStringLiteral("datas"), t(txt::De_10676) + QLatin1Char(' ') + b.inicio.toString(QStringLiteral("dd-MM-yyyy"))
                                       + QLatin1Char(' ') + t(txt::Ate_12238) + QLatin1Char(' ')
                                       + b.fim.toString(QStringLiteral("dd-MM-yyyy")));
    v.set(QStringLiteral("resumo"), resumo);
    // With resumo and no budget the list is empty and the four totals stay 0.
    if (resumo) {
        std::vector<report::Values> zones;
        // In order: budget, reserve fund and premiums, each the sum of the zones' rounded figures.
        Money totals[3];
        if (budget)
            for (const ZoneTotals& z : zoneTotals(db, b.codCondominio, b.codOrcamento, b.periodo.toInt())) {
                report::Values zone;
                zone.set(QStringLiteral("Zona"), z.nome)
                    .set(QStringLiteral("Orcamento"), z.orcamento)
                    .set(QStringLiteral("FundoReserva"), z.fundoReserva)
                    .set(QStringLiteral("Premios"), z.premios)
                    .set(QStringLiteral("Total"), z.orcamento + z.fundoReserva + z.premios);
                zones.push_back(std::move(zone));
                totals[0] += z.orcamento;
                totals[1] += z.fundoReserva;
                totals[2] += z.premios;
            }
        v.setList(QStringLiteral("zonasResumo"), std::move(zones));
        v.set(QStringLiteral("resumo_Orcamento"), totals[0]);
        v.set(QStringLiteral("resumo_FundoReserva"), totals[1]);
        v.set(QStringLiteral("resumo_Premios"), totals[2]);
        v.set(QStringLiteral("resumo_Total"), totals[0] + totals[1] + totals[2]);
    }
    // The report's own lists are added only for an existing budget; the default case is report 84,
    // since any other number was rejected above.
    if (budget) {
        switch (number) {
        case kGroupedBudgetReport: FILE_LOCAL::grouped(db, b, v, languageOffset); break;
        case kFractionBudgetReport: FILE_LOCAL::byFraction(db, b, v); break;
        case kSummaryBudgetReport: FILE_LOCAL::summary(db, b, v); break;
        case kBudgetTableReport: FILE_LOCAL::table(db, b, v); break;
        default: FILE_LOCAL::byZone(db, b, v); break;
        }
    }
    return built;
}

PrintableBudget printableBudget(db::Database& db, const QString& codCondominio, int exercicio, int missingFields)
{
    if (codCondominio.trimmed().isEmpty() || exercicio == 0)
        return {0, missingFields};
    const Lookup found = findBudget(db, codCondominio, exercicio);
    // Any lookup result other than an existing budget refuses with the no-budget text.
    if (found.kind != Lookup::Kind::Budget)
        return {0, txt::OrcamentoInexistenteNesteExercicio};
    return {found.codOrcamento, 0};
}

void registerBudgetReports(report::ReportRegistry& registry)
{
    for (const auto number :
         {kGroupedBudgetReport, kFractionBudgetReport, kSummaryBudgetReport, kBudgetTableReport, kBudgetReport})
        registry.add(
            number,
            [number](db::Database& db, const BudgetReportOptions& options, const report::ReportContext& context) {
                // number is captured by value, so each of the five entries builds its own report.
                return budgetReport(db, number, options.codOrcamento, options.resumo, context.languageOffset);
            },
            report::OptionFields<BudgetReportOptions>()
                .field("CodOrcamento", &BudgetReportOptions::codOrcamento)
                .field("Resumo", &BudgetReportOptions::resumo));
}

} // namespace lumiro::budgets
