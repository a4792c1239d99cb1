#include "BudgetWindows.h"

#include "budgets/BudgetRules.h"
#include "budgets/FractionSplit.h"
#include "budgets/Insurers.h"
#include "budgets/ui/BudgetWindow.h"
#include "budgets/ui/FractionSplitWindow.h"
#include "budgets/ui/HeadingsListWindow.h"
#include "budgets/ui/LaunchWindow.h"
#include "budgets/ui/ReserveFundWindow.h"
#include "core/TextIds.h"
#include "core/ui/LookupWindow.h"

namespace lumiro::budgets::ui {

namespace {

// The budget a window opened by the budget window works on; null when the
// request carries none.
BudgetContext* shownBudget(const lumiro::ui::WindowRequest& r)
{
    BudgetContext* context = BudgetContext::from(r.arguments);
    return context && context->budget().codOrcamento != 0 ? context : nullptr;
}

// A zone's reserve fund over its fractions: only for a zone whose reserve
// fund holds an amount.
QWidget* zoneReserveWindow(const lumiro::ui::WindowRequest& r)
{
    BudgetContext* context = shownBudget(r);
    const std::optional<Money> value = readPlain(r.arguments.value(QStringLiteral("valor")).toString());
    if (!context || !value || context->budget().reserveIsPercentage())
        return nullptr;
    Session& session = *r.session;
    FractionSplit split =
        FractionSplit::ofReserveFund(session.db(), context->budget().codCondominio, context->budget().codOrcamento,
                                     r.arguments.value(QStringLiteral("zona")).toLongLong(), *value);
    return new FractionSplitWindow(session, context, std::move(split),
                                   r.arguments.value(QStringLiteral("nomeZona")).toString(),
                                   r.arguments.value(QStringLiteral("valor")).toString(), session.text(txt::FR_10987),
                                   r.parent);
}

} // namespace

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(companhias().listName, lumiro::ui::lookupListFactory(companhias()));
    registry.add(QStringLiteral("frmOrcamentos"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new BudgetWindow(*r.session, &registry, r.parent);
    });
    registry.add(QStringLiteral("frmOrcRubrica"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        return context ? new HeadingsListWindow(*r.session, context, &registry, r.rights, r.parent) : nullptr;
    });
    registry.add(QStringLiteral("frmValorFR"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        return context && !context->budget().reserveIsPercentage() ? new ReserveFundWindow(*r.session, context, r.parent)
                                                                   : nullptr;
    });
    registry.add(QStringLiteral("frmOrcActValores"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        return context ? new LaunchWindow(*r.session, context, r.parent) : nullptr;
    });
    registry.add(QStringLiteral("frmOrcFRFrac"), zoneReserveWindow);
}

} // namespace lumiro::budgets::ui
