#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

// Windows that open whole on the screen: however large a window asks to be,
// and wherever it was put, it is shown within the available area of its
// screen (the area without the desktop's panels).
namespace lumiro::ui {

// The client area of a window of `geometry` (its frame around it: `frame`)
// that lies whole within `available`: no larger than the area (yet never
// below `minimum`), and, when `placed` (the program put it somewhere),
// moved in from any edge it crosses, its top-left corner last so that the
// title bar stays on the screen. A window the window system places keeps
// its place unless it had to be made smaller.
QRect fitWithin(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available, bool placed);

// The width a window needs to show `title` whole in the window system's
// title bar, beside the bar's icon and its minimise, maximise and close
// buttons: a dialog sized by its few controls is made at least this wide.
int titleWidth(const QString& title);

// Fits every window the program shows into its screen (fitWithin) as it is
// shown; maximised, minimised and full-screen windows and pop-ups are left
// alone. Installed once for the program, with its style.
void installScreenFit();

} // namespace lumiro::ui
