/*
 * Adds every entity window's factory to the registry. Each factory captures the registry by
 * reference and the mailer pointer, and builds its window from the request's session when the
 * registry opens that name. Only the print dialog's factory checks its arguments and may return
 * null.
 */
#include "EntityWindows.h"

#include "core/WindowArguments.h"
#include "core/ui/LookupWindow.h"
#include "entities/Lookups.h"
#include "entities/ui/ContactWindows.h"
#include "entities/ui/EntityPrintDialog.h"
#include "entities/ui/HeadingWindows.h"
#include "entities/ui/PayerWindows.h"
#include "entities/ui/ProxyWindows.h"
#include "entities/ui/ThirdPartyWindows.h"

namespace lumiro::entities::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry, mail::Mailer* mailer)
{
    // The three simple lookup tables share the generic lookup-list factory, so only their Lookup
    // descriptions differ.
    for (const records::Lookup* lookup : {&tipos(), &tiposConta(), &estadosContencioso()})
        registry.add(lookup->listName, lumiro::ui::lookupListFactory(*lookup));
    registry.add(rubricas().listName, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new HeadingListWindow(*r.session, r);
    });
    registry.add(QStringLiteral("frmContactos"), [&registry, mailer](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ContactListWindow(*r.session, &registry, r, mailer);
    });
    registry.add(QStringLiteral("frmContacto"), [&registry, mailer](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto contacto = r.argumentsAs<windows::Contacto>();
        // The condominium is trimmed, so a name of blanks only becomes empty and opens the record
        // without a condominium.
        ContactWindow::Opening opening{contacto.chaves, contacto.codigo, contacto.condominio.trimmed()};
        // The mode name is converted with modeFromName, so the record window receives a
        // records::Mode rather than a string.
        return new ContactWindow(*r.session, &registry, records::modeFromName(r.mode), opening, mailer, r.parent);
    });
    registry.add(QStringLiteral("frmPagadores"), [&registry, mailer](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PayerListWindow(*r.session, &registry, r, mailer);
    });
    registry.add(QStringLiteral("frmProcuradores"), [&registry, mailer](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ProxyListWindow(*r.session, &registry, r, mailer);
    });
    registry.add(QStringLiteral("frmFornecedores"), [&registry, mailer](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ThirdPartyListWindow(*r.session, &registry, r, mailer);
    });
    // Registered last but before any list opens. The lists check it in bindPrintCommands when they
    // are built, so their print commands come up on.
    registerEntityPrintDialog(registry);
}

} // namespace lumiro::entities::ui
