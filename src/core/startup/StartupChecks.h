#pragma once

#include "core/db/Database.h"
#include "core/startup/ProblemDocuments.h"

namespace lumiro::startup {

// The checks that run at every opening of the databases, after the schema is
// current: they grant the occurrence windows' rights when the rights keys lack
// them, give a payerless receipt the payer of the notices it paid, clean the
// payers' bank numbers, and collect the documents the user must correct.
//
// Each check runs on its own (its own transaction when it writes): a check
// that fails is reported in the result and the others still run. A check
// writes only the rows it changes, with set-based statements that the
// indexes answer, so that a large history is never read row by row; the
// checks no index can answer (the expense totals, the payers' bank numbers)
// read only the rows written since they last ran clean, as the database's
// change marks name them, whichever program wrote them.
//
// Call it outside any transaction. The caller shows the two problem windows
// when the lists are not empty and reports the failures.
class StartupChecks {
public:
    static ProblemDocuments run(db::Database& db);

    // The single checks, in the order run() takes them.
    static std::int64_t grantOccurrenceRights(db::Database& db);
    static std::vector<DocumentProblem> noticesWithoutOwner(db::Database& db);
    // Repairs what it can; returns the receipts still without a payer, and
    // the number repaired through `repaired`.
    static std::vector<DocumentProblem> receiptsWithoutPayer(db::Database& db, std::int64_t* repaired = nullptr);
    static std::vector<DocumentProblem> creditsWithoutPayer(db::Database& db);
    static std::vector<ExpenseProblem> expenseDocuments(db::Database& db);
    static std::int64_t cleanPayerBankNumbers(db::Database& db);
};

// The problem texts of the expense check.
QString problemaTotalDiferente();
QString problemaSemProcessamento();

} // namespace lumiro::startup
