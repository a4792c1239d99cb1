#pragma once

#include "core/Session.h"
#include "core/ui/ListWindow.h"

namespace lumiro::shell::ui {

// The user list ("frmUtilizadores"): filter, sort by the code or the name
// label, and the record toolbar. As a picker (mode "escolha") a double click
// chooses a user; `presetName` presets the filter to that name.
class UsersWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    UsersWindow(Session& session, bool picker, const QString& presetName, QWidget* parent = nullptr);

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;
};

} // namespace lumiro::shell::ui
