#pragma once

#include "core/CondominiumChoice.h"
#include "core/Reading.h"
#include "maintenance/DocumentChecks.h"
#include "maintenance/ProblemList.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lumiro {
struct Session;
}

namespace lumiro::maintenance {

// The months box of the future-date findings: digits only, read as a whole
// number from 0 to 32767; an empty box reads 0; anything else is refused
// with "Valor inválido!".
Reading<int> readMonths(const QString& text);
// The limit of the future-date findings: `today` plus `months` calendar
// months (the day kept, or the month's last day when it has fewer).
QDate futureLimit(const QDate& today, int months);

// Every condominium, whatever its state, in code order and marked: the
// window's grid of the condominiums whose notice values are examined.
std::vector<BatchCondominium> everyCondominium(db::Database& db);

// A run of the consistency check as the window asks for it.
struct ConsistencyRequest {
    std::vector<Check> checks;   // the ticked checks; run in their fixed order
    QStringList valores;         // the condominiums whose notice values are checked, in order
    QString meses = QStringLiteral("12"); // the months box as typed
    QDate hoje;                         // today
    // The user who asks for the repairs (only an administrator's are made);
    // none: findings only.
    Session* repairer = nullptr;
    int languageOffset = 0;
    // Builds a request for the user of `session`.
    static ConsistencyRequest forUser(Session& session, std::vector<Check> checks, const QString& meses);
};

// Where a run is: the check under way (its status text) and its step.
struct ConsistencyProgress {
    int status = 0;            // text id of the check under way
    int step = 0;              // 1.. the step about to run
    int steps = 0;             // the steps of the check
};

struct ConsistencyResult {
    ProblemList problems;
    RepairCounts repairs;
    bool repairsAllowed = false;
};

// Runs the ticked checks in order, each step's query and repairs (each
// repair step one transaction), then the values check of each condominium
// named (its resets one transaction), and collects the findings. Called
// outside any transaction. `progress` is told before each step. Throws
// db::DbError when a query or a repair fails (repairs committed by earlier
// steps stay) and std::invalid_argument for a months box it refuses.
ConsistencyResult runConsistencyCheck(db::Database& db, const ConsistencyRequest& request,
                                      const std::function<void(const ConsistencyProgress&)>& progress = {});

// The end message's account of the repairs: the rows each repair changed,
// or, for a user who may not repair, that nothing was repaired although some
// rows wanted it. Empty when there is nothing to say.
QString repairSummary(const ConsistencyResult& result, int languageOffset);

} // namespace lumiro::maintenance
