#pragma once

#include "core/Money.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/Session.h"

#include <QObject>
#include <QString>
#include <QPointer>

#include <cstdint>

namespace lumiro::budgets {

// The budget the budget window ("frmOrcamentos") shows. Every other budget
// window works on it: the headings, the reserve fund, the manual splits,
// the launch and the printing.
struct ShownBudget {
    std::int64_t codOrcamento = 0; // 0 while no budget is shown
    QString codCondominio{};
    int exercicio = 0;    // the condominium's current exercise (TCondominio.Exercicio); 0 without an active one
    int periodo = 0;      // the exercise shown (TOrcamento.Periodo); 0 for none
    QString fr{};           // the condominium's reserve-fund mode (TCondominio.FR)
    Money frPerc;         // its percentage (TCondominio.FRPerc), 0 when empty
    bool pagOrc = false;  // the budget months follow the periodicity: they cannot be changed by hand
    bool pagFR = false;   // the same for the reserve-fund months

    // Only the condominium's current exercise can be changed.
    bool isCurrentExercise() const { return periodo != 0 && periodo == exercicio; }
    // Reserve fund as a percentage of the budget ("P"): recomputed, never typed.
    bool reserveIsPercentage() const { return fr.trimmed() == QLatin1String("P"); }
};

// The budget window's budget, handed to the windows it opens. They read it
// and ask the budget window through its signals to show the budget again or
// refill its headings grid when they close or save.
class BudgetContext : public QObject {
    Q_OBJECT
public:
    explicit BudgetContext(QObject* parent = nullptr);

    const ShownBudget& budget() const { return budget_; }
    void setBudget(const ShownBudget& budget);


signals:
    // The budget shown changed.
    void changed();
    // A window changed the budget: the budget window shows it again.
    void showRequested();
    // A window changed the budget's headings: the headings grid is refilled.
    void headingsChanged();

private:
    ShownBudget budget_;
};

// The rights key of the budget windows.
QString rightsKey();


// What the budget window hands the windows it opens ("frmOrcRubrica",
// "frmValorFR", "frmListOrc", "frmOrcActValores", "frmOrcFRFrac"): the budget
// shown and, for a zone's reserve fund over its fractions, the zone (its code
// and name) and the text of its reserve-fund cell.
struct BudgetWindowRequest {
    QPointer<BudgetContext> orcamento{};
    std::int64_t zona = 0;
    QString nomeZona{};
    QString valor{};
};

} // namespace lumiro::budgets
