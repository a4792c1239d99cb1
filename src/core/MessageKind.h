#pragma once

namespace lumiro {

// Kinds of the standard message box: its icon, and "Sim"/"Não" buttons for a
// question (whose answer mostraMensagem does not return); Plain has no icon.
enum class MessageKind { Error, Warning, Information, Question, Plain };

} // namespace lumiro
