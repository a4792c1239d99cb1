#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::condominiums::ui {

// Registers the condominium windows: the list "frmCondominios" (opened from
// the menu with the rights row of "Condominio"; the record "frmCondominio"
// is opened only by the list).
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::condominiums::ui
