#pragma once

#include <QString>

class QLineEdit;

// Masked boxes: a line edit that takes digits only in the "#" positions of a
// mask, shows the mask's other characters as they are and "_" in the empty
// positions (see core/MaskedText.h for the texts). Read a box through
// displayText(), which holds the "_".
namespace lumiro::ui {

// Gives the box the mask ("##,#", "###", "##########").
void configuraMascara(QLineEdit* box, const QString& mask);
// Shows a box text of the mask ("5_", "05,5", "__,_") in the box.
void mostraMascara(QLineEdit* box, const QString& boxText);

} // namespace lumiro::ui
