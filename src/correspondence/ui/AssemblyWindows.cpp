#include "AssemblyWindows.h"

#include "correspondence/ui/AssemblyWindow.h"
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
        const std::int64_t assembly = opening.codAssembleia.trimmed().toLongLong(&ok);
        if (opening.condominio.trimmed().isEmpty() || !ok)
            return nullptr;
        return new AttendanceWindow(*r.session, opening.condominio, assembly, r.parent);
    });
}

} // namespace lumiro::correspondence::ui
