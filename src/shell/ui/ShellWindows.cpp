#include "ShellWindows.h"

#include "shell/ui/AccessWindow.h"
#include "shell/ui/PasswordWindow.h"
#include "shell/ui/UsersWindow.h"

namespace lumiro::shell::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmUtilizadores"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new UsersWindow(*r.session, r.mode == QLatin1String("escolha"), r.arguments.value(QStringLiteral("Nome")).toString(),
                               r.parent);
    });
    registry.add(QStringLiteral("frmAcessos"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new AccessWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmAlterarSenha"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PasswordWindow(*r.session, r.parent);
    });
}

} // namespace lumiro::shell::ui
