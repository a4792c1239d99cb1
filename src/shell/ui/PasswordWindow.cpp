/*
 * Dialog in which the logged-in user changes his password. Gravar runs save, which passes the
 * three typed texts to PasswordChange::change and shows any message it returns as a warning.
 * Depending on the outcome, save then closes the dialog or moves the focus to the box the user
 * must correct.
 */
#include "PasswordWindow.h"

#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "shell/PasswordChange.h"
#include "shell/ui/SaveDialog.h"

#include <QLineEdit>

namespace lumiro::shell::ui {

PasswordWindow::PasswordWindow(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmAlterarSenha"));
    setWindowTitle(session.text(txt::AlterarSenha));
    current_ = passwordBox(this, "txtSenha");
    newPassword_ = passwordBox(this, "txtNovaSenha");
    confirmation_ = passwordBox(this, "txtVerificacao");
    layOutSaveDialog(this, session, 0,
                     {{txt::SenhaActual, current_}, {txt::NovaSenha, newPassword_}, {txt::ConfirmarNovaSenha, confirmation_}},
                     [this] { save(); });
    // qOverload picks the no-argument setFocus. Enter in the confirmation box has no connection
    // here.
    connect(current_, &QLineEdit::returnPressed, newPassword_, qOverload<>(&QWidget::setFocus));
    connect(newPassword_, &QLineEdit::returnPressed, confirmation_, qOverload<>(&QWidget::setFocus));
}

void PasswordWindow::save()
{
    PasswordChange::Result result;
    try {
        result = PasswordChange::change(session_, current_->text(), newPassword_->text(), confirmation_->text());
    } catch (const db::DbError& e) {
        // A database error is reported, and the dialog stays open with the boxes as typed.
        lumiro::ui::trataErro(this, session_, QStringLiteral("AlterarSenha"), e);
        return;
    }
    // The message is shown before the outcome is handled, so it is seen even when the dialog then
    // closes.
    if (!result.message.isEmpty())
        lumiro::ui::mostraMensagem(this, result.message, MessageKind::Warning, session_.languageOffset);
    switch (result.outcome) {
    case PasswordChange::Outcome::Saved:
        accept();
        break;
    case PasswordChange::Outcome::UserNotFound:
        reject();
        break;
    case PasswordChange::Outcome::WrongCurrent:
        current_->setFocus();
        break;
    case PasswordChange::Outcome::Mismatch:
        // Only the confirmation is cleared; the new password stays for another try.
        confirmation_->clear();
        confirmation_->setFocus();
        break;
    case PasswordChange::Outcome::EmptyNew:
        newPassword_->setFocus();
        break;
    case PasswordChange::Outcome::NothingToDo:
    case PasswordChange::Outcome::Refused:
        break;
    }
}

} // namespace lumiro::shell::ui
