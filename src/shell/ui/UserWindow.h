#pragma once

#include "core/Session.h"
#include "shell/Users.h"

#include <QDialog>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lumiro::shell::ui {

class RightsGrid;

// The user record ("Utilizador") with the user's rights grid, opened by the
// user list to insert, alter, delete or consult one user.
class UserWindow : public QDialog {
    Q_OBJECT
public:
    UserWindow(Session& session, UserRecord::Mode mode, const QString& code, QWidget* parent = nullptr);

signals:
    // A new user was stored (the window stays open for the next one).
    void inserted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showUser(const UserData& user);
    void clearForm();
    void protectBuiltIn(bool builtIn);
    void applyMode();
    UserData formData() const;
    void save();
    void remove();
    void clearAsked();
    void profileChosen(int index);
    void warn(int textId);

    Session& session_;
    UserRecord::Mode mode_;
    QString storedCode_;
    std::optional<UserData> stored_;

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
    QAction* save_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* clear_ = nullptr;
};

} // namespace lumiro::shell::ui
