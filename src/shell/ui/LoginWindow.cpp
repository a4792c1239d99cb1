#include "LoginWindow.h"

#include "core/InstallSettings.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

LoginWindow::LoginWindow(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmPassword"));

    users_box_ = new QComboBox(this);
    users_box_->setObjectName(QStringLiteral("cbUtilizadores"));
    users_box_->setMinimumWidth(220);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    userLabel_ = new QLabel(this);
    userLabel_->setObjectName(QStringLiteral("Labels0"));
    passwordLabel_ = new QLabel(this);
    passwordLabel_->setObjectName(QStringLiteral("Labels1"));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    exit_ = new QPushButton(this);
    exit_->setObjectName(QStringLiteral("cmdExit"));
    // Enter is handled by the window itself, never by a default button:
    // on the buttons too it moves on. A click on a button leaves the focus
    // where it is: "Ok" tries the password once, by its click and not also
    // by the leaving of the password box, and "Sair" tries nothing.
    for (QPushButton* b : {ok_, exit_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        lumiro::ui::enterMovesPast(b);
    }

    auto* version = new QLabel(QStringLiteral("V ") + programVersion(), this);
    version->setObjectName(QStringLiteral("vrs"));
    auto* built = new QLabel(dates::format(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date()),
                             this);
    built->setObjectName(QStringLiteral("lblDataExe"));

    auto* form = new QFormLayout;
    form->addRow(userLabel_, users_box_);
    form->addRow(passwordLabel_, password_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(exit_);
    auto* foot = new QHBoxLayout;
    foot->addWidget(version);
    foot->addStretch();
    foot->addWidget(built);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addLayout(foot);

    connect(ok_, &QPushButton::clicked, this, &LoginWindow::autenticar);
    connect(password_, &QLineEdit::returnPressed, this, &LoginWindow::autenticar);
    lumiro::ui::onLeave(password_, [this] {
        if (Login::leavingTries(password_->text()))
            autenticar();
        return true;
    });
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(users_box_, qOverload<int>(&QComboBox::currentIndexChanged), this, &LoginWindow::userChosen);

    setCaptions();
    loadUsers();
    password_->clear();
}

void LoginWindow::loadUsers()
{
    users_ = Login::activeUsers(session_.db());
    const QSignalBlocker block(users_box_);
    users_box_->clear();
    for (const LoginUser& u : users_)
        users_box_->addItem(u.name, u.code);
    if (!users_.empty()) {
        users_box_->setCurrentIndex(0);
        userChosen(0);
    }
}

void LoginWindow::userChosen(int index)
{
    if (index < 0 || index >= int(users_.size()))
        return;
    session_.languageOffset = Login::languageOffset(users_[std::size_t(index)].language);
    setCaptions();
}

void LoginWindow::setCaptions()
{
    // The whole window speaks the chosen user's language, its title and
    // buttons with the field labels, so that no Portuguese is left beside
    // the Spanish.
    setWindowTitle(session_.text(txt::Autenticacao));
    userLabel_->setText(session_.text(txt::Utilizador));
    passwordLabel_->setText(session_.text(txt::Senha));
    ok_->setText(session_.text(txt::Ok));
    exit_->setText(session_.text(txt::Sair));
}

void LoginWindow::autenticar()
{
    if (!ok_->isEnabled())
        return;
    const int index = users_box_->currentIndex();
    if (index < 0) {
        if (!users_.empty())
            users_box_->setCurrentIndex(0);
        password_->clear();
        return;
    }
    const Login::Attempt attempt = Login::authenticate(session_, users_box_->currentData().toString(), password_->text());
    if (attempt.outcome == Login::Outcome::Ok) {
        failures_ = 0;
        accept();
        return;
    }
    password_->clear();
    if (attempt.textId != 0)
        lumiro::ui::mostraMensagem(this, session_, attempt.textId, MessageKind::Warning);
    if (attempt.outcome != Login::Outcome::WrongPassword)
        return;
    // Each failed attempt closes the login for a moment, longer each time.
    const int delay = Login::delayAfterFailures(++failures_, delayBaseMs_);
    if (delay > 0) {
        ok_->setEnabled(false);
        password_->setEnabled(false);
        QTimer::singleShot(delay, this, [this] {
            ok_->setEnabled(true);
            password_->setEnabled(true);
            password_->setFocus();
        });
    }
}

void LoginWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter in the password box logs in (returnPressed); anywhere else it
    // moves on as Tab does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() != password_)
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    users_box_->setFocus();
}

} // namespace lumiro::shell::ui
