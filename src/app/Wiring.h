#pragma once

#include "shell/ui/MainWindow.h"
#include "shell/ui/StartupFlow.h"

namespace lumiro::app {

// The steps that core contributes to the start and to the main window: the
// stale lock of the work database, the start-up checks with their problem
// windows, and emptying the work tables.
shell::ui::StartupFlow::Hooks startupHooks();
shell::ui::MainWindow::Hooks mainWindowHooks();

} // namespace lumiro::app
