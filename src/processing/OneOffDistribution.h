#pragma once

#include "processing/ProcessingRecords.h"

#include "core/AmountColumn.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The fraction grid of a one-off processing: which fractions it lists, how a
// total is spread over the marked rows, the checks of its amounts before a
// save, and who pays a row's amount. The amounts live in the grid as texts
// until the processing is written; nothing here writes to the database.
namespace lumiro::processing::oneoff {

// The base a total is spread by: a fraction's weight, or equal shares.
enum class Base {
    Proporcional, // TFraccao.Permilagem
    Equitativa,   // equal shares
    PermAux1,     // TFraccao.PermilagemAux1
    PermAux2,     // TFraccao.PermilagemAux2
};

// The TFraccao column of a base's weight (Permilagem for the equal base).
QString weightColumn(Base base);

// The grid's share of a total: total × weight ÷ the marked rows' sum of
// weights, or total ÷ n marked rows for equal shares (weight 1, sum n),
// computed exactly and rounded once to cents, half to even (money::share).
// 0 when the sum is 0.
Money gridShare(Money total, Money weight, Money sum);

// A row of the grid.
struct GridRow {
    QString zona;        // the fraction's zone name; empty without zone
    QString codFraccao;  // as stored (right-justified)
    QString nome;        // the fraction's name
    QString peso;        // the weight of the base as stored ("125,5"); empty when Null
    QString valor;       // the row's amount, decimal comma ("33,33"); empty when none
    bool marcado = false; // the row takes part in the distribution

    bool operator==(const GridRow&) const = default;
};

// The names of the condominium's zones, for the zone box.
QStringList zoneNames(db::Database& db, const QString& codCondominio);
// The zone of the condominium by its name (blanks around ignored, compared
// as names are); nullopt when it has no such zone.
std::optional<std::int64_t> zoneCode(db::Database& db, const QString& codCondominio, const QString& nome);

// The condominium's fractions, or those of one zone, ordered by zone name
// (fractions without zone first) and code; every row marked, without amount;
// column 3 the weight of `base` (Permilagem for the equal base).
std::vector<GridRow> fractionRows(db::Database& db, const QString& codCondominio, std::optional<std::int64_t> codZona,
                                  Base base);

// Sorts the rows ascending on a column (0 zone, 1 fraction, 2 name, 3
// weight, 4 amount): cells that both read as numbers compare as numbers,
// others as names. Rows that compare equal keep their order.
void sortRows(std::vector<GridRow>& rows, int column);

// The grid's amount cell: digits, commas and minus signs go in as typed
// ("." as ","), unchecked until the amounts are read.
inline constexpr AmountColumn kAmountCell{.minus = AmountColumn::Minus::Anywhere};

// A typed amount: an optional leading "-", digits and at most one decimal
// comma ("." typed for it); more than four decimals are rounded half to
// even. nullopt for anything else ("1.234,5" has two commas once its point
// is read as one). The reading of the total box and of the grid's amounts.
std::optional<Money> readAmount(const QString& text);
// An amount as the grid and the total box show it: decimal comma, no
// thousands separator, no trailing zeros ("33,33", "12,5", "0").
QString amountText(Money amount);

// RepartirValores: writes the amount of every marked row from the total
// `total` (the total box's text). An empty or unreadable total changes
// nothing. The weights are read afresh from the database (a fraction no
// longer stored weighs nothing, a Null weight 0); with weights summing to 0
// every marked row reads "0,00". A weighted share is w × T ÷ S and an equal
// one T ÷ n, each rounded once to cents, half to even: the rounded shares
// need not add up to T. Unmarked rows keep their amounts.
void repartirValores(db::Database& db, const QString& codCondominio, Base base, const QString& total,
                     std::vector<GridRow>& rows);

// The first row whose amount is neither empty nor readable; -1 when none.
int firstUnreadableAmount(const std::vector<GridRow>& rows);
// The sum of every non-empty amount, marked row or not. Precondition: every
// amount reads (firstUnreadableAmount is -1).
Money gridSum(const std::vector<GridRow>& rows);

// Who pays a fraction's amounts.
struct FractionPayers {
    std::optional<std::int64_t> codZona;
    std::optional<std::int64_t> proprietario;
    std::optional<std::int64_t> inquilino;
    std::optional<Money> percOrcProp;  // the owner's percentage of each kind of charge
    std::optional<Money> percFrProp;
    std::optional<Money> percSegProp;
    std::optional<Money> percExtrProp;
};
// The fraction as stored; nullopt when it is not.
std::optional<FractionPayers> fractionPayers(db::Database& db, const QString& codCondominio, const QString& codFraccao);

enum class Side { Owner, Tenant };

// One notice's share of a row's amount.
struct PayerShare {
    Side side = Side::Owner;
    std::optional<std::int64_t> codPagador; // empty: the side has no payer and is billed to nobody
    Money percentage;                       // of the row's amount
};

// The owner's and tenant's shares of a row. The owner's percentage P is the
// one of the kind of charge when issued once ("O" budget, "F" reserve fund,
// "S" insurance, others the extraordinary one) and always the extraordinary
// one when spread over months. P neither empty nor 0 and not 100: the owner
// P %, then the tenant 100 − P %; P = 100: the owner alone; P empty or 0:
// the tenant alone.
std::vector<PayerShare> payerShares(const FractionPayers& fraction, TipoProcessamento tipo, bool spread);

// A notice's amount: issued once (no `months`), A × p ÷ 100 rounded once to
// cents, half to even; in each of `months` spread months, A × p ÷ 100 ÷
// months rounded once to cents, half away from zero (months 0 divides by
// nothing).
Money noticeAmount(Money amount, Money percentage, std::optional<int> months);

} // namespace lumiro::processing::oneoff
