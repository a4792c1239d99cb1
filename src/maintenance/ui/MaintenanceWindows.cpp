#include "MaintenanceWindows.h"

#include "maintenance/ui/ConsistencyWindow.h"

namespace lumiro::maintenance::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmMainConsistencia"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ConsistencyWindow(*r.session, r.parent);
    });
}

} // namespace lumiro::maintenance::ui
