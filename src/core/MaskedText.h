#pragma once

#include "core/Money.h"

#include <QString>

#include <cstdint>
#include <optional>

// Masked boxes: fixed-width boxes whose empty positions show "_".
//
// A mask uses '#' for a digit position and any other character as a literal
// that is always shown ("##,##" a rate, "###" a number of days, "##-##-####"
// a date). A box's text is always as wide as its mask. Typing is positional:
// a digit goes into the position under the cursor, literals are skipped, and
// a position left untouched keeps its "_" (core/ui/MaskedBox.h binds these
// rules to a line edit).
namespace lumiro::masked {

inline constexpr QChar kPrompt = u'_';

// The mask with every digit position empty: "__,__" for "##,##".
QString emptyText(const QString& mask);

// How a stored value is shown in a box: its text laid into the mask from the
// left, literals of the mask taken from the text when it has them there, and
// every position the text does not reach shown as "_". "5" in "##" gives
// "5_"; "10,00" in "##,##" gives "10,00"; an empty text gives the empty mask.
QString display(const QString& storedText, const QString& mask);

// A number in the shape of a mask, zero-padded: 5,5 in "##,##" is "05,50" and
// in "##,#" is "05,5"; 12 in "###" is "012". The decimals are rounded half
// away from zero; a value wider than the mask keeps all its digits.
QString numberText(Money value, const QString& mask);

// A whole number in a box of `width` positions: its digits followed by "_"
// ("5_" for 5 in two positions); the empty mask for a Null value.
QString number(std::optional<std::int64_t> value, int width);

// The value of a rate box: every "_" counts as the digit 0 in its place, the
// comma is the decimal separator ("4_,5_" is 40,50; "__,__" is 0). Text that
// is still not a number reads as 0.
Money value(const QString& boxText);

// A rate or percentage box with its "_" turned into "0" ("5_,_" becomes
// "50,0"), as the box reads once the user leaves it. An empty box stays empty,
// so that a required percentage can still be found missing.
QString blanksAsZeros(const QString& boxText);

// True when the box holds no digit: only prompts, literals and blanks.
bool isEmpty(const QString& boxText);

// A whole number typed in a box: its digits, the "_" of empty positions left
// out ("5__" is 5, "_5" is 5, "___" is 0).
std::int64_t number(const QString& boxText);

// The mask in the notation of Qt's line-edit input masks, with "_" as the
// blank: "00,00;_" for "##,##" (literals that are mask characters there are
// escaped).
QString qtInputMask(const QString& mask);

} // namespace lumiro::masked
