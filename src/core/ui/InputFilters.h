#pragma once

#include "core/Validators.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The key rules of the working windows' boxes, installed on a line edit (for
// an editable combo, on its lineEdit()). Each filter belongs to its box.
namespace lumiro::ui {

// Amount boxes: digits only; "." types a comma; one comma at most; Enter moves
// to the next field; "-" in a blank box when `minusAllowed`.
void filtraValor(QLineEdit* box, bool minusAllowed = false);
// The same for a box read by validators::readAmount: the minus as the box
// allows it, and typing stops at the box's length. The line edit's own
// maximum length is not used: it would cut a pasted or shown value short
// without a word, where the box's reading refuses it.
void filtraValor(QLineEdit* box, const validators::AmountBox& amount);
// Name and free-text boxes: an apostrophe becomes "´"; Enter moves to the
// next field unless `keepEnter`.
void filtraTexto(QLineEdit* box, bool keepEnter = false);
// Code boxes: the characters of `refused` (apostrophe, minus and blank by
// default) are refused with the warning "Carácter inválido" (text 10373) and
// removed, also from pasted text; the focus stays in the box.
void filtraCodigo(QLineEdit* box, int languageOffset,
                  const QString& refused = validators::kRefusedInCodes);

// A multi-line box of a window where Enter moves on: Enter goes to the next
// field as Tab does; Ctrl+Enter or Shift+Enter breaks a line.
void enterMovesOn(QPlainTextEdit* box);

} // namespace lumiro::ui
