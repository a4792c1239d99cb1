#include "BudgetWindows.h"

#include "budgets/Insurers.h"
#include "core/ui/LookupWindow.h"

namespace lumiro::budgets::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(companhias().listName, lumiro::ui::lookupListFactory(companhias()));
}

} // namespace lumiro::budgets::ui
