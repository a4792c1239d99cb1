/*
 * Reads what the budget window shows. `budgetToShow` is the entry point: it resolves the
 * condominium box's text to a `TCondominio` row, asks `findBudget` whether the exercise has a
 * budget, would leave a gap or may get a new one, and for a stored budget calls `readBudget` and
 * reads the user's rights. `readBudget` builds the zone list first from `TZona` and indexes it by
 * zone code. Its later queries over `TOrcRubrica` and `TOrcZona` place each row through that index
 * and skip rows whose zone is not a zone of the condominium. The totals are then summed from the
 * finished zone rows.
 */
#include "BudgetView.h"

#include "budgets/BudgetContext.h"
#include "budgets/DalOrcamento.h"

#include "core/CondominiumChoice.h"
#include "core/EstadoCondominio.h"
#include "core/Rights.h"
#include "core/TextIds.h"

#include <QHash>
#include <QSet>

namespace lumiro::budgets {

std::optional<BudgetCondominium> readCondominium(db::Database& db, const QString& codCondominio)
{
    // The code is trimmed before the lookup, so a padded box value still finds its row.
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio, Nome, Estado, Exercicio, PagOrcamento, PagFR, FR, "
                                                "FRPerc FROM TCondominio WHERE CodCondominio = ?"),
                                 {codCondominio.trimmed()});
    if (!row)
        return std::nullopt;
    BudgetCondominium c;
    c.codCondominio = row->text(u"CodCondominio");
    c.nome = row->text(u"Nome");
    // The condominium counts as active only as `estados::isActive` judges its `Estado` text.
    c.active = estados::isActive(row->text(u"Estado"));
    c.exercicio = int(row->integer(u"Exercicio"));
    c.pagOrcamento = int(row->integer(u"PagOrcamento"));
    c.pagFR = int(row->integer(u"PagFR"));
    c.fr = row->text(u"FR");
    c.frPerc = row->money(u"FRPerc");
    return c;
}

Lookup findBudget(db::Database& db, const QString& codCondominio, int exercicio)
{
    const QString cod = codCondominio.trimmed();
    // A stored budget for the exercise wins before any gap check.
    if (const auto budget = DalOrcamento::budgetOf(db, cod, exercicio))
        return {Lookup::Kind::Budget, budget->codOrcamento, 0};
    // The gap rule applies only once the condominium has budgets; with none, any exercise may get
    // a new one. For example, with budgets from 2020 to 2023, asking for 2025 gives `Gap` (2025 >
    // 2024), asking for 2024 gives `NewBudget`, and asking for 2018 gives `Gap` (2018 < 2019).
    if (DalOrcamento::existeOrcamentos(db, cod)) {
        // A new budget only right after the last or right before the first.
        if (exercicio > DalOrcamento::ultimoPeriodo(db, cod).toInt() + 1)
            return {Lookup::Kind::Gap, 0, txt::AoContinuarEstaOperacaoIriaCriar_12336};
        if (exercicio < DalOrcamento::primeiroPeriodo(db, cod).toInt() - 1)
            return {Lookup::Kind::Gap, 0, txt::AoContinuarEstaOperacaoIriaCriar_12337};
    }
    return {Lookup::Kind::NewBudget, 0, 0};
}

Money BudgetView::total() const
{
    Money sum;
    // Both parts were already rounded to cents in `readBudget`, so the total is the sum of rounded
    // values.
    for (const ZoneLine& z : zones)
        sum += z.valProp + z.valEquit;
    return sum;
}

Money BudgetView::totalFR() const
{
    Money sum;
    for (const ZoneLine& z : zones)
        if (z.reserveShown)
            sum += z.valorFR;
    return sum;
}

Money BudgetView::totalPermilagem() const
{
    Money sum;
    for (const ZoneLine& z : zones)
        sum += z.permilagem;
    return sum;
}

std::vector<QStringList> headingCells(const BudgetView& view)
{
    std::vector<QStringList> rows;
    for (const HeadingLine& h : view.headings) {
        QStringList cells{QString::number(h.codRubrica), h.nome};
        // One cell per zone column, in the order of `headingZones`; a zone without a value gets an
        // empty cell, not "0".
        for (const std::optional<Money>& v : h.values)
            cells << (v ? centsText(*v) : QString());
        rows.push_back(cells);
    }
    return rows;
}

