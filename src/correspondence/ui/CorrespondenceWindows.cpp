#include "CorrespondenceWindows.h"

#include "correspondence/ui/CorrespondenceWindow.h"
#include "correspondence/ui/LetterTextWindows.h"

#include "core/ui/WindowRegistry.h"

namespace lumiro::correspondence::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmCritParaCorrespondencia"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        auto* w = new CorrespondenceWindow(*r.session, &registry, r.parent);
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
    registry.add(textos().listName, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new LetterTextListWindow(*r.session, r);
    });
}

} // namespace lumiro::correspondence::ui
