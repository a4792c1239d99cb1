#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::processing::ui {

// Registers the charge-processing windows:
// - "frmProcessamento", the periodic processing window (opened from the menu
//   with the insert right of "Processamento");
// - "frmProcAvisos", the one-off processing window: new mode from the menu
//   (an empty mode, with the insert right of "ProcAvisos"); change
//   ("alterar") or consult ("consultar") of the processing a OneOffOpening
//   names, as the processing list opens it (ProcessingListWindow.h). It closes for good when the user closes it
//   (the list searches again when it is destroyed); change mode closes it
//   after "Gravar";
// - "frmPenalizacoes", the penalties window (opened from the menu);
// - "frmPenalizQuadro", the penalty table, for the receiving window. Its
//   request's arguments are a PenaltyTableRequest (processing/PenaltyContext.h:
//   origin "F" or "E" and the fraction or payer received); without a date
//   the calculation date is the open penalties window's date, or today. With
//   `bloqueado` the opener (the request's parent) disabled itself for the
//   table, which enables it again when it closes. An opener that is a
//   processing::PenaltyOpener lists its notices again after "Criar avisos".
//   While it is open, openInstance("frmPenalizQuadro") finds it (the
//   receiving window makes no new penalty check then).
// - "frmElimProces", the deletion of periodic processing (opened from the
//   menu with the delete right of "Processamento");
// - "frmProcessamentos", the processing maintenance list (its rights row
//   enables "Alterar" and "Eliminar"); it opens "frmProcAvisos" by name
//   (ProcessingListWindow.h says what the request carries);
// - "frmSimulacaoProc", the simulation of periodic processing: a
//   windows::SimulacaoProc, when given, fills its condominium and exercise
//   boxes;
// - "frmSimulacaoProcExtra", the simulation of one-off processing.
void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::processing::ui
