/*
 * Registers the factories that build the condominium list and the condominium record by window
 * name. Each factory reads its typed arguments from the request and hands the session, the
 * registry and the parent widget on to the window it creates.
 */
#include "CondominiumWindows.h"

#include "condominiums/ui/CondominiumListWindow.h"
#include "condominiums/ui/CondominiumWindow.h"

#include "core/WindowArguments.h"

namespace lumiro::condominiums::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    // The factories capture the registry by reference and pass its address to every window they
    // build, so the registry must outlive all of them.
    registry.add(QStringLiteral("frmCondominios"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        auto* list = new CondominiumListWindow(*r.session, &registry, r.rights, r.parent);
        // In picker mode, the picker's trimmed name is taken as a condominium code and the list
        // picks by its code field. The search runs at once only when that code is not empty; an
        // empty name opens the list without searching.
        if (r.mode == lumiro::ui::pickerMode()) {
            const QString code = r.argumentsAs<windows::Picker>().nome.trimmed();
            list->choosePicker(int(CondominiumList::Field::Codigo), code);
            if (!code.isEmpty())
                list->search();
        }
        return list;
    });
    // One condominium's record, browsing over that condominium alone.
    registry.add(windows::Condominio::name(), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const QString code = r.argumentsAs<windows::Condominio>().codigo;
        return new CondominiumWindow(*r.session, &registry, records::modeFromName(r.mode), {code}, code, r.parent);
    });
}

} // namespace lumiro::condominiums::ui
