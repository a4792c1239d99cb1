#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::budgets::ui {

// Registers the windows of budgets and insurance: the insurers' list
// "frmCompanhias" (from the menu with the rights row of "Companhia", or as a
// picker, mode "escolha") and the budget window "frmOrcamentos" (modeless,
// from the menu).
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::budgets::ui
