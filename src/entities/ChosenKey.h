#pragma once

#include "core/HeldRows.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>

namespace lumiro::entities {

// The row a record's name box names (a payer's proxy, an entity's type):
// the key chosen while its row exists, else the first row whose
// `nameColumn` is the text typed, else 0. The record writer holds it with
// the row it writes (core/Relations.h): one deleted by another workstation
// before it is held is stored as none.
std::int64_t chosenKey(db::Database& db, const records::NamedTable& kind, const QString& nameColumn,
                        std::int64_t chosen, const QString& text);

} // namespace lumiro::entities
