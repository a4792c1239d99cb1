/*
 * Fills the window registry with one factory per window name for the agenda and the occurrences,
 * each building its window from the request's session, parent, mode and arguments. Every factory
 * captures the registry by reference and hands it to the window it builds, so the registry has to
 * outlive both the factories and the windows they open.
 */
#include "OccurrenceWindows.h"

#include "core/WindowArguments.h"
#include "core/ui/LookupWindow.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaPreset.h"
#include "occurrences/Types.h"
#include "occurrences/ui/AgendaListWindow.h"
#include "occurrences/ui/AgendaWindow.h"
#include "occurrences/ui/EquipmentWindows.h"
#include "occurrences/ui/OccurrenceQueryWindow.h"
#include "occurrences/ui/OccurrenceRecordWindows.h"

#include <QDate>

namespace lumiro::occurrences::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    // Each of the four lookups gets the generic lookup list under its own listName, so none of
    // them needs a window class of its own.
    for (const records::Lookup* lookup : {&accoes(), &tiposOcorrencia(), &tiposIntervencao(), &tiposEquipamento()})
        registry.add(lookup->listName, lumiro::ui::lookupListFactory(*lookup));
    registry.add(windows::Agenda::name(), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto arguments = r.argumentsAs<windows::Agenda>();
        AgendaWindow::Opening opening;
        // The request's mode decides how the arguments are read: as a birthday in BirthdayPreset's
        // mode, otherwise as an agenda preset. Either way the task window opens inserting, dated
        // with the current day.
        if (r.mode == BirthdayPreset::mode())
            opening.birthday = BirthdayPreset::fromArguments(arguments);
        else
            opening.preset = AgendaPreset::fromArguments(arguments);
        return new AgendaWindow(*r.session, &registry, records::Mode::Insert, std::move(opening),
                                QDate::currentDate(), r.parent);
    });
    registry.add(QStringLiteral("frmAgendas"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // The agenda list is dated with the day of each request, read when the window is opened.
        return new AgendaListWindow(*r.session, &registry, r, QDate::currentDate());
    });
    registry.add(QStringLiteral("frmListaEquipamentos"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new EquipmentListWindow(*r.session, &registry, r);
    });
    registry.add(QStringLiteral("frmGrelhaOcorrencias"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new OccurrenceListWindow(*r.session, &registry, r);
    });
    registry.add(QStringLiteral("frmGrelhaListagem"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new OccurrenceQueryWindow(*r.session, &registry, r.parent);
    });
}

} // namespace lumiro::occurrences::ui
