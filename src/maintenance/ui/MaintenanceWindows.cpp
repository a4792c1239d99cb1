/*
 * Maps each maintenance window's name to a factory that builds that window from a request's
 * session and parent widget, and decides whether other top-level windows are still open. The copy
 * window's factory captures the registry by reference and the mail window's factory captures the
 * mailer pointer, so both must outlive every registered entry.
 */
#include "MaintenanceWindows.h"

#include "maintenance/ui/BackupWindow.h"
#include "maintenance/ui/CompactWindow.h"
#include "maintenance/ui/ConsistencyWindow.h"
#include "maintenance/ui/CopyWindow.h"
#include "maintenance/ui/MailWindow.h"
#include "maintenance/ui/RepairWindow.h"

#include <QApplication>

namespace lumiro::maintenance::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry, mail::Mailer* mailer)
{
    registry.add(QStringLiteral("frmMainConsistencia"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ConsistencyWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmBackup"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // Only the mode "sair" sets the flag; any other mode, including "menu", passes false.
        return new BackupWindow(*r.session, r.mode == QStringLiteral("sair"), r.parent);
    });
    // The copy window gets the registry itself, so it can open further windows through it.
    registry.add(QStringLiteral("frmCopia"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new CopyWindow(*r.session, &registry, r.parent);
    });
    registry.add(QStringLiteral("frmRepararBd"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new RepairWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmCompactar"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new CompactWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmMail"), [mailer](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new MailWindow(*r.session, mailer, r.parent);
    });
}

bool otherWindowsOpen(const QWidget* window)
{
    // The opener is the top-level window of this window's parent; a window without a parent has
    // none.
    const QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // Besides this window's own top-level window and its opener, ancestors of the window and
    // visible menus never count as other open windows.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != window->window() && w != opener && !w->isAncestorOf(window) && !w->inherits("QMenu"))
            return true;
    return false;
}

} // namespace lumiro::maintenance::ui
