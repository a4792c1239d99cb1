#pragma once

#include "core/Money.h"

#include <QString>

#include <cstdint>

// The text of masked boxes. A mask has one "#" per digit position; any other
// character is a literal shown as it is ("##,#" for a percentage with one
// decimal, "###" for a day count). A box shows "_" in every empty digit
// position, so an empty "##,#" box reads "__,_".
namespace lumiro::masked {

inline constexpr QChar kBlank = QLatin1Char('_');
inline constexpr QChar kDigit = QLatin1Char('#');

// The box text for a stored value: the stored text from the left, then the
// rest of the mask with "_" in its digit positions ("5" in "##" is "5_",
// "30" in "###" is "30_", "" in "##,#" is "__,_"). A stored text longer than
// the mask is shown whole.
QString display(const QString& storedText, const QString& mask);
// The empty box of a mask ("__,_").
QString empty(const QString& mask);

// The value of a rate or percentage box: every "_" reads as "0" and "," is the
// decimal comma ("5_,_" is 50, "__,__" is 0, "12,5_" is 12,50). Text that is
// not a number reads as 0.
Money value(const QString& boxText);
// A whole number typed in a box: its digits, the "_" of empty positions left
// out ("5_" is 5, "_5" is 5, "___" is 0).
std::int64_t number(const QString& boxText);
// True when no digit position holds a digit ("__,_", "___", "").
bool isEmpty(const QString& boxText);

// A number in the shape of a mask, zero-padded: 5,5 in "##,##" is "05,50" and
// in "##,#" is "05,5"; 12 in "###" is "012". The decimals are rounded half
// away from zero; a value wider than the mask keeps all its digits.
QString numberText(Money v, const QString& mask);
// A rate or percentage box with its "_" turned into "0" ("5_,_" becomes
// "50,0"), as the box reads once the user leaves it. An empty box stays empty.
QString blanksAsZeros(const QString& boxText);

} // namespace lumiro::masked
