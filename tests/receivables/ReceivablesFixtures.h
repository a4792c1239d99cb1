#pragma once

#include "core/Money.h"

#include <QString>

namespace lumiro::test {

// An amount as a user types it: "12,50", "-8".
inline Money eur(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace lumiro::test
