#pragma once

#include "maintenance/CompactedCopy.h"

#include "core/ui/WorkWindow.h"

namespace lumiro::maintenance::ui {

// "frmCompactar": the compacted copy of the databases into "LM.zip" in the
// workstation folder. The databases stay open; the copy is told done only
// once the archive reads back whole, and the window then closes.
class CompactWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    explicit CompactWindow(Session& session, QWidget* parent = nullptr);

    // Named moments of the copy (tests make it fail there).
    void setSteps(Steps steps) { steps_ = std::move(steps); }

    // "Compactar".
    void compactar();

private:
    Steps steps_;
};

} // namespace lumiro::maintenance::ui
