/*
 * Adds a factory for the year-end window to the registry under the window's own name, building
 * each window on the request's session and parent, deleted when closed.
 */
#include "YearEndWindows.h"

#include "yearend/ui/YearEndWindow.h"

namespace lumiro::yearend::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(YearEndWindow::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        auto* w = new YearEndWindow(*r.session, r.parent);
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
}

} // namespace lumiro::yearend::ui
