#pragma once

#include "core/Session.h"
#include "shell/Login.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumiro::shell::ui {

// The login ("Autenticação"): the active users, the password, and the
// user's language as soon as the user is chosen. Accepted once the session
// holds the logged-in user; rejected by "Sair".
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(Session& session, QWidget* parent = nullptr);

    // The pause after a failed attempt starts at `ms` (tests shorten it).
    void setFailureDelay(int ms) { delayBaseMs_ = ms; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadUsers();
    void userChosen(int index);
    void setCaptions();
    void autenticar();

    Session& session_;
    std::vector<LoginUser> users_;
    QComboBox* users_box_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* exit_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    int failures_ = 0;
    int delayBaseMs_ = 1000;
};

} // namespace lumiro::shell::ui
