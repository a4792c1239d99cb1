#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace lumiro::text {

// Names and codes compare as the users expect: without regard to case, also
// for accented capitals ("JOÃO" = "joão"), but "e" and "é" stay different;
// ordering follows Portuguese ("Ábaco" before "Bola"), whatever the locale.
int compare(std::string_view utf8a, std::string_view utf8b);
int compare(const QString& a, const QString& b);
bool equals(const QString& a, const QString& b);

// SQL LIKE with "%" and "_" under the same case rule, character by
// character (a character outside the Basic Multilingual Plane is one);
// `escape` (0 for none) makes the next pattern character literal.
bool like(const QString& pattern, const QString& text, QChar escape = QChar());

// The version of the comparison above as the ICU library gives it (its four
// parts in one number): indexes ordered by it must be rebuilt when it changes.
std::int32_t collationVersion();

} // namespace lumiro::text
