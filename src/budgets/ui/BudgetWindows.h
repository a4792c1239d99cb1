#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::budgets::ui {

// Registers the windows of budgets and insurance: the insurers' list
// "frmCompanhias" (from the menu with the rights row of "Companhia", or as a
// picker, mode "escolha"), the budget window "frmOrcamentos" (modeless,
// from the menu), and the windows the budget window opens modally with the
// budget it shows (a BudgetWindowRequest, budgets/BudgetContext.h): the
// budgeted headings "frmOrcRubrica", the reserve fund "frmValorFR" (not for
// a reserve fund that is a percentage of the budget), the launch
// "frmOrcActValores", the printing "frmListOrc" (reports 80 to 84) and a
// zone's reserve fund over its fractions "frmOrcFRFrac" (with the zone and
// its cell's text; only for a value that is an amount). Each opens nothing
// without a budget shown. The information sheets "frmImpCondominio", the
// policy "frmSeguro", its updates "FrmSegActual" and an update
// "frmSegActValores" take their windows:: arguments (core/WindowArguments.h).
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::budgets::ui
