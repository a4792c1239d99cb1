#pragma once

#include "core/db/Database.h"

#include <QString>

#include <optional>

// The filters that several listings read from their criteria the same way.
namespace lumiro::listings {

// The user code of the manager named `name` (trimmed; the first of that
// name by code); none when no user has that name. A listing refuses a
// manager it cannot find rather than listing every condominium.
std::optional<QString> managerCode(db::Database& db, const QString& name);

} // namespace lumiro::listings
