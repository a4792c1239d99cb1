#pragma once

#include "core/Validators.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The key rules of the working windows' boxes, installed on a line edit (for
// an editable combo, on its lineEdit()). Each filter belongs to its box.
namespace lumiro::ui {

// Amount boxes read by validators::readAmount: digits only; "." types a
// comma; one comma at most; Enter moves to the next field; "-" in a blank
// box where the box allows it; typing stops at the box's length; a key that
// would leave more decimals than the box holds is refused with the box's
// message (in the language of `languageOffset`). The line edit's own maximum
// length is not used: it would cut a pasted or shown value short without a
// word, where the box's reading refuses it. A window with an Enter order of
// its own passes `enterMovesOn` false: Enter then reaches the box as usual.
void filtraValor(QLineEdit* box, const validators::AmountBox& amount, int languageOffset, bool enterMovesOn = true);
// Masked number boxes ("##,##", core/ui/MaskedBox.h): a digit typed where no
// position of the mask is left is refused with "Valor inválido!" rather than
// lost without a word.
void filtraValorMascara(QLineEdit* box, int languageOffset);
// Name and free-text boxes: an apostrophe becomes "´"; Enter moves to the
// next field unless `keepEnter`.
void filtraTexto(QLineEdit* box, bool keepEnter = false);
// The same for the text typed into an editable combo (its keys reach its
// line edit without passing a filter set on it); Enter is the combo's.
void filtraTexto(QComboBox* combo);
// The same for a multi-line box; Enter is the box's.
void filtraTexto(QPlainTextEdit* box);
// Code boxes: the characters of `refused` (apostrophe, minus and blank by
// default) are refused with the warning "Carácter inválido" (text 10373) and
// removed, also from pasted text; the focus stays in the box.
void filtraCodigo(QLineEdit* box, int languageOffset,
                  const QString& refused = validators::kRefusedInCodes);

// A box where a typed "." becomes "," (the decimal comma).
void dotTypesComma(QLineEdit* box);

// A multi-line box of a window where Enter moves on: Enter goes to the next
// field as Tab does; Ctrl+Enter or Shift+Enter breaks a line.
void enterMovesOn(QPlainTextEdit* box);

} // namespace lumiro::ui
