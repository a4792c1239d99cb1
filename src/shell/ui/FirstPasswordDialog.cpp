#include "FirstPasswordDialog.h"

#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "shell/Login.h"
#include "shell/PasswordChange.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

FirstPasswordDialog::FirstPasswordDialog(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmSenhaAdministrador"));
    setWindowTitle(session.text(txt::AlterarSenha));

    auto* intro = new QLabel(session.text(txt::PrimeiraUtilizacaoDefinaASenhaDo), this);
    intro->setWordWrap(true);
    newPassword_ = new QLineEdit(this);
    newPassword_->setObjectName(QStringLiteral("txtNovaSenha"));
    newPassword_->setEchoMode(QLineEdit::Password);
    confirmation_ = new QLineEdit(this);
    confirmation_->setObjectName(QStringLiteral("txtVerificacao"));
    confirmation_->setEchoMode(QLineEdit::Password);
    auto* save = new QPushButton(session.text(txt::Gravar), this);
    save->setObjectName(QStringLiteral("btnGravar"));
    auto* exit = new QPushButton(session.text(txt::Sair), this);
    exit->setObjectName(QStringLiteral("btnSair"));
    save->setAutoDefault(false);
    exit->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(session.text(txt::NovaSenha), newPassword_);
    form->addRow(session.text(txt::ConfirmarNovaSenha), confirmation_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &FirstPasswordDialog::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(newPassword_, &QLineEdit::returnPressed, confirmation_, qOverload<>(&QWidget::setFocus));
    connect(confirmation_, &QLineEdit::returnPressed, this, &FirstPasswordDialog::save);
}

void FirstPasswordDialog::save()
{
    const int refusal = Login::setAdministratorPassword(session_.db(), newPassword_->text(), confirmation_->text());
    if (refusal == 0) {
        accept();
        return;
    }
    lumiro::ui::mostraMensagem(this, PasswordChange::message(refusal, session_.languageOffset), MessageKind::Warning,
                               session_.languageOffset);
    confirmation_->clear();
    if (refusal == txt::SenhaInvalida) {
        newPassword_->clear();
        newPassword_->setFocus();
    } else {
        confirmation_->setFocus();
    }
}

} // namespace lumiro::shell::ui
