#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::correspondence::ui {

// Registers the assembly record ("frmAssembleia": mode by records::modeName,
// windows::Assembleia), the attendance register ("frmPresencas"), the
// attendance map's dialog ("frmImpAss") and the convocation dialog
// ("ImpConvocatoria"), the last three over windows::Presencas, which the
// condominium record opens by name.
void registerAssemblyWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::correspondence::ui
