/*
 * Turns exceptions and pending errors into message boxes through lumiro::trataErro and decides
 * what follows: a database check, a repair offer, or ending the program through a replaceable
 * handler. runAction runs a call and reports any std::exception it throws instead of letting it
 * through. WaitCursor holds the application's override cursor until release.
 */
#include "ErrorReporter.h"

#include "core/Session.h"
#include "core/ui/MessageBox.h"

#include <QApplication>

namespace lumiro::ui {

namespace {

std::function<void()>& endHandler()
{
    // By default the event loop exits with code 3; an empty handler makes EndProgram only show its
    // message.
    static std::function<void()> handler = [] { QCoreApplication::exit(3); };
    return handler;
}

} // namespace

void setEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

ErrorAction trataErro(QWidget* parent, Session& session, const QString& local, const std::exception& e)
{
    return trataErro(parent, session, local, pendingError(e));
}

ErrorAction trataErro(QWidget* parent, Session& session, const QString& local, const PendingError& error)
{
    const ErrorMessage m = lumiro::trataErro(local, error, session.languageOffset, session.install.supportEmail);
    if (!m.show)
        return ErrorAction::None;
    if (m.action == ErrorAction::CheckDatabase) {
        // The database is checked only while the session is open; otherwise damagedDatabaseMessage
        // gets no problem list.
        const auto problems = session.isOpen() ? checkDatabase(session.db()) : std::optional<QStringList>{};
        const DamageOutcome outcome = damagedDatabaseMessage(m, problems, session.languageOffset);
        mostraMensagem(parent, outcome.text, outcome.kind, session.languageOffset);
        return outcome.offerRepair ? ErrorAction::OfferRepair : ErrorAction::None;
    }
    mostraMensagem(parent, m.text, m.kind, session.languageOffset);
    if (m.action == ErrorAction::EndProgram && endHandler())
        endHandler()();
    return m.action;
}

bool runAction(QWidget* parent, Session& session, const QString& local, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        trataErro(parent, session, local, e);
    }
    return false;
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::release()
{
    if (held_)
        QApplication::restoreOverrideCursor();
    held_ = false;
}

} // namespace lumiro::ui
