#pragma once

#include "core/Session.h"
#include "core/ui/WindowRegistry.h"

#include <QDialog>

namespace lumiro::shell::ui {

// "Encerrar o Lumiro": reminds of backups and offers leaving, a backup
// before leaving, or going back to work. exec() answers Stay, Leave or
// LeaveAfterBackup.
//
// The backup window ("frmBackup") is opened in mode "sair": it must not
// offer a restore, and it sets its "resultado" property to true when the
// backup was made (it leaves the databases closed then).
class ExitDialog : public QDialog {
    Q_OBJECT
public:
    enum Answer { Stay = 0, Leave = 1, LeaveAfterBackup = 2 };

    ExitDialog(Session& session, lumiro::ui::WindowRegistry& registry, QWidget* parent = nullptr);

private:
    void backup();

    Session& session_;
    lumiro::ui::WindowRegistry& registry_;
};

} // namespace lumiro::shell::ui
