/*
 * Registers three factories by window name; each builds its window from the request's session and
 * parent, and the first two set their windows to delete themselves on close.
 */
#include "CorrespondenceWindows.h"

#include "correspondence/ui/CorrespondenceWindow.h"
#include "correspondence/ui/DocumentTemplatesWindow.h"
#include "correspondence/ui/LetterTextWindows.h"

#include "core/ui/WindowRegistry.h"

namespace lumiro::correspondence::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmCritParaCorrespondencia"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // The registry is captured by reference, so it must outlive every window this factory
        // builds.
        auto* w = new CorrespondenceWindow(*r.session, &registry, r.parent);
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
    registry.add(QStringLiteral("frmCorrespondencia"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // Any mode other than "declaracao", an empty one included, opens the circular's document.
        const DocumentKind kind =
            r.mode == QLatin1String("declaracao") ? DocumentKind::Declaracao : DocumentKind::Circular;
        auto* w = new DocumentTemplatesWindow(*r.session, kind, r.parent);
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
    registry.add(textos().listName, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new LetterTextListWindow(*r.session, r);
    });
}

} // namespace lumiro::correspondence::ui
