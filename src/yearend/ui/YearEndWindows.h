#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::yearend::ui {

// Registers the year-end windows by name: "l_frmRelatorios".
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::yearend::ui
