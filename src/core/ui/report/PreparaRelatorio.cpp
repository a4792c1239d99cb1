/*
 * Opens the work tables for a report while keeping the calling window out of use. WaitForm calls
 * its attempt function once at once and, while the tables are busy, again on each retry tick. On
 * each ask tick it asks the user whether to keep waiting. A failure of another kind is shown and
 * ends the wait. PreparaRelatorio disables the caller, runs the wait and, on success, keeps the
 * caller disabled under the cover until terminaRelatorio or the destructor gives it back; when the
 * tables do not open, it gives the caller back at once.
 */
#include "PreparaRelatorio.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace lumiro::ui::report {

using lumiro::report::WorkTables;

WaitForm::WaitForm(Attempt attempt, std::function<QString()> lastError, WaitTiming timing, int languageOffset,
                   QWidget* parent)
    : QDialog(parent), attempt_(std::move(attempt)), lastError_(std::move(lastError)), languageOffset_(languageOffset)
{
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(tituloAplicacao());
    auto* label = new QLabel(texto(txt::AguardePf, languageOffset), this);
    label->setObjectName(QStringLiteral("Message"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    layout->addWidget(label);
    retry_ = new QTimer(this);
    retry_->setInterval(timing.retryMs);
    ask_ = new QTimer(this);
    ask_->setInterval(timing.askMs);
    connect(retry_, &QTimer::timeout, this, &WaitForm::tryOpen);
    connect(ask_, &QTimer::timeout, this, &WaitForm::ask);
}

bool WaitForm::run()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The first try runs before the modal loop, so tables that open at once never show the window;
    // finish then skips done() because nothing is visible.
    tryOpen();
    if (!done_) {
        retry_->start();
        ask_->start();
        exec();
    }
    QApplication::restoreOverrideCursor();
    return opened_;
}

void WaitForm::tryOpen()
{
    // Calls after a result is fixed are ignored.
    if (done_)
        return;
    ++attempts_;
    switch (attempt_()) {
    case WorkTables::OpenResult::Opened:
        finish(true);
        break;
    // Nothing to do: the next retry tick tries again.
    case WorkTables::OpenResult::Busy:
        break;
    case WorkTables::OpenResult::Failed:
        // Another fault will not go away by waiting: it is shown once and
        // the report is given up.
        retry_->stop();
        ask_->stop();
        mostraMensagem(parentWidget(), lastError_ ? lastError_() : QString(), MessageKind::Error, languageOffset_);
        finish(false);
        break;
    }
}

void WaitForm::ask()
{
    // Both timers stop while the question is open, so no tries run and no second question piles up
    // under it.
    retry_->stop();
    ask_->stop();
    ++questions_;
    const bool again = pergunta(this,
                                texto(txt::ABaseDeDadosTemporariaEncontra, languageOffset_) + QStringLiteral("\n\n")
                                    + texto(txt::DesejaTentarNovamente, languageOffset_),
                                languageOffset_);
    // The answer counts only while no result has been fixed.
    if (done_)
        return;
    if (!again) {
        finish(false);
        return;
    }
    // Restarting both makes the next question a full ask interval away; with 500 and 5000 ms that
    // is about ten more tries.
    retry_->start();
    ask_->start();
}

void WaitForm::finish(bool opened)
{
    retry_->stop();
    ask_->stop();
    opened_ = opened;
    done_ = true;
    // Only a running modal loop needs closing; after a success on the first try, run never calls
    // exec.
    if (isVisible())
        done(opened ? Accepted : Rejected);
}

PreparaRelatorio::PreparaRelatorio(const Session& session, QWidget* caller, WaitTiming timing)
    : caller_(caller), tables_(session.install)
{
    if (caller) {
        // Disabling the window takes its focus: given back when it ends.
        focus_ = caller->window()->focusWidget();
        caller->setEnabled(false);
    }
    WaitForm wait([this] { return tables_.open(); }, [this] { return tables_.lastError(); }, timing,
                  session.languageOffset, caller ? caller->window() : nullptr);
    // Blocks until the tables are open, the user gives up or another failure was shown.
    aberta_ = wait.run();
    attempts_ = wait.attempts();
    // On success the caller stays disabled until the report ends.
    if (aberta_) {
        overlay_ = std::make_unique<lumiro::ui::FrmInforma>(session.languageOffset);
        overlay_->iniciaForm(caller);
        return;
    }
    // Marks the caller as given back, so the destructor's terminaRelatorio only closes the tables.
    ended_ = true;
    if (caller_) {
        caller_->setEnabled(true);
        caller_->window()->raise();
        caller_->window()->activateWindow();
        giveFocusBack();
    }
}

PreparaRelatorio::~PreparaRelatorio()
{
    terminaRelatorio();
}

void PreparaRelatorio::actualizaBDTemporaria()
{
    tables_.refresh();
}

void PreparaRelatorio::terminaRelatorio()
{
    tables_.close();
    if (overlay_)
        overlay_->unload();
    // The caller is given back once; caller_ is a QPointer, so it is null if the window was
    // destroyed meanwhile.
    if (!ended_ && caller_) {
        caller_->setEnabled(true);
        giveFocusBack();
    }
    ended_ = true;
}

void PreparaRelatorio::giveFocusBack()
{
    // Nothing to do when the box is gone, cannot take the focus or already has it.
    if (!focus_ || !focus_->isEnabled() || !focus_->isVisible() || focus_->window()->focusWidget() == focus_)
        return;
    // The box the window moved to meanwhile was never the user's choice.
    const lumiro::ui::LeaveChecksPaused paused;
    focus_->setFocus(Qt::OtherFocusReason);
}

} // namespace lumiro::ui::report
