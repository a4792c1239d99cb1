#pragma once

#include "maintenance/Repair.h"

#include "core/ui/WorkWindow.h"

namespace lumiro::maintenance::ui {

// "frmRepararBd": the repair of the databases. "Reparar" checks and compacts
// the files (the program's other windows closed first: the databases are
// closed and opened again) and tells the outcome; after a success the window
// closes, after a failure it stays open.
class RepairWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    explicit RepairWindow(Session& session, QWidget* parent = nullptr);

    // Named moments of the repair (tests make it fail there).
    void setSteps(Steps steps) { steps_ = std::move(steps); }

    // "Reparar".
    void reparar();

private:
    QLabel* progresso_ = nullptr;
    Steps steps_;
};

} // namespace lumiro::maintenance::ui
