#pragma once

#include "core/startup/StartupChecks.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/StartupFlow.h"

#include <memory>

namespace lumiro::app {

// The steps that core contributes to the start and to the main window: the
// stale lock of the work database, the start-up checks that the subsystems
// added (their failures reported, then what they found shown), and emptying
// the work tables.
shell::ui::StartupFlow::Hooks startupHooks(std::shared_ptr<const startup::StartupChecks> checks);
shell::ui::MainWindow::Hooks mainWindowHooks();

} // namespace lumiro::app
