#pragma once

namespace lumiro::ui {
class WindowRegistry;
}

namespace lumiro::correspondence::ui {

// Registers the correspondence windows by name: "frmCritParaCorrespondencia"
// (modeless, from the main menu), the text documents "frmCorrespondencia"
// (modeless, from its "Documentos" panel; the mode "circular" or
// "declaracao") and the letter texts' list "frmTextos" (also the picker of
// the window's text combos).
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::correspondence::ui
