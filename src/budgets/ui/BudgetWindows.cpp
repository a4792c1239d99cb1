#include "BudgetWindows.h"

#include "budgets/Insurers.h"
#include "budgets/ui/BudgetWindow.h"
#include "core/ui/LookupWindow.h"

namespace lumiro::budgets::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(companhias().listName, lumiro::ui::lookupListFactory(companhias()));
    registry.add(QStringLiteral("frmOrcamentos"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new BudgetWindow(*r.session, &registry, r.parent);
    });
}

} // namespace lumiro::budgets::ui
