/*
 * Maps the four browse commands to a 1-based target row, and browse keys to commands.
 */
#include "OneAtATime.h"

#include <Qt>

namespace lumiro::banking::ui {

// For example, Seguinte from row 3 of 5 gives 4. Anterior from row 1 gives 0, and an unknown
// command keeps the current row.
int navigationTarget(int command, int current, int count)
{
    switch (command) {
    case Primeiro: return 1;
    case Anterior: return current - 1;
    case Seguinte: return current + 1;
    case Ultimo: return count;
    default: return current;
    }
}

int navigationOfKey(int key)
{
    switch (key) {
    case Qt::Key_End:
    case Qt::Key_Up: return Ultimo;
    case Qt::Key_Home:
    case Qt::Key_Down: return Primeiro;
    case Qt::Key_Left: return Anterior;
    case Qt::Key_Right: return Seguinte;
    default: return -1;
    }
}

} // namespace lumiro::banking::ui
