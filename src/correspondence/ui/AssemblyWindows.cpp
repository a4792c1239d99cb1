/*
 * Registers the factories of four windows by name: the assembly record, the attendance window, the
 * attendance map and the convocation dialog. Each factory reads the request's typed arguments and
 * returns nullptr when the condominium is blank. The record window also needs an assembly code
 * outside insert mode, and the other three need a code that parses as an integer. The registry is
 * captured by reference in the record's factory and handed to each record window, so it must
 * outlive both.
 */
#include "AssemblyWindows.h"

#include "correspondence/ui/AssemblyWindow.h"
#include "correspondence/ui/AttendanceMapDialog.h"
#include "correspondence/ui/ConvocationDialog.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "correspondence/ui/AttendanceWindow.h"
#include "core/WindowArguments.h"

namespace lumiro::correspondence::ui {

void registerAssemblyWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(windows::Assembleia::name(), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const records::Mode mode = records::modeFromName(r.mode);
        const auto opening = r.argumentsAs<windows::Assembleia>();
        if (opening.condominio.trimmed().isEmpty() || (mode != records::Mode::Insert && opening.codAssembleia.isEmpty()))
            return nullptr;
        return new AssemblyWindow(*r.session, &registry, mode, opening, r.parent);
    });
    registry.add(AttendanceWindow::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto opening = r.argumentsAs<windows::Presencas>();
        bool ok = false;
        // After trimming, "12" parses, while "" or "1a" leave ok false and open nothing.
        const std::int64_t assembly = opening.codAssembleia.trimmed().toLongLong(&ok);
        if (opening.condominio.trimmed().isEmpty() || !ok)
            return nullptr;
        return new AttendanceWindow(*r.session, opening.condominio, assembly, r.parent);
    });
    registry.add(AttendanceMapDialog::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto opening = r.argumentsAs<windows::Presencas>();
        bool ok = false;
        const std::int64_t assembly = opening.codAssembleia.trimmed().toLongLong(&ok);
        if (opening.condominio.trimmed().isEmpty() || !ok)
            return nullptr;
        return new AttendanceMapDialog(*r.session, opening.condominio, assembly, r.parent);
    });
    registry.add(ConvocationDialog::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto opening = r.argumentsAs<windows::Presencas>();
        bool ok = false;
        const std::int64_t assembly = opening.codAssembleia.trimmed().toLongLong(&ok);
        if (opening.condominio.trimmed().isEmpty() || !ok)
            return nullptr;
        // The settings may ask first; "No" opens nothing.
        Session& session = *r.session;
        // The question is asked only when the setup's confImp flag is set.
        if (SetupRow::read(session.db()).confImp()
            && !lumiro::ui::pergunta(r.parent, session.text(txt::ConfirmaAImpressaoDaConvocatoria),
                                     session.languageOffset))
            return nullptr;
        return new ConvocationDialog(session, opening.condominio, assembly, r.parent);
    });
}

} // namespace lumiro::correspondence::ui
