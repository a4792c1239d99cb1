#pragma once

// For the worker programs that tests start on their database.
#include "core/InstallSettings.h"
#include "core/db/DatabaseOpener.h"

#include <memory>

namespace lumiro::test {

// The databases opened as a worker starts: the other workers write without
// pause with short lock waits, so a start that finds the files busy tries
// again, as a user would, a hundred times at most.
inline std::unique_ptr<db::Database> openWorkerDatabases(const InstallSettings& settings)
{
    for (int tries = 0;; ++tries) {
        try {
            return db::openDatabases(settings);
        } catch (const db::OpenError& e) {
            if (e.reason() != db::OpenError::Reason::InUse || tries >= 100)
                throw;
        }
    }
}

} // namespace lumiro::test
