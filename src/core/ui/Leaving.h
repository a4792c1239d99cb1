#pragma once

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

// Entering and leaving a box: the one way a window learns that the user left
// a box, to check what it holds, or entered one. No window watches focus
// events itself.
namespace lumiro::ui {

// Runs `check` each time the user leaves `box` for another control: not when
// the focus goes to a pop-up (a combo's own list) or to another window (a
// message box), not while the box or its window is hidden or the box is
// disabled, and not while another leave check runs (its warning open, the
// window moving the focus itself). A check that answers false refuses the
// box: the focus returns to it once the current event is done.
void onLeave(QWidget* box, std::function<bool()> check);

// Runs `check` when the user has edited a line edit and leaves it, or
// presses Enter in it (the record windows' checks: a box left unchanged is
// not checked again). The same pauses apply.
void onEdited(QLineEdit* box, std::function<void()> check);

// Runs `action` each time `box` gets the focus (not when its window becomes
// active again): a box that selects its text, a list refilled as it is
// entered.
void onFocusIn(QWidget* box, std::function<void()> action);

// Entering `box`, by the keys or by a click, selects its first `length`
// characters (all of them for -1) once the box has placed its cursor, so
// that what is typed replaces them: an amount, a date's day and month.
// `length` is read as the box is entered.
void selectsOnEntry(QLineEdit* box, std::function<int()> length);
void selectsOnEntry(QLineEdit* box, int length = -1);

// Runs `action` for Enter pressed in `box` (or a box inside it, as the line
// edit of an editable combo), instead of the box's own handling of the key:
// a box whose Enter checks it or moves on in an order of its own.
void onEnterKey(QWidget* box, std::function<void()> action);

// Enter on a command button (a push or tool button) that has the focus
// presses it, as on any form: a window whose Enter moves on as Tab asks this
// first (the record, working and list frames), and so does every dialog
// (installDialogEnter). True when `focus` is such a button.
bool enterPressesButton(QWidget* focus);
// A window's exception to that rule: Enter on `button` is not a press but
// moves on as it does from a box (the window's own Enter rule); the button
// acts on a click or Space only.
void enterMovesPast(QAbstractButton* button);
// Gives every dialog of the program the rule of enterPressesButton: Enter on
// its focused command button presses it (a dialog's buttons are no default
// buttons, so Enter would do nothing there otherwise). Installed once, with
// the program's style (core/ui/ProgramStyle.h).
void installDialogEnter();

// Gives `box` the focus once the current event is done, without checking the
// box the focus leaves then.
void focusLater(QWidget* box);

// While one lives, no leave check runs: a window moving the focus itself, or
// showing a warning of a check.
class LeaveChecksPaused {
public:
    LeaveChecksPaused();
    ~LeaveChecksPaused();
    LeaveChecksPaused(const LeaveChecksPaused&) = delete;
    LeaveChecksPaused& operator=(const LeaveChecksPaused&) = delete;
};
// Whether a leave check runs now or checks are paused.
bool leaveChecksPaused();

} // namespace lumiro::ui
