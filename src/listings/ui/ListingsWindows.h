#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::listings::ui {

// Registers the listing windows by name: "l_frmContasCorrentes", "l_frmValGerais".
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::listings::ui
