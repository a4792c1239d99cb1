#include "EntityWindows.h"

#include "core/ui/LookupWindow.h"
#include "entities/Lookups.h"
#include "entities/ui/HeadingWindows.h"

namespace lumiro::entities::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry, MailSender mail)
{
    for (const records::Lookup* lookup : {&tipos(), &tiposConta(), &estadosContencioso()})
        registry.add(lookup->listName, lumiro::ui::lookupListFactory(*lookup));
    registry.add(rubricas().listName, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new HeadingListWindow(*r.session, r);
    });
    registry.add(QStringLiteral("frmContactos"), [&registry, mail](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ContactListWindow(*r.session, &registry, r, mail);
    });
    registry.add(QStringLiteral("frmContacto"), [&registry, mail](const lumiro::ui::WindowRequest& r) -> QWidget* {
        ContactWindow::Opening opening{r.arguments.value(QStringLiteral("Chaves")).toStringList(),
                                       r.arguments.value(QStringLiteral("Codigo")).toString(),
                                       r.arguments.value(QStringLiteral("Condominio")).toString().trimmed()};
        return new ContactWindow(*r.session, &registry, records::modeFromName(r.mode), opening, mail, r.parent);
    });
}

} // namespace lumiro::entities::ui
