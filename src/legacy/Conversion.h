#pragma once

#include "core/db/Schema.h"
#include "legacy/Source.h"

#include <variant>

namespace lumiro::legacy {

// A legacy value turned into the value of the program's column, or the
// reason it cannot be (for the refusal's message). Nothing is cut or rounded:
//  - Boolean: "1" or "-1" true, "0" false;
//  - Currency and the other numbers into Money exactly (at most four
//    decimals); into a whole-number column only a whole number;
//  - Date/Time into a date (a date column takes no time of day) or a date
//    and time;
//  - texts and memos as UTF-8, no longer than the column's width;
//  - Null stays Null.
// The reason is in the language of `languageOffset`.
using Converted = std::variant<db::Value, QString>;
Converted convert(LegacyType from, const RawValue& raw, const db::schema::Column& to, int languageOffset = 0);

} // namespace lumiro::legacy
