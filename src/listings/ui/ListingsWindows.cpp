/*
 * Registers a factory under each listing window's name. Each factory builds its window on the
 * request's session and parent and sets it to delete itself when closed, so no caller has to free
 * it.
 */
#include "ListingsWindows.h"

#include "listings/ui/CurrentAccountsWindow.h"
#include "listings/ui/MiscellaneousWindow.h"

namespace lumiro::listings::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(CurrentAccountsWindow::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        auto* w = new CurrentAccountsWindow(*r.session, r.parent);
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
    registry.add(MiscellaneousWindow::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        auto* w = new MiscellaneousWindow(*r.session, r.parent);
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
}

} // namespace lumiro::listings::ui
