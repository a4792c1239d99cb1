/*
 * Reads, checks, writes and removes a budget's headings, and rebuilds a percentage reserve fund
 * from their fraction shares. A heading's value lives in one TOrcRubrica row per zone, plus one
 * TOrcFraccao row per fraction of that zone. mostrarRubrica reads the zone rows back into a
 * HeadingForm, checkHeading validates it and resolves its heading code, and gravarRubrica rewrites
 * both tables from it. Every write goes through records::writeUnder: it holds the condominium's
 * row first, then the budget's, then runs the after step. Each of the three writes ends by
 * recomputing the budget's heading totals.
 */
#include "BudgetHeadings.h"

#include "budgets/BudgetRules.h"

#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/Relations.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

#include <QHash>

namespace lumiro::budgets {

namespace {

using records::Refusal;
using records::Result;

// The annual value: a sign, whole digits far below what sums of amounts
// can hold, the typed decimals kept (the zone values are compared with it).
const validators::AmountBox kAnnualValue{.maxLength = 0,
                                         .wholeDigits = 10,
                                         .decimals = 4,
                                         .minusAllowed = true,
                                         .pointIsComma = true};

// This only tests whether any zone row of the heading exists in the budget, so one row is enough.
bool hasRows(db::Database& db, std::int64_t codOrcamento, std::int64_t codRubrica)
{
    return db.queryOne(QStringLiteral("SELECT CodOrcRubrica FROM TOrcRubrica WHERE CodOrcamento = ? AND CodRubrica = ?")
                           + db.dialect().limit(1),
                       {codOrcamento, codRubrica})
        .has_value();
}

void removeHeading(db::Database& db, std::int64_t codOrcamento, std::int64_t codRubrica)
{
    // Both the zone values and the fraction shares go, so no TOrcFraccao share outlives its zone
    // row. An altered heading is then rewritten from nothing.
    for (const char* table : {"TOrcRubrica", "TOrcFraccao"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE CodOrcamento = ? AND CodRubrica = ?").arg(QLatin1String(table)),
                {codOrcamento, codRubrica});
}

// A cell that counts as no value for a common heading: empty, no amount, 0.
bool noValue(const QString& cell)
{
    // A cell that is not an amount also counts as no value. So for a common heading, an unreadable
    // cell is refused as a missing zone before checkHeading reaches its invalid-value check.
    const std::optional<Money> v = kZoneCell.read(cell);
    return !v || v->isZero();
}

} // namespace

Reading<Money> readAnnualValue(const QString& text)
{
    return validators::readAmount(text, kAnnualValue);
}

ShownHeading mostrarRubrica(db::Database& db, std::int64_t codOrcamento, std::int64_t codRubrica,
                            const std::vector<SplitZone>& zones)
{
    ShownHeading shown;
    // The cells are sized to the zones before any refusal, so the caller always gets one cell per
    // zone, even when nothing can be shown.
    shown.form.cells = QStringList(int(zones.size()), QString());
    const auto heading = db.queryOne(QStringLiteral("SELECT Nome FROM TRubrica WHERE CodRubrica = ?"), {codRubrica});
    // The heading is looked up first, so a heading deleted from TRubrica is reported as gone even
    // while budget rows still name it.
    if (!heading) {
        shown.refusal = Refusal(txt::RubricaInexistente);
        return shown;
    }
    // Ordered by CodOrcRubrica, so the first row is the earliest written; its key, assignment,
    // common flag and notes stand for the whole heading.
    const std::vector<db::Row> rows = db.query(
        QStringLiteral("SELECT CodZona, Valor, Pagamento, Reparticao, Comum, Obs FROM TOrcRubrica "
                       "WHERE CodOrcamento = ? AND CodRubrica = ? ORDER BY CodOrcRubrica"),
        {codOrcamento, codRubrica});
    if (rows.empty()) {
        shown.refusal = Refusal(txt::RegistoInexistente);
        return shown;
    }
    HeadingForm& f = shown.form;
    f.codRubrica = codRubrica;
    f.nome = heading->text(u"Nome");
    const db::Row& first = rows.front();
    f.obs = first.text(u"Obs");
    f.key = keyOfLetter(first.text(u"Pagamento"));
    // The letter is compared trimmed and upper-cased, so "a " also means automatic; any other
    // letter means typed values.
    f.automatic = first.text(u"Reparticao").trimmed().toUpper() == QLatin1String("A");
    f.comum = first.boolean(u"Comum");
    // This maps each zone code to its cell index. A row for a zone missing from the list gets no
    // cell, but its value still counts in the annual total.
    QHash<std::int64_t, int> cellOf;
    for (int i = 0; i < int(zones.size()); ++i)
        cellOf.insert(zones[std::size_t(i)].codZona, i);
    Money total;
    for (const db::Row& r : rows) {
        // Each row is rounded half-even to cents before it is summed. For example, 10.005 and
        // 10.015 show as 10.00 and 10.02, with an annual value of 20.02.
        const Money value = r.money(u"Valor").roundHalfEven(2);
        if (const auto it = cellOf.constFind(r.integer(u"CodZona")); it != cellOf.constEnd())
            f.cells[*it] = centsText(value);
        total += value;
    }
    f.valor = centsText(total);
    return shown;
}

std::int64_t headingCode(db::Database& db, const QString& nome)
{
    // The name is trimmed before the lookup, and with duplicate names the lowest CodRubrica wins.
    const auto row = db.queryOne(QStringLiteral("SELECT CodRubrica FROM TRubrica WHERE Nome = ? ORDER BY CodRubrica")
                                     + db.dialect().limit(1),
                                 {nome.trimmed()});
    return row ? row->integer(u"CodRubrica") : 0;
}

std::vector<std::pair<std::int64_t, QString>> headingChoices(db::Database& db)
{
    std::vector<std::pair<std::int64_t, QString>> choices;
    // Sorted by name with ties by code, so duplicate names keep a stable order in the combo.
    db.forEach(QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica ORDER BY Nome, CodRubrica"), {},
               [&choices](const db::Row& r) {
                   choices.emplace_back(r.integer(u"CodRubrica"), r.text(u"Nome"));
                   return true;
               });
    return choices;
}

Refusal checkHeading(db::Database& db, HeadingForm& form, bool altering)
{
    // The common check runs before the empty-field check. So a common heading with an empty cell
    // is refused on the zones even when its name is empty too.
    if (form.comum) {
        for (const QString& cell : form.cells)
            if (noValue(cell))
                return Refusal(txt::RubricaComumSeleccionarTodasAsZonas, HeadingField::Zonas);
    }
    // The field blamed depends on the mode: the heading box when inserting, the value box when
    // altering.
    if (form.nome.trimmed().isEmpty() || form.valor.trimmed().isEmpty())
        return Refusal(txt::DadosIncompletos, altering ? HeadingField::Valor : HeadingField::Rubrica);
    // The resolved code is written back into the form, so the form handed on to gravarRubrica
    // already names the heading.
    if (form.codRubrica == 0)
        form.codRubrica = headingCode(db, form.nome);
    if (form.codRubrica == 0)
        return Refusal(txt::RegistoInexistente, HeadingField::Rubrica);
    // A cell that is no amount points the refusal at the zones; otherwise the annual value is at
    // fault.
    if (!readAnnualValue(form.valor) || cellsTotal(form.cells).unreadable >= 0)
        return Refusal(txt::ValorInvalido, cellsTotal(form.cells).unreadable >= 0 ? HeadingField::Zonas : HeadingField::Valor);
    return {};
}

Result gravarRubrica(Session& session, std::int64_t codOrcamento, const QString& codCondominio, const HeadingForm& form,
                     const std::vector<SplitZone>& zones, bool altering)
{
    // Trimmed once here, then used for every lookup of the condominium, its zones and its
    // fractions.
    const QString cod = codCondominio.trimmed();
    // The condominium's row (its zones and fractions, whose weights the
    // shares read), the budget's, then the heading's for its key: a heading
    // deleted meanwhile is refused, and its deletion waits for the save and
    // then finds the budget naming it.
    Result result = records::writeUnder(
        session, budgetRow(), altering ? rights::Right::Alterar : rights::Right::Inserir, codOrcamento,
        {.first = [&](db::Database& db) { return holdCondominiumOf(db, cod); },
         .check =
             [&](db::Database& db) {
                 // The heading as the rows written name it.
                 db::Columns named{{QStringLiteral("CodRubrica"), form.codRubrica}};
                 // Holding the TOrcRubrica rows that name the heading also reveals a heading
                 // deleted meanwhile. The refusal keeps its text but is moved onto the heading
                 // box.
                 if (const records::FirstAnswer gone = records::holdNamedColumns(db, QStringLiteral("TOrcRubrica"), named);
                     gone.gone)
                     return Refusal(gone.refusal.textId, HeadingField::Rubrica);
                 // Checked inside the transaction, so the choice between inserting and altering is
                 // judged against the budget as it stands at the write.
                 const bool present = hasRows(db, codOrcamento, form.codRubrica);
                 if (altering && !present)
                     return Refusal(txt::EstaRubricaAindaNaoFoiLancada, HeadingField::Valor);
                 if (!altering && present)
                     return Refusal(txt::RubricaJaLancadaNaoEPossivel, HeadingField::Rubrica);
                 return Refusal();
             },
         .after = [&](db::Database& db, const db::Value&) {
             // Altering replaces the heading's rows entirely: the old zone and fraction rows go
             // before the new ones are written.
             if (altering)
                 removeHeading(db, codOrcamento, form.codRubrica);
             const QString key = keyLetter(form.key);
             // The loop stops at the shorter of zones and cells. An empty cell writes nothing, so
             // that zone keeps no row for the heading.
             for (std::size_t i = 0; i < zones.size() && int(i) < form.cells.size(); ++i) {
                 const QString cell = form.cells[int(i)].trimmed();
                 if (cell.isEmpty())
                     continue;
                 // The zone as it is now; a zone removed meanwhile is left out.
                 const std::optional<SplitZone> zone = splitZone(db, cod, zones[i].codZona);
                 if (!zone)
                     continue;
                 // A cell that fails to read would write 0; checkHeading refuses such cells
                 // beforehand.
                 const Money value = kZoneCell.read(cell).value_or(Money());
                 db::insertRow(db, QStringLiteral("TOrcRubrica"),
                               {{QStringLiteral("CodOrcamento"), codOrcamento},
                                {QStringLiteral("CodZona"), zone->codZona},
                                {QStringLiteral("CodRubrica"), form.codRubrica},
                                {QStringLiteral("Valor"), value.roundHalfEven(2)},
                                {QStringLiteral("Pagamento"), key},
                                {QStringLiteral("Reparticao"), assignmentLetter(form.automatic)},
                                {QStringLiteral("Comum"), form.comum},
                                {QStringLiteral("Obs"), form.obs}},
                               QStringLiteral("CodOrcRubrica"));
                 const std::vector<SplitFraction> fractions = fractionsOfZone(db, cod, zone->codZona);
                 // The shares are computed from the unrounded cell value, while the zone row
                 // stores it rounded to cents. shares[f] belongs to fractions[f].
                 const std::vector<Money> shares = zoneFractionShares(*zone, fractions, value, form.key);
                 std::vector<db::Params> rows;
                 for (std::size_t f = 0; f < fractions.size(); ++f)
                     rows.push_back({codOrcamento, zone->codZona, form.codRubrica, fractions[f].codFraccao, shares[f]});
                 // A zone without fractions still gets its TOrcRubrica row, but no TOrcFraccao
                 // rows.
                 if (!rows.empty())
                     db::insertRows(db, QStringLiteral("TOrcFraccao"),
                                    {QStringLiteral("CodOrcamento"), QStringLiteral("CodZona"), QStringLiteral("CodRubrica"),
                                     QStringLiteral("CodFraccao"), QStringLiteral("Valor")},
                                    rows);
             }
             // The totals are recomputed only after every zone is written, so they include all the
             // rows just inserted.
             recomputeHeadingTotals(db, codOrcamento);
             // The quotas launched before no longer follow the budget.
             db.exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"), {false, codOrcamento});
         }});
    // Done with the heading's key, the row the window shows next.
    if (result.isDone())
        result.key = QString::number(form.codRubrica);
    return result;
}

Result eliminaRubrica(Session& session, std::int64_t codOrcamento, std::int64_t codRubrica)
{
    // Unlike gravarRubrica, nothing checks that the budget holds the heading. Deleting a heading
    // it lacks removes no rows and only recomputes the totals.
    Result result = records::writeUnder(
        session, budgetRow(), rights::Right::Eliminar, codOrcamento,
        {.first =
             [&](db::Database& db) -> records::FirstAnswer {
                 holdCondominiumOf(db, codOrcamento);
                 if (!db.queryOne(QStringLiteral("SELECT CodRubrica FROM TRubrica WHERE CodRubrica = ?"), {codRubrica}))
                     return records::FirstAnswer::missing(txt::RubricaInexistente);
                 return {};
             },
         .after =
             [&](db::Database& db, const db::Value&) {
                 removeHeading(db, codOrcamento, codRubrica);
                 // ValLancado is left as it was, whereas gravarRubrica clears it.
                 recomputeHeadingTotals(db, codOrcamento);
             }});
    if (result.isDone())
        result.key = QString::number(codRubrica);
    return result;
}

bool rebuildPercentageReserve(Session& session, const ShownBudget& budget)
{
    // Written with whichever of the rights to change the budget's headings
    // the user has.
    const auto row = rights::readRow(session.db(), session.userCode, rightsKey());
    // With no rights row, or a row granting none of the three rights, the function returns false
    // before anything is written.
    if (!row || !(row->inserir || row->alterar || row->eliminar))
        return false;
    // The right checked is the first the user holds, in the order insert, alter, delete.
    const rights::Right right = row->inserir   ? rights::Right::Inserir
                                : row->alterar ? rights::Right::Alterar
                                               : rights::Right::Eliminar;
    const std::int64_t orc = budget.codOrcamento;
    const QString cod = budget.codCondominio.trimmed();
    return records::writeUnder(
               session, budgetRow(), right, orc,
               {.first = [&](db::Database& db) { return holdCondominiumOf(db, cod); },
                .after = [&](db::Database& db, const db::Value&) {
                    // Every reserve fraction row goes first, so a fraction that has left its zone
                    // since the last rebuild keeps no row.
                    db.exec(QStringLiteral("DELETE FROM TOrcFraccaoFR WHERE CodOrcamento = ?"), {orc});
                    // Each fraction's heading shares in its zone.
                    QHash<QPair<std::int64_t, QString>, Money> shares;
                    // Null sums are skipped, and the fraction code is upper-cased so the lookup
                    // below matches codes that differ only in case.
                    db.forEach(QStringLiteral("SELECT CodZona, CodFraccao, SUM(Valor) AS Soma FROM TOrcFraccao "
                                              "WHERE CodOrcamento = ? GROUP BY CodZona, CodFraccao"),
                               {orc}, [&shares](const db::Row& r) {
                                   if (!r.isNull(u"Soma"))
                                       shares.insert({r.integer(u"CodZona"), r.text(u"CodFraccao").toUpper()},
                                                     r.money(u"Soma"));
                                   return true;
                               });
                    const Money hundred = Money::fromUnits(100);
                    std::vector<db::Params> rows;
                    for (const SplitZone& zone : splitZones(db, cod)) {
                        Money z;
                        for (const SplitFraction& f : fractionsOfZone(db, cod, zone.codZona)) {
                            // A fraction with no heading shares gets a zero Money from the hash
                            // default, and still gets its row.
                            const Money b = shares.value({zone.codZona, f.codFraccao.toUpper()});
                            // Example with FRPerc 10: two fractions each holding 123.45 of shares
                            // give 12.345 each. Each row stores 12.34 (half-even), while the zone
                            // sums the unrounded values to 24.69, so a zone can differ from its
                            // rows' sum by cents.
                            const Money amount = money::quotient(b, budget.frPerc, hundred);
                            rows.push_back({orc, zone.codZona, f.codFraccao, amount.roundHalfEven(2)});
                            z += amount;
                        }
                        // The zone's reserve payment key is the key of its earliest heading row.
                        const auto first = db.queryOne(QStringLiteral("SELECT Pagamento FROM TOrcRubrica "
                                                                      "WHERE CodOrcamento = ? AND CodZona = ? "
                                                                      "ORDER BY CodOrcRubrica")
                                                           + db.dialect().limit(1),
                                                       {orc, zone.codZona});
                        const QString key = first ? first->text(u"Pagamento").trimmed() : QString();
                        // A zone without heading rows, or with a blank key, stores null rather
                        // than empty text.
                        const db::Value pagamento = key.isEmpty() ? db::Value() : db::Value(key);
                        // The zone row is updated in place when it exists; when no row changes, a
                        // new TOrcZona row is inserted.
                        const std::int64_t changed = db.exec(
                            QStringLiteral("UPDATE TOrcZona SET ValorFR = ?, PagamentoFR = ? WHERE CodOrcamento = ? "
                                           "AND CodZona = ?"),
                            {z.roundHalfEven(2), pagamento, orc, zone.codZona});
                        if (changed == 0)
                            db::insertRow(db, QStringLiteral("TOrcZona"),
                                          {{QStringLiteral("CodOrcamento"), orc},
                                           {QStringLiteral("CodZona"), zone.codZona},
                                           {QStringLiteral("ValorFR"), z.roundHalfEven(2)},
                                           {QStringLiteral("PagamentoFR"), pagamento}},
                                          QStringLiteral("CodOrcZona"));
                    }
                    if (!rows.empty())
                        db::insertRows(db, QStringLiteral("TOrcFraccaoFR"),
                                       {QStringLiteral("CodOrcamento"), QStringLiteral("CodZona"),
                                        QStringLiteral("CodFraccao"), QStringLiteral("Valor")},
                                       rows);
                    // Both sets of totals are recomputed once, after every zone's reserve rows and
                    // ValorFR are written.
                    recomputeHeadingTotals(db, orc);
                    recomputeReserveTotals(db, orc);
                }})
        .isDone();
}

} // namespace lumiro::budgets
