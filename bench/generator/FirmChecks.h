#pragma once

#include "core/startup/StartupChecks.h"
#include "expenses/ExpenseChecks.h"
#include "receivables/DocumentOwnerChecks.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumiro::bench {

// The start-up checks of a generated firm, as the program adds them
// (src/app/main.cpp) without their windows, and what they found at their
// last run.
struct FirmChecks {
    FirmChecks();

    startup::StartupChecks checks;
    std::shared_ptr<const std::int64_t> rightsAdded;
    std::shared_ptr<const receivables::OwnerlessDocuments> documents;
    std::shared_ptr<const std::vector<expenses::ExpenseProblem>> expenseDocuments;
    std::shared_ptr<const std::int64_t> payersCleaned;
};

} // namespace lumiro::bench
