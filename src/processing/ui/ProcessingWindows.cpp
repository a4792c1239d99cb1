/*
 * Registers each processing window's factory under its name. A factory turns a WindowRequest into
 * a new widget from its session and parent, and reads typed arguments with argumentsAs where the
 * window needs them. Factories that capture the registry by reference require it to outlive every
 * call.
 */
#include "ProcessingWindows.h"

#include "processing/ui/DeletionWindow.h"
#include "processing/ui/OneOffWindow.h"
#include "processing/ui/PenaltiesWindow.h"
#include "processing/ui/PenaltyTableWindow.h"
#include "processing/ui/PeriodicWindow.h"
#include "processing/ui/ProcessingListWindow.h"
#include "processing/ui/SimulationWindows.h"

#include "core/WindowArguments.h"

namespace lumiro::processing::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(QStringLiteral("frmProcessamento"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // No date is passed, so the window proposes its month from the current date.
        return new PeriodicWindow(*r.session, r.parent);
    });
    registry.add(kOneOffWindow, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // The list's change and consult; anything else (the menu's empty
        // mode) is new.
        OneOffWindow::Mode mode = OneOffWindow::Mode::Novo;
        if (r.mode == kOneOffChange)
            mode = OneOffWindow::Mode::Alterar;
        else if (r.mode == kOneOffConsult)
            mode = OneOffWindow::Mode::Consultar;
        auto* w = new OneOffWindow(*r.session, mode, r.argumentsAs<OneOffOpening>().codProcessamento, r.parent);
        // The window deletes itself on close, which fires the processing list's destroyed
        // connection.
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        return w;
    });
    registry.add(QStringLiteral("frmPenalizacoes"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PenaltiesWindow(*r.session, r.parent);
    });
    // registry is captured by reference to find the open penalties window at creation time.
    registry.add(QStringLiteral("frmPenalizQuadro"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const PenaltyTableRequest table = r.argumentsAs<PenaltyTableRequest>();
        PenaltyContext context = table.context;
        // A valid date in the request wins. Otherwise the open penalties window's
        // "dataPenalizacao" property is used, and a missing window or invalid date falls back to
        // today.
        if (!context.data.isValid()) {
            // The date of the open penalties window, else today's.
            const QWidget* penalties = registry.openInstance(QStringLiteral("frmPenalizacoes"));
            const QDate shown = penalties ? penalties->property("dataPenalizacao").toDate() : QDate();
            context.data = shown.isValid() ? shown : QDate::currentDate();
        }
        return new PenaltyTableWindow(*r.session, context, r.parent, table.bloqueado);
    });
    registry.add(QStringLiteral("frmElimProces"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new DeletionWindow(*r.session, r.parent);
    });
    registry.add(QStringLiteral("frmProcessamentos"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // The list receives the registry so it can open frmProcAvisos by name; the rights optional
        // passes through unchanged.
        return new ProcessingListWindow(*r.session, &registry, r.rights, r.parent);
    });
    registry.add(windows::SimulacaoProc::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto given = r.argumentsAs<windows::SimulacaoProc>();
        return new PeriodicSimulationWindow(*r.session, r.parent, given.condominio, given.periodo);
    });
    registry.add(QStringLiteral("frmSimulacaoProcExtra"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new OneOffSimulationWindow(*r.session, r.parent);
    });
}

} // namespace lumiro::processing::ui
