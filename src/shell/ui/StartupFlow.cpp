/*
 * Takes the program from its start to a logged-in user, stopping at the first step that fails.
 * run() builds a splash window whose message label step() updates, then acquires the instance lock
 * this object holds, clears a leftover work-table lock through a hook, and opens the databases
 * with StartupSequence. After that it runs the first-password, company-name and login dialogs in
 * that order. When one of these three dialogs is left, the databases are closed again. refused_
 * separates failures the program caused (lock, databases) from a user leaving a dialog.
 */
#include "StartupFlow.h"

#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "shell/CompanyData.h"
#include "shell/Login.h"
#include "shell/ui/CompanyNameDialog.h"
#include "shell/ui/FirstPasswordDialog.h"
#include "shell/ui/LoginWindow.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

// The lock is only built here from the workstation folder; it is taken in run() and kept for this
// object's lifetime.
StartupFlow::StartupFlow(Session& session, Hooks hooks)
    : session_(session)
    , hooks_(std::move(hooks))
    , lock_(session.install.workstationFolder)
{
}

StartupFlow::~StartupFlow() = default;

// processEvents lets the splash repaint with the new text before the next blocking step runs.
// message_ exists only after run() has built the splash, so step() may only be called from there.
void StartupFlow::step(int textId)
{
    message_->setText(texto(textId));
    QApplication::processEvents();
}

bool StartupFlow::run()
{
    // Reset so that a second run() does not report an earlier refusal.
    refused_ = false;
    // The start-up window: the program's title and the current step.
    auto* splash = new QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    // splash_ owns the frame, so resetting it deletes the window and its child labels, including
    // the one message_ points at; no step() may follow a reset.
    splash_.reset(splash);
    splash->setObjectName(QStringLiteral("SplashScreen"));
    splash->setFrameShape(QFrame::Box);
    auto* title = new QLabel(lumiro::ui::tituloAplicacao(), splash);
    title->setObjectName(QStringLiteral("Aplicacao"));
    QFont big = title->font();
    // Double the label's default point size, e.g. 9 pt becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    message_ = new QLabel(QStringLiteral("..."), splash);
    message_->setObjectName(QStringLiteral("Message"));
    auto* wait = new QLabel(session_.text(txt::PorFavorAguarde_14408), splash);
    auto* layout = new QVBoxLayout(splash);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(title);
    layout->addWidget(message_);
    layout->addWidget(wait);
    splash->show();
    step(txt::AInicializarAAplicacao);

    step(txt::AVerificarInstanciaAnterior);
    // acquire() fails while another instance holds the lock. The splash is deleted before the
    // error box opens, and no database has been opened yet, so nothing else needs closing.
    if (!lock_.acquire()) {
        refused_ = true;
        splash_.reset();
        lumiro::ui::mostraMensagem(nullptr, texto(txt::AAplicacaoJaSeEncontraA), MessageKind::Error);
        return false;
    }
    // With the instance lock held no program of this user runs here: a lock
    // of the work database found now was left behind.
    if (hooks_.clearStaleWorkTableLock)
        hooks_.clearStaleWorkTableLock(session_.install);

    step(txt::AguardePorFavorAInicializarO);
    // The wait cursor covers only the database sequence and is restored before any message or
    // dialog appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StartupSequence::Result opened = StartupSequence(hooks_.sequence).run(session_);
    QApplication::restoreOverrideCursor();
    splash_.reset();
    // A failed sequence with an empty message ends quietly; otherwise its warning flag picks
    // between a warning and an error box.
    if (!opened.ok) {
        refused_ = true;
        if (!opened.message.isEmpty())
            lumiro::ui::mostraMensagem(nullptr, opened.message,
                                       opened.warning ? MessageKind::Warning : MessageKind::Error);
        return false;
    }

    // Leaving this dialog, or either one after it, resets the database and returns false with
    // refused_ still false, so the caller can tell a user's exit from a refusal.
    if (Login::administratorNeedsPassword(session_.db())) {
        FirstPasswordDialog first(session_);
        if (first.exec() != QDialog::Accepted) {
            session_.database.reset();
            return false;
        }
    }

    // The managing company's name comes with the installation: typed once.
    if (CompanyData::needsName(session_.db())) {
        CompanyNameDialog company(session_);
        if (company.exec() != QDialog::Accepted) {
            session_.database.reset();
            return false;
        }
    }

    LoginWindow login(session_);
    // loginDelayMs_ is 1000 ms unless setLoginFailureDelay() changed it before run().
    login.setFailureDelay(loginDelayMs_);
    if (login.exec() != QDialog::Accepted) {
        session_.database.reset();
        return false;
    }
    return true;
}

} // namespace lumiro::shell::ui
