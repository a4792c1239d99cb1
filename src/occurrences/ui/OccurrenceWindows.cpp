#include "OccurrenceWindows.h"

#include "core/WindowArguments.h"
#include "core/ui/LookupWindow.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaPreset.h"
#include "occurrences/ui/AgendaWindow.h"

#include <QDate>

namespace lumiro::occurrences::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(accoes().listName, lumiro::ui::lookupListFactory(accoes()));
    registry.add(windows::Agenda::name(), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto arguments = r.argumentsAs<windows::Agenda>();
        AgendaWindow::Opening opening;
        if (r.mode == BirthdayPreset::mode())
            opening.birthday = BirthdayPreset::fromArguments(arguments);
        else
            opening.preset = AgendaPreset::fromArguments(arguments);
        return new AgendaWindow(*r.session, &registry, records::Mode::Insert, std::move(opening),
                                QDate::currentDate(), r.parent);
    });
}

} // namespace lumiro::occurrences::ui
