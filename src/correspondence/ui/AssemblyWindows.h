#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::correspondence::ui {

// Registers the assembly record ("frmAssembleia": mode by records::modeName,
// windows::Assembleia) and the attendance register ("frmPresencas":
// windows::Presencas), which the condominium record opens by name.
void registerAssemblyWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::correspondence::ui
