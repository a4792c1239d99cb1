#pragma once

#include "core/Session.h"

#include <QDialog>

class QComboBox;

namespace lumiro::shell::ui {

class RightsGrid;

// "Acessos": one user's rights at a time. Choosing a user shows the rights
// and locks the choice until they are saved.
class AccessWindow : public QDialog {
    Q_OBJECT
public:
    explicit AccessWindow(Session& session, QWidget* parent = nullptr);

private:
    void userChosen(int index);
    void save();
    void reset();

    Session& session_;
    QComboBox* users_ = nullptr;
    RightsGrid* grid_ = nullptr;
    QString code_;
};

} // namespace lumiro::shell::ui