std::vector<ZoneLine> zonesOf(db::Database& db, const QString& codCondominio)
{
    std::vector<ZoneLine> zones;
    db.forEach(QStringLiteral("SELECT CodZona, Nome, Permilagem FROM TZona WHERE CodCondominio = ? ORDER BY CodZona"),
               {codCondominio.trimmed()}, [&zones](const db::Row& r) {
                   ZoneLine z;
                   z.codZona = r.integer(u"CodZona");
                   z.nome = r.text(u"Nome");
                   z.permilagem = r.money(u"Permilagem");
                   zones.push_back(std::move(z));
                   return true;
               });
    return zones;
}

std::optional<BudgetView> readBudget(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento)
{
    const auto budget = db.queryOne(QStringLiteral("SELECT DtInicio, DtFim FROM TOrcamento WHERE CodOrcamento = ?"),
                                    {codOrcamento});
    // A vanished budget row returns `nullopt` before any zone or heading is read.
    if (!budget)
        return std::nullopt;
    BudgetView v;
    v.codOrcamento = codOrcamento;
    v.dtInicio = budget->date(u"DtInicio");
    v.dtFim = budget->date(u"DtFim");
    v.zones = zonesOf(db, codCondominio);
    // Maps each zone code to its index in `zones`. All three queries below use it to find their
    // row, so it must be built before they run.
    QHash<std::int64_t, std::size_t> zoneAt;
    for (std::size_t i = 0; i < v.zones.size(); ++i) {
        zoneAt.insert(v.zones[i].codZona, i);
        // `headingZones` mirrors `zones` index for index, so each heading's `values[i]` falls in
        // the column of `zones[i]`.
        v.headingZones.push_back({v.zones[i].codZona, v.zones[i].nome});
    }

    // The zones' totals by key: equal shares ("E") apart from the others; a
    // row without a key counts in neither.
    std::vector<Money> prop(v.zones.size()), equit(v.zones.size());
    // Rows with a null `Pagamento` are filtered out in SQL. The key is trimmed and upper-cased
    // below, so " e" also counts as an equal share.
    db.forEach(QStringLiteral("SELECT CodZona, Pagamento, Valor FROM TOrcRubrica WHERE CodOrcamento = ? "
                              "AND Pagamento IS NOT NULL"),
               {codOrcamento}, [&](const db::Row& r) {
                   const auto it = zoneAt.constFind(r.integer(u"CodZona"));
                   if (it == zoneAt.constEnd())
                       return true;
                   const QString key = r.text(u"Pagamento").trimmed().toUpper();
                   (key == QLatin1String("E") ? equit : prop)[*it] += r.money(u"Valor");
                   return true;
               });
    // Rounding happens once per zone after summing, not per row. With half-even rounding, 0.004 +
    // 0.004 = 0.008 becomes 0.01, where rounding each row first would give 0.00.
    for (std::size_t i = 0; i < v.zones.size(); ++i) {
        v.zones[i].valProp = prop[i].roundHalfEven(2);
        v.zones[i].valEquit = equit[i].roundHalfEven(2);
    }

    // The month marks and the reserve fund of each zone's TOrcZona row.
    QSet<std::int64_t> seen;
    // When a zone has several `TOrcZona` rows, the `seen` set keeps only the first by
    // `CodOrcZona`.
    db.forEach(QStringLiteral("SELECT CodZona, MesesOrc, MesesFR, ValorFR, PagamentoFR FROM TOrcZona "
                              "WHERE CodOrcamento = ? ORDER BY CodOrcZona"),
               {codOrcamento}, [&](const db::Row& r) {
                   const std::int64_t zona = r.integer(u"CodZona");
                   const auto it = zoneAt.constFind(zona);
                   if (it == zoneAt.constEnd() || seen.contains(zona))
                       return true;
                   seen.insert(zona);
                   ZoneLine& z = v.zones[*it];
                   z.mesesOrc = MonthMask::fromText(r.text(u"MesesOrc"));
                   z.mesesFR = MonthMask::fromText(r.text(u"MesesFR"));
                   const QString key = r.text(u"PagamentoFR").trimmed();
                   // An empty or blank `PagamentoFR` leaves the reserve hidden, `valorFR` at zero
                   // and `pagamentoFR` empty.
                   z.reserveShown = !key.isEmpty();
                   if (z.reserveShown) {
                       z.valorFR = r.money(u"ValorFR").roundHalfEven(2);
                       const QString upper = key.toUpper();
                       // Any key other than "P" or "E" still shows the reserve, but with an empty
                       // key.
                       z.pagamentoFR = upper == QLatin1String("P") || upper == QLatin1String("E") ? upper : QString();
                   }
                   return true;
               });

    // The headings grid: a heading's row the first time it occurs, in the
    // headings' order; a heading no longer registered is left out.
    QHash<std::int64_t, std::size_t> headingAt;
    // The inner join drops rows whose heading is no longer in `TRubrica`. Headings with a null
    // `NOrdem` sort first, then by order number, name and code. Unlike the totals query above,
    // rows without a `Pagamento` key are included here.
    db.forEach(QStringLiteral("SELECT o.CodRubrica, o.CodZona, o.Valor, r.Nome FROM TOrcRubrica o "
                              "JOIN TRubrica r ON r.CodRubrica = o.CodRubrica WHERE o.CodOrcamento = ? "
                              "ORDER BY CASE WHEN r.NOrdem IS NULL THEN 0 ELSE 1 END, r.NOrdem, r.Nome, r.CodRubrica"),
               {codOrcamento}, [&](const db::Row& r) {
                   const std::int64_t rubrica = r.integer(u"CodRubrica");
                   auto h = headingAt.constFind(rubrica);
                   // A heading gets its row the first time it appears, before its zone is checked.
                   // A heading whose rows all fall on unknown zones therefore still shows, with
                   // every cell empty.
                   if (h == headingAt.constEnd()) {
                       h = headingAt.insert(rubrica, v.headings.size());
                       v.headings.push_back({rubrica, r.text(u"Nome"), std::vector<std::optional<Money>>(v.zones.size())});
                   }
                   const auto z = zoneAt.constFind(r.integer(u"CodZona"));
                   if (z == zoneAt.constEnd())
                       return true;
                   std::optional<Money>& cell = v.headings[*h].values[*z];
                   // Here each row is rounded before summing, unlike the zone totals. Two rows of
                   // 0.005 each round half-even to 0.00 and give 0.00, while the zone total of
                   // those rows gives 0.01.
                   cell = cell.value_or(Money()) + r.money(u"Valor").roundHalfEven(2);
                   return true;
               });
    return v;
}

