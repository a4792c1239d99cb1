/*
 * Creates a condominium's budget for a year, either empty or as a copy of the previous year's
 * budget scaled by a coefficient. It also serves the creation window by proposing a period,
 * checking the dates and reading the coefficient. Both kinds of creation first run beforeCreating
 * outside the write and then call create, which inserts the budget row through records::writeRow.
 * writeRow's first step holds the condominium and counters rows and repeats the checks. Its after
 * step locks the new row and passes that row's zone rows to gravarDados. When gravarDados refuses,
 * the SaveRefused exception leaves writeRow, and the caller gets that outcome with code 0.
 */
#include "NewBudget.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetView.h"
#include "budgets/DalOrcamento.h"

#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

namespace lumiro::budgets {

namespace {

using records::Refusal;

Creation refusedCreation(Refusal why)
{
    // Code 0 tells the caller that no budget was created.
    return {SaveOutcome::refusedWith(why), 0};
}

// The checks every creation makes before it writes.
Refusal beforeCreating(Session& session, const QString& cod, int ano, const PeriodBoxes& boxes)
{
    // The order decides which refusal the user sees: the right first, then the condominium's
    // existence, then the dates.
    if (const Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Inserir))
        return r;
    if (!readCondominium(session.db(), cod))
        return Refusal(txt::CondominioInexistente_10446);
    return checkNewBudget(session.db(), cod, ano, boxes);
}

// A budget row's columns.
db::Columns budgetColumns(const QString& cod, int ano, const PeriodBoxes& boxes, Money valProp, Money valEquit,
                          Money valFRProp, Money valFREquit)
{
    // The .value() calls rely on checkNewBudget, run in beforeCreating, having already accepted
    // both boxes. Periodo holds the year as text, and ValLancado starts false because the new
    // budget has not been launched.
    return {{QStringLiteral("CodCondominio"), cod},
            {QStringLiteral("Periodo"), QString::number(ano)},
            {QStringLiteral("DtInicio"), dates::readBox(boxes.inicio).value()},
            {QStringLiteral("DtFim"), dates::readBox(boxes.fim).value()},
            {QStringLiteral("ValProp"), valProp},
            {QStringLiteral("ValEquit"), valEquit},
            {QStringLiteral("ValFRProp"), valFRProp},
            {QStringLiteral("ValFREquit"), valFREquit},
            {QStringLiteral("ValLancado"), false}};
}

// The last step of a creation that the budget window's save refused: the
// creation writes nothing.
struct SaveRefused {
    // Carries gravarDados's refused outcome out of the after step, to the catch in create.
    SaveOutcome outcome;
};

// How a creation writes, around its own rows: the user's insert right, one
// transaction; the condominium's row and its counters row held first (the
// rows the budget window's save holds), so that two workstations never
// create one exercise twice and each finds the other's budget; the
// creation's checks again under them (`more`: the copy's own); the budget
// row inserted from `columns`, held as the write's own row, then `rows`
// (its zone rows, or the copy of the previous budget's) and the budget
// window's save of the new budget, in the same transaction.
Creation create(Session& session, const QString& cod, int ano, const PeriodBoxes& boxes,
                const std::function<Refusal(db::Database&)>& more, const std::function<db::Columns()>& columns,
                const std::function<std::vector<ZoneMarks>(db::Database&, std::int64_t code)>& rows)
{
    SaveOutcome saved;
    try {
        const records::Result written = records::writeRow(
            session, budgetRow(), records::Mode::Insert, {}, columns,
            {.first =
                 [&](db::Database& db) -> records::FirstAnswer {
                     // The checks run again under the held rows, because another workstation may
                     // have created a budget since beforeCreating ran. A budget that already
                     // exists for ano is checked last, after the copy's own check.
                     if (!records::holdCondominium(db, cod))
                         return Refusal(txt::CondominioInexistente_10446);
                     records::holdCounters(db, cod);
                     if (const Refusal r = checkNewBudget(db, cod, ano, boxes))
                         return r;
                     if (more)
                         if (const Refusal r = more(db))
                             return r;
                     if (DalOrcamento::existeOrcamentos(db, cod, ano))
                         return Refusal(txt::JaExisteUmOrcamentoParaEste);
                     return {};
                 },
             .after =
                 [&](db::Database& db, const db::Value& key) {
                     const std::int64_t code = key.toInt();
                     records::lockRow(db, budgetRow(), code);
                     // rows is called here, after the budget row exists and is locked, so copied
                     // or new zone rows can name its code.
                     saved = gravarDados(session, {cod, ano, code, boxes, rows(db, code)}, SaveKind::Creation);
                     if (!saved.saved())
                         throw SaveRefused{saved};
                 }});
        if (!written.isDone())
            return refusedCreation(written.refusal);
        // On success the caller gets gravarDados's outcome together with the new budget's code.
        return {saved, written.key.toLongLong()};
    } catch (const SaveRefused& refused) {
        return {refused.outcome, 0};
    }
}

// Copies the rows of a budget table to the new budget, each amount column
// multiplied by the coefficient; a Null amount is copied as 0 and a Null
// text as empty.
void copyRows(db::Database& db, const QString& table, const QStringList& columns, const QStringList& amounts,
              const QStringList& texts, const QString& order, std::int64_t from, std::int64_t to, Money k)
{
    // Rows are gathered during the read and inserted in one batch after it. If the previous budget
    // has no rows in this table, nothing is inserted.
    std::vector<db::Params> rows;
    db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE CodOrcamento = ? ORDER BY %3")
                   .arg(columns.join(QStringLiteral(", ")), table, order),
               {from}, [&](const db::Row& r) {
                   // The new budget's code comes first, matching the "CodOrcamento" column placed
                   // first in the insert. Columns that are neither amounts nor texts are copied as
                   // raw values.
                   db::Params values{to};
                   for (const QString& c : columns) {
                       if (amounts.contains(c))
                           values.push_back(timesCoefficient(r.money(c), k));
                       else if (texts.contains(c))
                           values.push_back(r.text(c));
                       else
                           values.push_back(r[c]);
                   }
                   rows.push_back(std::move(values));
                   return true;
               });
    if (!rows.empty())
        db::insertRows(db, table, QStringList{QStringLiteral("CodOrcamento")} + columns, rows);
}

} // namespace

