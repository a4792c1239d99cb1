#pragma once

#include "core/Session.h"
#include "shell/Users.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace lumiro::shell::ui {

class SortLabel;

// The user list ("Utilizadores"): filter, sort and the record toolbar. As a
// picker (mode "escolha") a double click chooses a user: the window sets its
// "resultado" property to the user's name and closes. The argument "Nome"
// presets the filter to that name.
class UsersWindow : public QDialog {
    Q_OBJECT
public:
    UsersWindow(Session& session, bool picker, const QString& presetName, QWidget* parent = nullptr);

    void search();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fieldChosen();
    void clearFilter();
    void sortBy(UserList::Sort sort);
    void openRecord(UserRecord::Mode mode);
    void doubleClicked(int row);
    QString currentCode() const;

    Session& session_;
    bool picker_;
    UserList::Sort sort_ = UserList::Sort::None;
    QComboBox* field_ = nullptr;
    QComboBox* condition_ = nullptr;
    QLineEdit* value_ = nullptr;
    QTableWidget* grid_ = nullptr;
    SortLabel* codeLabel_ = nullptr;
    SortLabel* nameLabel_ = nullptr;
};

} // namespace lumiro::shell::ui