BudgetToShow budgetToShow(db::Database& db, const QString& userCode, const QString& condominiumText, int exercicio)
{
    BudgetToShow out;
    const CondominiumAcceptance accepted = acceptCondominium(db, condominiumText, txt::CondominioInexistente_10446);
    // The condominium row is read only for an accepted text; a refusal skips the query.
    const auto c = accepted.accepted() ? readCondominium(db, accepted.codigo) : std::nullopt;
    if (!c) {
        // The acceptance's own refusal text is preferred. An accepted code whose row cannot be
        // read falls back to the "does not exist" text. `kind` stays `Refused` by default.
        out.messageText = accepted.refused() ? accepted.refusalText : int(txt::CondominioInexistente_10446);
        return out;
    }
    out.condominium = *c;
    const Lookup found = findBudget(db, c->codCondominio, exercicio);
    // A gap still carries the condominium read above, so the window can name it.
    if (found.kind == Lookup::Kind::Gap) {
        out.kind = BudgetToShow::Kind::Gap;
        out.messageText = found.gapText;
        return out;
    }
    if (found.kind == Lookup::Kind::NewBudget) {
        out.kind = BudgetToShow::Kind::NewBudget;
        return out;
    }
    out.kind = BudgetToShow::Kind::Budget;
    out.codOrcamento = found.codOrcamento;
    // The budget row may vanish between `findBudget` and this read, leaving `view` empty while
    // `kind` is `Budget`.
    out.view = readBudget(db, c->codCondominio, found.codOrcamento);
    const auto row = rights::readRow(db, userCode, rightsKey());
    // Without a rights row for `rightsKey()`, the user may neither alter nor delete.
    out.mayAlter = row && row->alterar;
    out.mayDelete = row && row->eliminar;
    out.nextExerciseHasBudget = DalOrcamento::existeOrcamentos(db, c->codCondominio, exercicio + 1);
    return out;
}

} // namespace lumiro::budgets
