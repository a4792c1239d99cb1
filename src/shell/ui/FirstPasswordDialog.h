#pragma once

#include "core/Session.h"

#include <QDialog>

class QLineEdit;

namespace lumiro::shell::ui {

// First start of a new installation: the built-in administrator chooses a
// password before anybody logs in. Accepted once it is stored; rejected by
// "Sair", which ends the program.
class FirstPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstPasswordDialog(Session& session, QWidget* parent = nullptr);

private:
    void save();

    Session& session_;
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* confirmation_ = nullptr;
};

} // namespace lumiro::shell::ui
