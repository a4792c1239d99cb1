#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::shell::ui {

// Registers the shell's own windows: the user list ("frmUtilizadores"; mode
// "escolha" makes it a picker, a windows::Picker presets its filter), the
// rights window ("frmAcessos"), the password change ("frmAlterarSenha"), the
// settings ("frmParametros") and company data ("frmAlterarLicenca"), whose
// save needs the alter right of the request's rights row, the about window
// ("frmAbout"), the two help lists ("frmAjuda", "frmAjudaContas") and the
// program's help pages ("MostraAjuda").
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::shell::ui
