#include "ProcessingWindows.h"

#include "processing/ui/PeriodicWindow.h"

namespace lumiro::processing::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmProcessamento"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PeriodicWindow(*r.session, r.parent);
    });
}

} // namespace lumiro::processing::ui
