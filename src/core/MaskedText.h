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

// A rate or percentage in a "##,##" box: two integer and two decimal digits
// ("05,50" for 5,5). Rates of 100 or more keep their integer digits and no
// longer fit the mask.
QString rate(Money value);

// A whole number in a box of `width` positions: its digits followed by "_"
// ("5_" for 5 in two positions); the empty mask for a Null value.
QString number(std::optional<std::int64_t> value, int width);

// The value of a rate box: every "_" counts as the digit 0 in its place, the
// comma is the decimal separator ("4_,5_" is 40,50; "__,__" is 0). Text that
// is still not a number reads as 0.
Money value(const QString& boxText);

// The box's text with every "_" turned into "0" (a rate box when it is left).
QString zerosForPrompts(const QString& boxText);

// True when the box holds no digit: only prompts, literals and blanks.
bool isEmpty(const QString& boxText);

// The number formed by the leading digits of the text (blanks before them
// ignored); 0 when the text does not start with a digit. "5__" is 5, "___"
// is 0, "12_" is 12.
std::int64_t leadingNumber(const QString& boxText);

// The mask in the notation of Qt's line-edit input masks, with "_" as the
// blank: "00,00;_" for "##,##" (literals that are mask characters there are
// escaped).
QString qtInputMask(const QString& mask);

} // namespace lumiro::masked
