#pragma once

#include "core/Session.h"

#include <QDialog>

class QLineEdit;

namespace lumiro::shell::ui {

// "Alterar senha": the logged-in user replaces his own password.
class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit PasswordWindow(Session& session, QWidget* parent = nullptr);

private:
    void save();

    Session& session_;
    QLineEdit* current_ = nullptr;
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* confirmation_ = nullptr;
};

} // namespace lumiro::shell::ui
