#pragma once

namespace lumiro::ui {

// The program's style, set once after the QApplication is made: the
// platform's own style, with the icons every toolbar asks for when it is
// made read once for the whole program (each working window has a toolbar,
// and reading them from the style's files again cost every window); every
// window shown fitted into its screen (core/ui/ScreenFit.h); and Enter on a
// dialog's focused button pressing it (core/ui/Leaving.h installDialogEnter).
void installProgramStyle();

} // namespace lumiro::ui
