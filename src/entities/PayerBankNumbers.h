#pragma once

#include "core/db/Database.h"
#include "core/startup/StartupChecks.h"

#include <cstdint>
#include <memory>

namespace lumiro::entities {

// The placeholder "_" of the masked entry boxes is removed from the payers'
// account numbers and NIBs; only the payers written since the last clean
// start are read, and only the rows that hold one are written. Returns the
// payers cleaned.
std::int64_t cleanPayerBankNumbers(db::Database& db);

// Adds the cleaning above to the start-up checks ("payer bank numbers"); the
// result holds the payers it cleaned at the last opening.
std::shared_ptr<const std::int64_t> addStartupChecks(startup::StartupChecks& checks);

} // namespace lumiro::entities
