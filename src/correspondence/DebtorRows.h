#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "correspondence/Criteria.h"
#include "correspondence/FractionRows.h"

#include <QDate>

#include <vector>

// The debtors grid of the collection letters per fraction: the fractions of
// the condominium whose counted notices owe a sum other than 0, under the
// criterion, litigation and e-mail choices of the tab, read by one bound
// query.
namespace lumiro::correspondence {

struct DebtorRow {
    FractionRow fraction;
    Money devido;            // the sum of the counted notices' open amounts
    bool comCreditos = false; // the owner's credits were subtracted from it
};

// The rows for `criteria` (tab 0) on day `today`, in the order of `sort`:
// - the notices counted: a range of due dates (each end open when empty,
//   both included), due on or before today minus the days typed, or every
//   notice for the value range;
// - the litigation choice: in litigation (a state above 0), not (0 or none),
//   or one state;
// - the e-mail exclusion: only fractions whose owner exists and is not told
//   by e-mail (an unset flag counts as told);
// - a fraction whose sum is 0 is not listed; under the value range its sum
//   lies within the bounds, a bound itself included;
// - with "Incluir créditos", the available credits the fraction's owner
//   holds on it are subtracted (by the owner's payer code), whatever their
//   date; the row stays whatever the result.
std::vector<DebtorRow> debtorRows(db::Database& db, const Criteria& criteria, const QDate& today, FractionSort sort);

// The amount column's text: with credits "0.00" (0 as "0,00"), without
// "##.00" (no whole digit when below 1: ",50").
QString debtText(const DebtorRow& row);

} // namespace lumiro::correspondence
