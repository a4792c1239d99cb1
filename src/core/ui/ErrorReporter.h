#pragma once

#include "core/ErrorReport.h"

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace lumiro {
struct Session;
}

namespace lumiro::ui {

// TrataErro: shows the message for a failure caught at `local` (the caller's
// location code) and returns what the caller has to do next.
// - A possibly damaged database is checked at once and the outcome shown; when
//   it is damaged the result is ErrorAction::OfferRepair, and the shell
//   offers the maintenance window's repair. Nothing is overwritten here.
// - For the two exclusive-use conditions the program's end handler runs after
//   the message (by default it ends the event loop with exit code 3).
ErrorAction trataErro(QWidget* parent, Session& session, const QString& local, const std::exception& e);
ErrorAction trataErro(QWidget* parent, Session& session, const QString& local, const PendingError& error);

// Runs a window's action; a failure it throws goes to trataErro with the
// action's location code. True when the action ran to its end.
bool runAction(QWidget* parent, Session& session, const QString& local, const std::function<void()>& action);

// The wait cursor over the whole program while the object lives (or until
// release()).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void release();

private:
    bool held_ = true;
};

// The shell's way of ending the program at once.
void setEndProgramHandler(std::function<void()> handler);

} // namespace lumiro::ui
