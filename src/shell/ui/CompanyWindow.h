#pragma once

#include "core/Rights.h"
#include "core/Session.h"
#include "shell/CompanyData.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace lumiro::shell::ui {

// "Alterar dados da empresa": the managing company's data. Every field but
// the name may be changed; "Gravar" needs the alter right. After a failed
// save the window stays open with what the user typed.
class CompanyWindow : public QDialog {
    Q_OBJECT
public:
    CompanyWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    CompanyValues values() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showValues(const CompanyValues& v);
    void save();

    Session& session_;
    QLineEdit* nome_ = nullptr;
    QLineEdit* morada_ = nullptr;
    QLineEdit* telefones_ = nullptr;
    QLineEdit* fax_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* nif_ = nullptr;
    QLineEdit* capital_ = nullptr;
    QLineEdit* crc_ = nullptr;
    QLineEdit* apegac_ = nullptr;
    QPushButton* gravar_ = nullptr;
    QPushButton* sair_ = nullptr;
};

} // namespace lumiro::shell::ui
