#include "Wiring.h"

#include "core/Log.h"
#include "core/report/WorkTables.h"
#include "core/ui/ErrorReporter.h"

#include <QLockFile>

namespace lumiro::app {

namespace {

// Runs the start-up checks, reports those that failed (the error reporter
// for the one the user is shown, the workstation's log for the others), then
// shows what they found.
bool runStartupChecks(Session& session, const startup::StartupChecks& checks)
{
    const std::vector<startup::CheckFailure> failures = checks.run(session.db());
    WorkstationLog log(session);
    for (const startup::CheckFailure& f : failures) {
        if (f.shownToUser) {
            ui::trataErro(nullptr, session, QString::number(f.legacyNumber), PendingError{f.legacyNumber, f.message});
        } else {
            log.escreveErroLog(f.check + QStringLiteral(": ") + f.message);
        }
    }
    checks.showFindings(session);
    return true;
}

} // namespace

shell::ui::StartupFlow::Hooks startupHooks(std::shared_ptr<const startup::StartupChecks> checks)
{
    shell::ui::StartupFlow::Hooks hooks;
    // A lock file left by a program that ended is taken over and released.
    hooks.clearStaleWorkTableLock = [](const InstallSettings& settings) {
        QLockFile lock(report::WorkTables::lockPath(settings));
        if (lock.tryLock(0))
            lock.unlock();
    };
    // Names are kept as typed: with bound values an apostrophe or a hyphen
    // breaks nothing, so there is no per-start rewrite of names.
    hooks.sequence.startupChecks = [checks](Session& session) { return runStartupChecks(session, *checks); };
    return hooks;
}

shell::ui::MainWindow::Hooks mainWindowHooks()
{
    shell::ui::MainWindow::Hooks hooks;
    hooks.emptyWorkTables = [](Session& session) { report::WorkTables::emptyAll(session.install); };
    return hooks;
}

} // namespace lumiro::app
