/*
 * Shows and saves a budget's reserve fund split over zones. TOrcZona holds each zone's value with
 * the fund's key and assignment letters, and TOrcFraccaoFR holds each fraction's share of it.
 * mostrarFR turns the budget's zone rows into one cell per given zone plus a total. gravarFR
 * writes the cells back under the budget's alter right with the condominium held first, then
 * splits each filled cell over the zone's fractions and recomputes the reserve totals.
 */
#include "ReserveFund.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetRules.h"

#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

#include <QHash>

namespace lumiro::budgets {

namespace {

using records::Refusal;
using records::Result;

// The reserve total box takes up to 10 whole digits and 4 decimals, with no minus sign and "."
// read as ",".
const validators::AmountBox kReserveTotal{.maxLength = 0,
                                          .wholeDigits = 10,
                                          .decimals = 4,
                                          .minusAllowed = false,
                                          .pointIsComma = true};

} // namespace

Reading<Money> readReserveTotal(const QString& text)
{
    return validators::readAmount(text, kReserveTotal);
}

std::optional<ReserveForm> mostrarFR(db::Database& db, std::int64_t codOrcamento, const std::vector<SplitZone>& zones)
{
    // Rows come in CodOrcZona order; the first one supplies the key and the assignment for the
    // whole form.
    const std::vector<db::Row> rows = db.query(
        QStringLiteral("SELECT CodZona, ValorFR, PagamentoFR, ReparticaoFR FROM TOrcZona WHERE CodOrcamento = ? "
                       "ORDER BY CodOrcZona"),
        {codOrcamento});
    // With no zone rows the budget has nothing to show, not even an empty form.
    if (rows.empty())
        return std::nullopt;
    ReserveForm form;
    // One empty cell per zone, in the order of `zones`.
    form.cells = QStringList(int(zones.size()), QString());
    // A zone row without a key carries no reserve fund yet (a new budget's
    // rows): the per-mille key is proposed, not the second auxiliary key.
    const QString key = rows.front().text(u"PagamentoFR").trimmed();
    form.key = key.isEmpty() ? SplitKey::Proporcional : keyOfLetter(key);
    // Automatic unless ReparticaoFR is "M" in any case; a blank counts as automatic.
    form.automatic = rows.front().text(u"ReparticaoFR").trimmed().toUpper() != QLatin1String("M");
    QHash<std::int64_t, int> cellOf;
    // Maps a zone code to its cell index; with a repeated code the later index wins.
    for (int i = 0; i < int(zones.size()); ++i)
        cellOf.insert(zones[std::size_t(i)].codZona, i);
    Money sum;
    for (const db::Row& r : rows) {
        // A Null value leaves the cell empty. gravarFR saves a zero as Null, so a zero also shows
        // as empty.
        if (r.isNull(u"ValorFR"))
            continue;
        const Money value = r.money(u"ValorFR").roundHalfEven(2);
        // A zone not in `zones` gets no cell but still adds to the total; e.g. values 10.00 and
        // 5.25 plus an unlisted 2.00 total 17.25.
        if (const auto it = cellOf.constFind(r.integer(u"CodZona")); it != cellOf.constEnd())
            form.cells[*it] = centsText(value);
        sum += value;
    }
    // A zero sum leaves the total at the form's default.
    if (!sum.isZero())
        form.total = centsText(sum);
    return form;
}

Result gravarFR(Session& session, std::int64_t codOrcamento, const QString& codCondominio, const ReserveForm& form,
                const std::vector<SplitZone>& zones)
{
    const QString cod = codCondominio.trimmed();
    return records::writeUnder(
        session, budgetRow(), rights::Right::Alterar, codOrcamento,
        {.first =
             [&](db::Database& db) {
                 // A non-negative unreadable marks a cell that cannot be read, and the save is
                 // refused before anything is held.
                 if (cellsTotal(form.cells).unreadable >= 0)
                     return records::FirstAnswer(Refusal(txt::ValorInvalido));
                 return holdCondominiumOf(db, cod);
             },
         .after = [&](db::Database& db, const db::Value&) {
             // All of the budget's fraction shares are rebuilt from scratch.
             db.exec(QStringLiteral("DELETE FROM TOrcFraccaoFR WHERE CodOrcamento = ?"), {codOrcamento});
             const QString key = keyLetter(form.key);
             const QString assignment = assignmentLetter(form.automatic);
             std::vector<db::Params> rows;
             // Cells pair with zones by position, and extra zones or cells are ignored.
             for (std::size_t i = 0; i < zones.size() && int(i) < form.cells.size(); ++i) {
                 // The zone as it is now; a zone removed meanwhile is left out.
                 const std::optional<SplitZone> zone = splitZone(db, cod, zones[i].codZona);
                 if (!zone)
                     continue;
                 const QString cell = form.cells[int(i)].trimmed();
                 const Money value = kZoneCell.read(cell).value_or(Money());
                 // The zone's value is stored in cents, while the fractions split the unrounded
                 // value.
                 const Money stored = value.roundHalfEven(2);
                 // A zero is stored as Null, which mostrarFR shows as an empty cell.
                 const db::Value valorFR = stored.isZero() ? db::Value() : db::Value(stored);
                 const std::int64_t changed = db.exec(
                     QStringLiteral("UPDATE TOrcZona SET ValorFR = ?, PagamentoFR = ?, ReparticaoFR = ? "
                                    "WHERE CodOrcamento = ? AND CodZona = ?"),
                     {valorFR, key, assignment, codOrcamento, zone->codZona});
                 // When the zone has no row yet, one is inserted with the same values.
                 if (changed == 0)
                     db::insertRow(db, QStringLiteral("TOrcZona"),
                                   {{QStringLiteral("CodOrcamento"), codOrcamento},
                                    {QStringLiteral("CodZona"), zone->codZona},
                                    {QStringLiteral("ValorFR"), valorFR},
                                    {QStringLiteral("PagamentoFR"), key},
                                    {QStringLiteral("ReparticaoFR"), assignment}},
                                   QStringLiteral("CodOrcZona"));
                 // An empty cell keeps its zone row but gives its fractions no share rows, while a
                 // typed 0 still splits.
                 if (cell.isEmpty())
                     continue;
                 const std::vector<SplitFraction> fractions = fractionsOfZone(db, cod, zone->codZona);
                 // One share per fraction, in the order of `fractions`, by the form's key.
                 const std::vector<Money> shares = zoneFractionShares(*zone, fractions, value, form.key);
                 for (std::size_t f = 0; f < fractions.size(); ++f)
                     rows.push_back({codOrcamento, zone->codZona, fractions[f].codFraccao, shares[f]});
             }
             // All shares go in one batch, skipped when there are none.
             if (!rows.empty())
                 db::insertRows(db, QStringLiteral("TOrcFraccaoFR"),
                                {QStringLiteral("CodOrcamento"), QStringLiteral("CodZona"), QStringLiteral("CodFraccao"),
                                 QStringLiteral("Valor")},
                                rows);
             // The totals are recomputed last, from the rows just written.
             recomputeReserveTotals(db, codOrcamento);
         }});
}

} // namespace lumiro::budgets
