#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::processing::ui {

// Registers the charge-processing windows: "frmProcessamento", the periodic
// processing window (opened from the menu with the insert right of
// "Processamento").
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::processing::ui
