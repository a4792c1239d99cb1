#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::shell::ui {

// Registers the shell's own windows: the user list ("frmUtilizadores"; mode
// "escolha" makes it a picker, argument "Nome" presets its filter), the
// rights window ("frmAcessos") and the password change ("frmAlterarSenha").
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::shell::ui
