#pragma once

#include "core/ui/FormBoxes.h"
#include "core/ui/RecordWindow.h"
#include "shell/Users.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lumiro::shell::ui {

class RightsGrid;

// The user record ("frmUtilizador") with the user's rights grid, opened by
// the user list to insert, alter, delete or consult one user (`code`).
class UserWindow : public lumiro::ui::RecordWindow {
    Q_OBJECT
public:
    UserWindow(Session& session, records::Mode mode, const QString& code, QWidget* parent = nullptr);

protected:
    bool showKey(const QString& key) override;
    void clearForm() override;
    // A new user: the form cleared; the rights grid lists the keys once and
    // keeps its marks for the next user.
    void newRecord() override;
    // The entry controls by mode; the built-in administrator keeps its code,
    // name, profile, options and rights.
    void applyEnabling() override;
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    records::Refusal checkRemove() override;
    records::Result removeRecord() override;

private:
    void profileChosen(int index);

    QString storedCode_;
    std::optional<UserData> stored_;
    lumiro::ui::FormBoxes<UserData> boxes_;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* confirmation_ = nullptr;
    QComboBox* profile_ = nullptr;
    QCheckBox* ativo_ = nullptr;
    QCheckBox* lmMais_ = nullptr;
    QCheckBox* geraMov_ = nullptr;
    QCheckBox* online_ = nullptr;
    QRadioButton* portuguese_ = nullptr;
    QRadioButton* spanish_ = nullptr;
    RightsGrid* grid_ = nullptr;
};

} // namespace lumiro::shell::ui
