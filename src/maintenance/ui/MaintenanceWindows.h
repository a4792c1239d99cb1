#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::maintenance::ui {

// Registers the maintenance windows:
// - "frmMainConsistencia", the consistency check (modal, from the menu
//   "Utilitários").
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::maintenance::ui
