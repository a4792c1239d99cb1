#include "CondominiumWindows.h"

#include "condominiums/ui/CondominiumListWindow.h"

namespace lumiro::condominiums::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmCondominios"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new CondominiumListWindow(*r.session, &registry, r.rights, r.parent);
    });
}

} // namespace lumiro::condominiums::ui
