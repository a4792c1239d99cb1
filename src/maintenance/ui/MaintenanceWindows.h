#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::mail {
class Mailer;
}

namespace lumiro::maintenance::ui {

// Registers the maintenance windows:
// - "frmMainConsistencia", the consistency check (modal, from the menu
//   "Utilitários");
// - "frmBackup", the backup and restore of the databases (modal, from the
//   menu "Utilitários" in mode "menu" and from the exit dialog in mode
//   "sair", where it offers no restore and answers true once the backup was
//   made);
// - "frmCopia", the copy of a condominium under a new code (modal, from the
//   menu "Utilitários", administrators only);
// - "frmRepararBd", the repair of the databases, and "frmCompactar", the
//   compacted copy (modal, from the menu "Utilitários");
// - "frmMail", the message to support with or without the databases (modal,
//   from the menus "Utilitários" and "Gestão"), through `mailer` (null: the
//   desktop's mail client).
void registerWindows(lumiro::ui::WindowRegistry& registry, mail::Mailer* mailer = nullptr);

// Whether a window other than `window` and its opener is open: the
// operations that close the databases and open them again wait until the
// user has closed them.
bool otherWindowsOpen(const QWidget* window);

} // namespace lumiro::maintenance::ui
