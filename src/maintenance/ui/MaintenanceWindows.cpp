#include "MaintenanceWindows.h"

#include "maintenance/ui/BackupWindow.h"
#include "maintenance/ui/ConsistencyWindow.h"
#include "maintenance/ui/CopyWindow.h"

namespace lumiro::maintenance::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmMainConsistencia"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ConsistencyWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmBackup"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new BackupWindow(*r.session, r.mode == QStringLiteral("sair"), r.parent);
    });
    registry.add(QStringLiteral("frmCopia"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new CopyWindow(*r.session, r.parent);
    });
}

} // namespace lumiro::maintenance::ui