ProposedPeriod proposePeriod(db::Database& db, const QString& codCondominio, int ano)
{
    const QString cod = codCondominio.trimmed();
    // The neighbouring exercises: the previous year's end and the next year's start, each possibly
    // absent.
    const std::optional<QDate> previous = DalOrcamento::endOf(db, cod, ano - 1);
    const std::optional<QDate> next = DalOrcamento::startOf(db, cod, ano + 1);
    if (previous && next)
        return {previous->addDays(1), next->addDays(-1), true, true};
    if (previous) {
        const QDate inicio = previous->addDays(1);
        // Twelve months less a day. A start on the 1st of a month ends on the last day of the
        // previous month, one year later.
        return {inicio, inicio.addMonths(12).addDays(-1), true, false};
    }
    if (next) {
        const QDate fim = next->addDays(-1);
        // Mirrors the case above: the start is twelve months before the day after the end.
        return {fim.addMonths(-12).addDays(1), fim, false, true};
    }
    // With no neighbours, the proposal is the calendar year ano.
    return {QDate(ano, 1, 1), QDate(ano, 12, 31), false, false};
}

Refusal checkNewBudget(db::Database& db, const QString& codCondominio, int ano, const PeriodBoxes& boxes)
{
    const Reading<QDate> inicio = dates::readBox(boxes.inicio);
    const Reading<QDate> fim = dates::readBox(boxes.fim);
    // The start is checked before the end, so an invalid start is reported first and the focus
    // goes to it.
    if (!inicio || !inicio.value().isValid())
        return Refusal(txt::DatasInvalidas, DateField::Inicio);
    if (!fim || !fim.value().isValid())
        return Refusal(txt::DatasInvalidas, DateField::Fim);
    if (inicio.value() > fim.value())
        return Refusal(txt::ADataInicialNaoPodeSer, DateField::Inicio);
    if (fim.value() > longestEnd(inicio.value()))
        return Refusal(txt::ADiferencaEntreAsDatasNao, DateField::Fim);
    // Only an overlap with the previous exercise is refused. A new start on the same day as the
    // previous end passes, because only a strictly later end refuses.
    if (const auto previous = DalOrcamento::endOf(db, codCondominio.trimmed(), ano - 1);
        previous && *previous > inicio.value())
        return Refusal(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio);
    return {};
}

Reading<Money> readCoefficient(const QString& text)
{
    // Accepts only digits and one separator, either '.' or ','. So "1.05" becomes "1,05", "-1" and
    // "1,2,3" are refused, and "," alone is refused for having no digit.
    QString t = text.trimmed();
    if (t.isEmpty())
        return Reading<Money>::refused(txt::OCoeficienteEDePreenchimentoObrigatorio);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    bool digit = false;
    for (const QChar c : t) {
        if (validators::isAsciiDigit(c))
            digit = true;
        else if (c != QLatin1Char(','))
            return Reading<Money>::refused(txt::ValorInvalido);
    }
    if (!digit || t.count(QLatin1Char(',')) > 1)
        return Reading<Money>::refused(txt::ValorInvalido);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    // The digits before and after the comma are read with 4 decimals and half-even rounding, so
    // "1,23456" gives 1,2346. A result fromDigits cannot give is refused.
    const auto k = Money::fromDigits(false, comma < 0 ? QStringView(t) : QStringView(t).left(comma),
                                     comma < 0 ? QStringView() : QStringView(t).mid(comma + 1), 4,
                                     Money::Rounding::HalfEven);
    if (!k)
        return Reading<Money>::refused(txt::ValorInvalido);
    return *k;
}

