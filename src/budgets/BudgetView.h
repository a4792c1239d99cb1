#pragma once

#include "budgets/BudgetRules.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the budget window ("frmOrcamentos") shows: the condominium chosen, whether an exercise has a budget or may get a new
// one, and a budget's zone grid, headings grid and totals.
namespace lumiro::budgets {

// The condominium's fields the budget windows read.
struct BudgetCondominium {
    QString codCondominio;
    QString nome;
    bool active = false;
    int exercicio = 0;    // the current exercise; 0 when empty
    int pagOrcamento = 0; // periodicities; 0 when empty
    int pagFR = 0;
    QString fr;
    Money frPerc;
};
std::optional<BudgetCondominium> readCondominium(db::Database& db, const QString& codCondominio);


// Where asking for an exercise leads (Ver_Orcamento).
struct Lookup {
    enum class Kind {
        Budget,    // the exercise has a budget
        NewBudget, // it has none and may get one: the new-budget window opens
        Gap,       // it has none and a new one would leave a year without a budget
    };
    Kind kind = Kind::NewBudget;
    std::int64_t codOrcamento = 0; // Budget
    int gapText = 0;               // Gap: the warning (after the last, or before the first budget)
};
Lookup findBudget(db::Database& db, const QString& codCondominio, int exercicio);

// One row of the zone grid.
struct ZoneLine {
    std::int64_t codZona = 0;
    QString nome;
    Money permilagem;      // the zone's per-mille, 0 when empty
    Money valProp;         // its headings split by per-mille or auxiliary keys, rounded to cents
    Money valEquit;        // its headings split in equal shares, rounded to cents
    MonthMask mesesOrc; // no marks without a TOrcZona row
    MonthMask mesesFR;
    // The zone's reserve fund, shown only when its key (PagamentoFR) is set.
    bool reserveShown = false;
    Money valorFR;         // rounded to cents, 0 when empty
    QString pagamentoFR;   // the key shown: "P" or "E", empty for any other key
};

// The headings grid: one column per zone of the condominium, one row per
// heading of the budget in the headings' order number, then name.
struct HeadingZone {
    std::int64_t codZona = 0;
    QString nome;
};
struct HeadingLine {
    std::int64_t codRubrica = 0;
    QString nome;
    // One cell per zone column: the heading's value there rounded to cents
    // (summed when several rows fall on it), empty when the zone lacks it.
    std::vector<std::optional<Money>> values;
};

struct BudgetView {
    std::int64_t codOrcamento = 0;
    QDate dtInicio;
    QDate dtFim;
    std::vector<ZoneLine> zones;
    std::vector<HeadingZone> headingZones;
    std::vector<HeadingLine> headings;

    // The totals under the zone grid: the budget, the reserve fund and the
    // per-mille of the zones shown.
    Money total() const;
    Money totalFR() const;
    Money totalPermilagem() const;
};

// The headings grid's rows: the heading's key, its name and its value in
// each zone rounded to cents (empty where the zone lacks it).
std::vector<QStringList> headingCells(const BudgetView& view);

// MostrarZonas and the headings grid: the budget `codOrcamento` of the
// condominium; nullopt when the budget is gone.
std::optional<BudgetView> readBudget(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento);

// The zones of the condominium as the zone grid lists them, with their
// per-mille: the rows a new budget's grid starts from.
std::vector<ZoneLine> zonesOf(db::Database& db, const QString& codCondominio);

// What "Ver" shows for the text of the condominium box (read as it stands:
// only an active condominium shows its budget) and an exercise: a refusal,
// a gap before the exercise, a new budget to open, or the stored budget
// with what the user may do to it.
struct BudgetToShow {
    enum class Kind { Refused, Gap, NewBudget, Budget };
    Kind kind = Kind::Refused;
    int messageText = 0;              // Refused and Gap: the text shown
    BudgetCondominium condominium;    // every kind but Refused
    std::int64_t codOrcamento = 0;    // Budget
    std::optional<BudgetView> view;   // Budget, while its row is there
    bool mayAlter = false;            // the user's rights on the budgets
    bool mayDelete = false;
    bool nextExerciseHasBudget = false; // then the start date stays as stored
};
BudgetToShow budgetToShow(db::Database& db, const QString& userCode, const QString& condominiumText, int exercicio);

} // namespace lumiro::budgets
