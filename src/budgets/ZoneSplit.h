#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro::records {
struct RowTable;
struct FirstAnswer;
}

// How a budgeted heading and the reserve fund are split between the zones
// of a condominium and then over each zone's fractions, and the budget's
// totals that follow from the splits. The heading window, the reserve-fund
// window, the headings list and the manual splits share these rules.
namespace lumiro::budgets {

// The key of a split (TOrcRubrica.Pagamento, TOrcZona.PagamentoFR):
// per-mille "P", equal shares "E", auxiliary keys "A" and "B".
enum class SplitKey { Proporcional, Equitativa, PermAux1, PermAux2 };
QString keyLetter(SplitKey key);
// A stored key as the heading and reserve-fund windows show it: "P", "E"
// and "A" as such, any other value as the second auxiliary key.
SplitKey keyOfLetter(const QString& letter);
// How the zone values were obtained (TOrcRubrica.Reparticao,
// TOrcZona.ReparticaoFR): "A" split from a total, "M" typed per zone.
QString assignmentLetter(bool automatic);

// A zone of the condominium with its weights (a Null weight is 0).
struct SplitZone {
    std::int64_t codZona = 0;
    QString nome;
    Money permilagem;
    Money nFraccoes; // the zone's stored fraction count, the weight of equal shares between zones
    Money permAux1;
    Money permAux2;
    Money weight(SplitKey key) const;
};
// The zones of a condominium in the order of the budget grids.
std::vector<SplitZone> splitZones(db::Database& db, const QString& codCondominio);
std::optional<SplitZone> splitZone(db::Database& db, const QString& codCondominio, std::int64_t codZona);

// A fraction of a zone with its weights.
struct SplitFraction {
    QString codFraccao;
    QString nome;
    Money permilagem;
    Money permAux1;
    Money permAux2;
    Money weight(SplitKey key) const; // equal shares: 1
};
std::vector<SplitFraction> fractionsOfZone(db::Database& db, const QString& codCondominio, std::int64_t codZona);

// The zone cells of the heading and reserve-fund grids, one text per zone:
// empty (the zone carries nothing), "X" (chosen, its share about to be
// computed) or an amount.
QString chosenMark();

// RepartirPorZonas: every chosen cell (not empty) gets its share of `value`
// by the zones' weights for `key` against their sum over the chosen zones,
// as the plain text of the share rounded to cents; "0,00" when that sum is 0.
// No rounding difference is carried.
void splitOverZones(const std::vector<SplitZone>& zones, QStringList& cells, Money value, SplitKey key);

// The sum of the cells that are not empty.
struct CellsTotal {
    Money sum;
    int firstNumeric = -1; // the first cell holding an amount, -1 when none
    int unreadable = -1;   // the first cell that is neither empty nor an amount, -1 when none
    bool anyNumeric() const { return firstNumeric >= 0; }
};
CellsTotal cellsTotal(const QStringList& cells);
// "Act. zonas": the first cell holding an amount takes the difference, so
// that the cells add up to `value`. False when no cell holds an amount.
bool correctFirstCell(QStringList& cells, Money value);

// RepartirPorFraccoes: each fraction's share of a zone's value by `key`:
// its weight against the zone's own weight field (not the sum of its
// fractions'), or an equal share of the zone's fractions; rounded to cents
// one by one, 0 when the divisor is 0.
std::vector<Money> zoneFractionShares(const SplitZone& zone, const std::vector<SplitFraction>& fractions, Money value,
                                      SplitKey key);

// The budget's totals, from its rows, each a Null sum as 0 and rounded to
// cents: ValProp (headings whose key is not "E") and ValEquit ("E").
void recomputeHeadingTotals(db::Database& db, std::int64_t codOrcamento);
// ValFRProp (zones whose reserve-fund key is not "E") and ValFREquit ("E").
void recomputeReserveTotals(db::Database& db, std::int64_t codOrcamento);

// The budget's row, held while the rows that belong to it are written (its
// headings, its reserve fund): the budget windows' rights, gone as
// OrcamentoInexistente.
const records::RowTable& budgetRow();
// The first step of every write of a budget or its rows (WriteSteps::
// first): the condominium's row held before the budget's, so that the
// budget's writers meet each other and the writers of the condominium's
// zones and fractions (whose weights they read and whose quotas and shares
// they write) at one row. A condominium gone is left to the budget's own
// hold to tell.
records::FirstAnswer holdCondominiumOf(db::Database& db, const QString& codCondominio);
// The same for the condominium of the budget `codOrcamento` (a budget never
// changes condominium); nothing when the budget is gone.
records::FirstAnswer holdCondominiumOf(db::Database& db, std::int64_t codOrcamento);

} // namespace lumiro::budgets