Creation createEmpty(Session& session, const QString& codCondominio, int ano, const PeriodBoxes& boxes)
{
    const QString cod = codCondominio.trimmed();
    if (const Refusal r = beforeCreating(session, cod, ano, boxes))
        return refusedCreation(r);
    return create(
        session, cod, ano, boxes, {}, [&] { return budgetColumns(cod, ano, boxes, {}, {}, {}, {}); },
        [&](db::Database& db, std::int64_t) {
            // The dereference relies on create's first step having already held the condominium
            // and refused when it is missing.
            const BudgetCondominium condominium = *readCondominium(db, cod);
            // Every zone of the condominium starts with the condominium's own periodicity masks,
            // one for the budget and one for the reserve fund.
            const MonthMask orc = periodicityMask(condominium.pagOrcamento);
            const MonthMask fr = periodicityMask(condominium.pagFR);
            std::vector<ZoneMarks> zones;
            for (const ZoneLine& z : zonesOf(db, cod))
                zones.push_back({z.codZona, z.nome, orc, fr});
            return zones;
        });
}

Creation copyPrevious(Session& session, const QString& codCondominio, int ano, const PeriodBoxes& boxes,
                      Money coefficient)
{
    const QString cod = codCondominio.trimmed();
    if (const Refusal r = beforeCreating(session, cod, ano, boxes))
        return refusedCreation(r);
    const Money k = coefficient;
    // Filled by the `more` check inside the write; the columns and rows lambdas dereference it, so
    // they depend on that check having found the previous budget.
    std::optional<DalOrcamento::Budget> previous;
    return create(
        session, cod, ano, boxes,
        [&](db::Database& db) {
            previous = DalOrcamento::budgetOf(db, cod, ano - 1);
            return previous ? Refusal() : Refusal(txt::NaoExisteOrcamentoAnterior);
        },
        [&] {
            return budgetColumns(cod, ano, boxes, timesCoefficient(previous->valProp, k),
                                 timesCoefficient(previous->valEquit, k), timesCoefficient(previous->valFRProp, k),
                                 timesCoefficient(previous->valFREquit, k));
        },
        [&](db::Database& db, std::int64_t code) {
            const std::int64_t from = previous->codOrcamento;
            // The headings the copy names, held for their key: a heading's
            // deletion waits for the copy, then finds the new budget naming
            // it. (A heading the previous budget names is never gone but in
            // data older than its deletion's checks; its rows are copied as
            // they stand.)
            std::vector<db::Value> headings;
            // Each heading is collected once and then held through holdNamed.
            db.forEach(QStringLiteral("SELECT DISTINCT CodRubrica FROM TOrcRubrica WHERE CodOrcamento = ?"), {from},
                       [&headings](const db::Row& r) {
                           headings.push_back(r[u"CodRubrica"]);
                           return true;
                       });
            records::holdNamed(db, records::NamedTable::heading(), headings);
            const auto list = [](std::initializer_list<const char*> names) {
                QStringList out;
                for (const char* n : names)
                    out << QString::fromLatin1(n);
                return out;
            };
            // Rows are copied in their original row order. Valor is scaled by the coefficient, and
            // a Null Pagamento, Reparticao or Obs becomes an empty text.
            copyRows(db, QStringLiteral("TOrcRubrica"),
                     list({"CodZona", "CodRubrica", "Valor", "Pagamento", "Reparticao", "Comum", "Obs"}), list({"Valor"}),
                     list({"Pagamento", "Reparticao", "Obs"}), QStringLiteral("CodOrcRubrica"), from, code, k);
            // Only ValorFR is scaled; the month columns and PagamentoFR are copied as they stand.
            copyRows(db, QStringLiteral("TOrcZona"), list({"CodZona", "MesesOrc", "MesesFR", "PagamentoFR", "ValorFR"}),
                     list({"ValorFR"}), {}, QStringLiteral("CodOrcZona"), from, code, k);
            // The fraction shares are scaled as well, so after the copy they still add up to the
            // scaled heading values only as far as timesCoefficient keeps those sums.
            copyRows(db, QStringLiteral("TOrcFraccao"), list({"CodZona", "CodRubrica", "CodFraccao", "Valor"}),
                     list({"Valor"}), {}, QStringLiteral("CodOrcFraccao"), from, code, k);
            copyRows(db, QStringLiteral("TOrcFraccaoFR"), list({"CodZona", "CodFraccao", "Valor"}), list({"Valor"}), {},
                     QStringLiteral("CodOrcFraccaoFR"), from, code, k);
            // The copy's zone rows are the budget window's already.
            return std::vector<ZoneMarks>{};
        });
}

} // namespace lumiro::budgets
