/*
 * Fills the window registry with one factory per shell window name. Each factory builds its window
 * from a WindowRequest, dereferencing the request's session and passing its parent on. Only the
 * settings and company windows receive the request's rights row.
 */
#include "ShellWindows.h"

#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "shell/AboutInfo.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/AccessWindow.h"
#include "shell/ui/CompanyWindow.h"
#include "shell/ui/HelpWindows.h"
#include "shell/ui/PasswordWindow.h"
#include "shell/ui/SettingsWindow.h"
#include "shell/ui/UsersWindow.h"

namespace lumiro::shell::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmUtilizadores"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // Mode "escolha" opens the list as a picker, and the Picker arguments supply the nome it
        // starts with.
        return new UsersWindow(*r.session, r.mode == QLatin1String("escolha"), r.argumentsAs<windows::Picker>().nome,
                               r.parent);
    });
    registry.add(QStringLiteral("frmAcessos"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new AccessWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmAlterarSenha"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PasswordWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmParametros"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new SettingsWindow(*r.session, r.rights, r.parent);
    });
    registry.add(QStringLiteral("frmAlterarLicenca"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new CompanyWindow(*r.session, r.rights, r.parent);
    });
    registry.add(QStringLiteral("frmAbout"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new AboutWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmAjuda"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // Both help lists share one title text and differ only in the window name they pass and
        // their line set.
        return new HelpListWindow(QStringLiteral("frmAjuda"), r.session->text(txt::Ajuda_10166), helpLinesOcorrencias(),
                                  r.parent);
    });
    registry.add(QStringLiteral("frmAjudaContas"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new HelpListWindow(QStringLiteral("frmAjudaContas"), r.session->text(txt::Ajuda_10166),
                                  helpLinesContas(), r.parent);
    });
    registry.add(QStringLiteral("MostraAjuda"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new HelpWindow(r.session->text(txt::AjudaDoLumiro), r.session->languageOffset, r.parent);
    });
}

} // namespace lumiro::shell::ui
