#include "Wiring.h"

#include "core/Log.h"
#include "core/report/WorkTables.h"
#include "core/startup/StartupChecks.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/ProblemWindows.h"
#include "core/ui/report/Relatorios.h"

#include <QLockFile>

namespace lumiro::app {

namespace {

// Prints the rows the expense problem window shows through report 102.
void printExpenseProblems(Session& session, QWidget* parent, const std::vector<startup::ExpenseProblem>& rows)
{
    if (!ui::report::mostraProblemasDespesas(parent, session, report::expenseProblemRows(rows)))
        throw startup::PrintFailed("report 102");
}

bool runStartupChecks(Session& session)
{
    const startup::ProblemDocuments found = startup::StartupChecks::run(session.db());
    WorkstationLog log(session);
    for (const startup::CheckFailure& f : found.failures) {
        if (f.shownToUser()) {
            ui::trataErro(nullptr, session, QString::number(f.legacyNumber), PendingError{f.legacyNumber, f.message});
        } else {
            log.escreveErroLog(startup::checkName(f.check) + QStringLiteral(": ") + f.message);
        }
    }
    if (found.hasProblems())
        ui::mostraProblemas(nullptr, found, session.languageOffset,
                            [&session](QWidget* parent, const std::vector<startup::ExpenseProblem>& rows) {
                                printExpenseProblems(session, parent, rows);
                            });
    return true;
}

} // namespace

shell::ui::StartupFlow::Hooks startupHooks()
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
    hooks.sequence.startupChecks = runStartupChecks;
    return hooks;
}

shell::ui::MainWindow::Hooks mainWindowHooks()
{
    shell::ui::MainWindow::Hooks hooks;
    hooks.emptyWorkTables = [](Session& session) { report::WorkTables::emptyAll(session.install); };
    return hooks;
}

} // namespace lumiro::app
