#pragma once

#include "core/db/Database.h"
#include "core/startup/StartupChecks.h"

#include <cstdint>
#include <memory>

namespace lumiro::occurrences {

// When the rights keys exist but lack the occurrence windows, both keys are
// added and every user gets rights on them by level: 1 consults, 2 also
// alters, 3 also inserts, 4 and 5 also delete; other levels get none.
// Returns the rights rows added.
std::int64_t grantOccurrenceRights(db::Database& db);

// Adds the grant above to the start-up checks ("occurrence rights"); the
// result holds the rows it added at the last opening.
std::shared_ptr<const std::int64_t> addStartupChecks(startup::StartupChecks& checks);

} // namespace lumiro::occurrences
