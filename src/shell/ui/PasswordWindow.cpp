#include "PasswordWindow.h"

#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "shell/PasswordChange.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {
QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    return box;
}
} // namespace

PasswordWindow::PasswordWindow(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmAlterarSenha"));
    setWindowTitle(session.text(txt::AlterarSenha));
    current_ = passwordBox(this, "txtSenha");
    newPassword_ = passwordBox(this, "txtNovaSenha");
    confirmation_ = passwordBox(this, "txtVerificacao");
    auto* save = new QPushButton(session.text(txt::Gravar), this);
    save->setObjectName(QStringLiteral("btnGravar"));
    auto* exit = new QPushButton(session.text(txt::Sair), this);
    exit->setObjectName(QStringLiteral("btnSair"));
    save->setAutoDefault(false);
    exit->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(session.text(txt::SenhaActual), current_);
    form->addRow(session.text(txt::NovaSenha), newPassword_);
    form->addRow(session.text(txt::ConfirmarNovaSenha), confirmation_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &PasswordWindow::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(current_, &QLineEdit::returnPressed, newPassword_, qOverload<>(&QWidget::setFocus));
    connect(newPassword_, &QLineEdit::returnPressed, confirmation_, qOverload<>(&QWidget::setFocus));
}

void PasswordWindow::save()
{
    PasswordChange::Result result;
    try {
        result = PasswordChange::change(session_, current_->text(), newPassword_->text(), confirmation_->text());
    } catch (const db::DbError& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("AlterarSenha"), e);
        return;
    }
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
