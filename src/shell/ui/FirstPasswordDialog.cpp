/*
 * Takes the administrator's first password twice and hands both to
 * Login::setAdministratorPassword. A result of 0 accepts the dialog; any other result is a refusal
 * id turned into a warning by PasswordChange::message. Enter in the first box moves to the
 * confirmation, and Enter there saves.
 */
#include "FirstPasswordDialog.h"

#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "shell/Login.h"
#include "shell/PasswordChange.h"
#include "shell/ui/SaveDialog.h"

#include <QLineEdit>

namespace lumiro::shell::ui {

FirstPasswordDialog::FirstPasswordDialog(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmSenhaAdministrador"));
    setWindowTitle(session.text(txt::AlterarSenha));

    newPassword_ = passwordBox(this, "txtNovaSenha");
    confirmation_ = passwordBox(this, "txtVerificacao");
    layOutSaveDialog(this, session, txt::PrimeiraUtilizacaoDefinaASenhaDo,
                     {{txt::NovaSenha, newPassword_}, {txt::ConfirmarNovaSenha, confirmation_}}, [this] { save(); });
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
    // The confirmation is always cleared. The new password is cleared too only for SenhaInvalida,
    // with the focus on it; otherwise the user retypes just the confirmation.
    if (refusal == txt::SenhaInvalida) {
        newPassword_->clear();
        newPassword_->setFocus();
    } else {
        confirmation_->setFocus();
    }
}

} // namespace lumiro::shell::ui
