#pragma once

#include "core/Money.h"
#include "core/Reading.h"

#include <QString>

#include <cstdint>
#include <optional>

// Masked boxes: fixed-width boxes whose empty positions show "_".
//
// A mask uses '#' for a digit position, 'a' for a position that takes a
// letter or a digit ("##########-#-aaa", a citizen card number) and any other
// character as a literal that is always shown ("##,##" a rate, "###" a number
// of days, "##-##-####" a date). A box's text is always as wide as its mask. Typing is positional:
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

// True when the whole text finds its place in the mask (display() keeps
// every character of it) and, in a rate box's mask, the box reads it back as
// the number the text is: "05,50" and "10" fit "##,##"; "123,45", "-5,00",
// "1,2345", "100" (it would read 10) and "5" (it would read 50) do not. A
// masked box shows a text that does not fit whole, in a plain box
// (core/ui/MaskedBox.h), so that saving again keeps the value.
bool fits(const QString& text, const QString& mask);

// A number in the shape of a mask, zero-padded: 5,5 in "##,##" is "05,50" and
// in "##,#" is "05,5"; 12 in "###" is "012". The decimals are rounded half
// away from zero; a value wider than the mask keeps all its digits.
QString numberText(Money value, const QString& mask);
// How a rate box shows a stored value: in the shape of its mask when the
// mask holds it exactly ("05,50"); otherwise whole, as typed ("123,45",
// "-5", "1,2345"), so that the box never shows another value.
QString numberShown(Money value, const QString& mask);

// A whole number in a box of `width` positions: its digits followed by "_"
// ("5_" for 5 in two positions); the empty mask for a Null value.
QString number(std::optional<std::int64_t> value, int width);

// The one reading of a rate or percentage box ("##,##", "##,#"), for its
// check and for the save: a text in the shape of the mask reads every "_" as
// the digit 0 in its place, the comma as the decimal separator ("4_,5_" is
// 40,50; "__,__" is 0); a value the box shows whole (numberShown) reads as
// typed, with a leading minus and up to four decimals. Anything else (a
// non-ASCII digit, "12.345,67", fifteen nines) is refused with
// txt::ValorInvalido; nothing reads as 0 but a box without a digit.
Reading<Money> readNumber(const QString& boxText, const QString& mask);

// A rate or percentage box with its "_" turned into "0" ("5_,_" becomes
// "50,0"), as the box reads once the user leaves it. An empty box stays empty,
// so that a required percentage can still be found missing.
QString blanksAsZeros(const QString& boxText);

// True when the box holds no digit (0 to 9): only prompts, literals and
// blanks.
bool isEmpty(const QString& boxText);

// A whole number typed in a box: its digits, the "_" of empty positions left
// out ("5__" is 5, "_5" is 5, "___" is 0); a value shown whole may carry a
// leading minus ("-5").
std::int64_t number(const QString& boxText);

// The mask in the notation of Qt's line-edit input masks, with "_" as the
// blank: "00,00;_" for "##,##" (literals that are mask characters there are
// escaped).
QString qtInputMask(const QString& mask);

} // namespace lumiro::masked
