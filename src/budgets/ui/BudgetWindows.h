#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::budgets::ui {

// Registers the windows of budgets and insurance: the insurers' list
// "frmCompanhias" (from the menu with the rights row of "Companhia", or as a
// picker, mode "escolha"), the budget window "frmOrcamentos" (modeless,
// from the menu), and the windows the budget window opens modally with the
// budget it shows (request argument "orcamento"): the budgeted headings
// "frmOrcRubrica", the reserve fund "frmValorFR" (not for a reserve fund
// that is a percentage of the budget), the launch "frmOrcActValores", the
// printing "frmListOrc" (reports 80 to 84) and a
// zone's reserve fund over its fractions "frmOrcFRFrac" (arguments "zona",
// "nomeZona", "valor"; only for a value that is an amount). Each opens
// nothing without a budget shown.
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::budgets::ui
