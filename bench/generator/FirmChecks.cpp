/*
 * Builds the start-up checks of a generated firm: each module adds its checks to the one shared
 * list and returns a handle for its findings.
 */
#include "FirmChecks.h"

#include "entities/PayerBankNumbers.h"
#include "occurrences/OccurrenceRights.h"

namespace lumiro::bench {

FirmChecks::FirmChecks()
    : rightsAdded(occurrences::addStartupChecks(checks))
    , documents(receivables::addStartupChecks(checks))
    , expenseDocuments(expenses::addStartupChecks(checks))
    , payersCleaned(entities::addStartupChecks(checks))
{
}

} // namespace lumiro::bench
