#pragma once

#include "budgets/BudgetSave.h"

#include "core/Reading.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>

// A new budget ("frmNovoOrc"): the exercise's budget of a condominium,
// either empty (one zone row per zone, with the months of the condominium's
// periodicities) or a copy of the previous exercise's budget with every
// amount multiplied by a coefficient. Its period follows the neighbouring
// exercises, so that budgets follow each other without gap or overlap.
namespace lumiro::budgets {

// The period proposed for exercise `ano`: the calendar year when neither
// neighbour has a budget; the day after the previous budget's end (locked)
// to a year later; a year before (editable) the day before the next
// budget's start (locked); or, between two budgets, the days between them.
struct ProposedPeriod {
    QDate inicio;
    QDate fim;
    bool inicioLocked = false;
    bool fimLocked = false;
};
ProposedPeriod proposePeriod(db::Database& db, const QString& codCondominio, int ano);

// The checks before a budget is created, in order: both boxes dates, the
// start not after the end, both given, at most a year, the start not before
// the previous budget's end (a start on it is accepted: that budget then
// ends the day before).
records::Refusal checkNewBudget(db::Database& db, const QString& codCondominio, int ano, const PeriodBoxes& boxes);

// The coefficient of a copy: required, digits with at most one comma, taken
// to four decimals.
Reading<Money> readCoefficient(const QString& text);

struct Creation {
    SaveOutcome outcome;           // Saved, or why nothing was written
    std::int64_t codOrcamento = 0; // the new budget
};

// Creates the empty budget of exercise `ano` in one transaction: the budget
// row (totals 0, not launched) and one TOrcZona row per zone of the
// condominium, its months from PagOrcamento and PagFR. Needs the user's
// insert right. The condominium's row and its counters row are held first
// and the checks made again under them: refused when the exercise already
// has a budget (another workstation's, created meanwhile).
Creation createEmpty(Session& session, const QString& codCondominio, int ano, const PeriodBoxes& boxes);

// Creates exercise `ano`'s budget as a copy of exercise ano − 1's in one
// transaction, held as createEmpty holds it, the headings it names held
// for their key: its totals, zone rows, headings and shares, each amount
// multiplied by `coefficient` and rounded to cents by itself (the zones'
// reserve-fund mode left empty, the budget not launched). Refused with
// "Não existe orçamento anterior!" when there is nothing to copy.
Creation copyPrevious(Session& session, const QString& codCondominio, int ano, const PeriodBoxes& boxes,
                      Money coefficient);

} // namespace lumiro::budgets
