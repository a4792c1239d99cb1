#pragma once

#include "budgets/BudgetContext.h"
#include "budgets/ZoneSplit.h"

#include "core/Reading.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// A budget's headings: one heading with its value by zone and its shares
// per fraction (the budgeted heading window, "frmValorOrc"), the removal of
// a heading and, for a reserve fund that is a percentage of the budget, its
// rebuild from the headings' shares (the headings list, "frmOrcRubrica").
namespace lumiro::budgets {

// The budgeted heading window as it stands. The cells follow the zones of
// the condominium (splitZones), one per zone.
struct HeadingForm {
    std::int64_t codRubrica = 0; // the heading chosen; 0 when the name is not resolved yet
    QString nome;                // the heading's name as shown
    QString valor;               // the annual value box
    SplitKey key = SplitKey::Proporcional;
    bool automatic = true;       // zone values split from the annual value, not typed
    bool comum = false;          // common to the condominium: a value in every zone
    QString obs;
    QStringList cells;
};

// The annual value box: digits with at most one decimal comma ("." read as
// one) and a leading minus; an empty box reads 0. Anything else, and a
// minus or comma without a digit, is refused with "Valor inválido!".
Reading<Money> readAnnualValue(const QString& text);

// A budget's heading to alter (MostrarRubrica): its key, assignment, common
// flag and notes from its first zone row, each zone's value rounded to
// cents and their sum as the annual value. Refused with "Rubrica
// inexistente!" when the heading is gone, "Registo inexistente!" when the
// budget lacks it.
struct ShownHeading {
    records::Refusal refusal;
    HeadingForm form;
};
ShownHeading mostrarRubrica(db::Database& db, std::int64_t codOrcamento, std::int64_t codRubrica,
                            const std::vector<SplitZone>& zones);

// The heading named in the combo; 0 when no heading has the name.
std::int64_t headingCode(db::Database& db, const QString& nome);
// The headings the combo offers, by name, with their keys.
std::vector<std::pair<std::int64_t, QString>> headingChoices(db::Database& db);

// The fields a heading box refuses.
enum class HeadingField { None, Rubrica, Valor, Zonas };

// The checks before the zone values are compared with the annual value, in
// order: a common heading without a value in a zone ("Rubrica comum:
// seleccionar todas as zonas!"), no heading, value or key ("Dados
// incompletos!", on the heading box when inserting and the value when
// altering), a name that is no heading ("Registo inexistente!"), a zone
// value that is no amount ("Valor inválido!"). Resolves form.codRubrica
// from the name when it is 0.
records::Refusal checkHeading(db::Database& db, HeadingForm& form, bool altering);

// Gravar: with the user's insert (altering: alter) right, in one
// transaction, the condominium's and the budget's rows held, then the
// heading's for its key: a heading deleted since the window chose it is
// refused with "Rubrica inexistente!" on its box. Refused too when
// altering a heading the budget lacks ("Esta rubrica ainda não foi
// lançada...") or inserting one it has ("Rubrica já lançada..."). Then the
// heading's rows of the budget removed (altering), a
// TOrcRubrica row per zone whose cell holds a value (rounded to cents)
// with a TOrcFraccao row per fraction of the zone, every share computed
// against the zone's own weight field and rounded to cents (a share of 0
// gets its row too), the budget's ValProp and ValEquit recomputed and its
// shares marked as not launched. "Orçamento inexistente!" when the budget
// is gone. Database failures roll back and reach the caller.
records::Result gravarRubrica(Session& session, std::int64_t codOrcamento, const QString& codCondominio,
                              const HeadingForm& form, const std::vector<SplitZone>& zones, bool altering);

// "Eliminar" in the headings list: with the user's delete right, in one
// transaction, the heading leaves every zone of the budget with its
// fraction shares, and ValProp and ValEquit are recomputed; the launched
// flag stays. Refused with "Rubrica inexistente." when the heading is gone
// and "Orçamento inexistente!" when the budget is.
records::Result eliminaRubrica(Session& session, std::int64_t codOrcamento, std::int64_t codRubrica);

// The reserve fund of a condominium in mode "P", rebuilt when the headings
// list closes: in one transaction, the condominium's and the budget's rows
// held first, every TOrcFraccaoFR row of the budget is
// written again, one per fraction of every zone, FRPerc per cent of the
// fraction's heading shares in its zone taken to four decimals and rounded
// to cents (0 for a fraction without shares); each zone's ValorFR is its
// fractions' unrounded amounts summed and rounded, its PagamentoFR the key
// of its first heading row (empty without one); the budget's four totals
// are recomputed. Nothing when the budget is gone. Needs the user's right
// to change the budget's headings (insert, alter or delete); without it
// nothing is written.
bool rebuildPercentageReserve(Session& session, const ShownBudget& budget);

} // namespace lumiro::budgets
