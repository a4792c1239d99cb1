#pragma once

// The browsing of the windows that show one row of a list at a time (a
// payer's authorisations, the proposed authorisations of a condominium):
// four commands and the keys that stand for them.
namespace lumiro::banking::ui {

enum Navigation { Primeiro = 0, Anterior = 1, Seguinte = 2, Ultimo = 3 };

// The row (1-based) `command` leads to from row `current` of `count`; the
// caller clamps it to the list.
int navigationTarget(int command, int current, int count);

// The command of a browse key: End and Up the last row, Home and Down the
// first, Left the previous, Right the next; -1 for any other key.
int navigationOfKey(int key);

} // namespace lumiro::banking::ui
