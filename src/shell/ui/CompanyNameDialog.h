#pragma once

#include "core/Session.h"

#include <QDialog>

class QLineEdit;

namespace lumiro::shell::ui {

// First start of an installation whose company row holds no name: the
// managing company's name is typed once, before anybody logs in. Accepted
// once it is stored; rejected by "Sair", which ends the program.
class CompanyNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompanyNameDialog(Session& session, QWidget* parent = nullptr);

private:
    void save();

    Session& session_;
    QLineEdit* nome_ = nullptr;
};

} // namespace lumiro::shell::ui
