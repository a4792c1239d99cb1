#pragma once

#include "core/db/Database.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace lumiro {
struct Session;
}

namespace lumiro::startup {

// A check that could not run; the other checks ran regardless.
struct CheckFailure {
    QString check;               // the check's name, for the log
    int legacyNumber = 0;        // the error number the error reporter shows
    QString message;             // the engine's description
    bool shownToUser = false;    // through the error reporter, with the error number as location; else only logged
};

// The checks that run at every opening of the databases, after the schema is
// current. Each subsystem adds the checks of its own tables, in the order
// they run, and the window that shows what they found, in the wiring, where
// it registers its windows; the checks hold what they find until it is shown.
//
// Each check runs on its own (its own transaction when it writes): a check
// that fails is reported in the result and the others still run. A check
// writes only the rows it changes, with set-based statements that the
// indexes answer, so that a large history is never read row by row; the
// checks no index can answer read only the rows written since they last ran
// clean (core/startup/ChangeMarks.h).
class StartupChecks {
public:
    struct Check {
        QString name;                              // for the log
        std::function<void(db::Database&)> run;
        bool failureShownToUser = false;
    };
    // Shows what some checks found (a window of problem documents, only when
    // there are some); returns when the user has closed it.
    using Findings = std::function<void(Session&)>;

    void add(Check check);
    // Adds a check that keeps what it returns: the result of its last run,
    // empty while it has not run or when it failed.
    template <typename Result>
    std::shared_ptr<const Result> addKept(QString name, std::function<Result(db::Database&)> check,
                                          bool failureShownToUser = false)
    {
        auto kept = std::make_shared<Result>();
        add({std::move(name),
             [kept, check = std::move(check)](db::Database& db) {
                 *kept = Result();
                 *kept = check(db);
             },
             failureShownToUser});
        return kept;
    }
    void addFindings(Findings show);

    // Runs every check in the order added. Call it outside any transaction.
    std::vector<CheckFailure> run(db::Database& db) const;
    // Shows the findings in the order added, after run() and the report of
    // its failures.
    void showFindings(Session& session) const;

private:
    std::vector<Check> checks_;
    std::vector<Findings> findings_;
};

} // namespace lumiro::startup
