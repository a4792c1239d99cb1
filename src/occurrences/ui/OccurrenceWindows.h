#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::occurrences::ui {

// Registers the windows of the agenda and the occurrences: the task window
// "frmAgenda" (a task proposed by another record: a windows::Agenda of type
// 1 to 3; a payer's birthday: mode "aniversario"; otherwise a new task) and
// the actions' list "frmAccoes" (also the task window's picker), the
// agenda of the day "frmAgendas" (mode "tarefas": opened by the start-up
// prompt), the lists of the occurrence, intervention and equipment types,
// the equipment list "frmListaEquipamentos" with its record, and the list
// of occurrences "frmGrelhaOcorrencias" with the occurrence record, and the
// occurrence query "frmGrelhaListagem".
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::occurrences::ui
