#pragma once

#include "core/db/Database.h"

namespace lumiro::db {

// The rows every new database starts with: settings and company rows, forms
// of address, bank codes, creditor banks, account types and entity types.
void seedReferenceData(Database& db);

} // namespace lumiro::db
