/*
 * Keeps the registered checks and findings windows in the order added. It runs each check, turning
 * any exception into a failure record so that the rest still run, and later calls each findings
 * window with the session.
 */
#include "StartupChecks.h"

#include <exception>

namespace lumiro::startup {

void StartupChecks::add(Check check)
{
    checks_.push_back(std::move(check));
}

void StartupChecks::addFindings(Findings show)
{
    findings_.push_back(std::move(show));
}

std::vector<CheckFailure> StartupChecks::run(db::Database& db) const
{
    std::vector<CheckFailure> failures;
    for (const Check& check : checks_) {
        // A failure is recorded and does not stop the others.
        try {
            check.run(db);
        } catch (const db::DbError& e) {
            // A database error supplies its own error number and engine message.
            failures.push_back({check.name, e.legacyNumber(), e.engineMessage(), check.failureShownToUser});
        } catch (const std::exception& e) {
            // Any other exception is numbered db::legacy::Other and described by what() read as
            // UTF-8.
            failures.push_back({check.name, db::legacy::Other, QString::fromUtf8(e.what()), check.failureShownToUser});
        }
    }
    return failures;
}

void StartupChecks::showFindings(Session& session) const
{
    for (const Findings& show : findings_)
        show(session);
}

} // namespace lumiro::startup
