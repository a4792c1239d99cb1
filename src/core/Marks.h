#pragma once

#include <vector>

// The mark column of a working window's grid: rows chosen with "X". The
// pop-up menu's commands work on a range of rows (from the row where the
// mouse went down to the row where it came up, in either direction) or on
// every row.
namespace lumiro::marks {

enum class Command {
    Selecionar,         // the range becomes marked
    LimparSeleccao,     // the range becomes unmarked
    InverterSeleccao,   // in the range, marked rows unmarked and the others marked
    SelecionarTudo,     // every row marked
    LimparTudo,         // every row unmarked
    InverterTudo,       // every row toggled
};

// Applies `command` to `marks` (one flag per row); `from` and `to` are the
// range's ends in any order, clamped to the rows (the "tudo" commands
// ignore them). A row flagged in `locked` (a document posted already) never
// becomes marked; the commands that clear may clear it.
void apply(std::vector<bool>& marks, Command command, int from, int to, const std::vector<bool>& locked = {});

} // namespace lumiro::marks
