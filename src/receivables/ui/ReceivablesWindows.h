#pragma once

#include "core/startup/StartupChecks.h"
#include "core/ui/WindowRegistry.h"

namespace lumiro::receivables::ui {

// Registers the receiving windows:
// - "frmRecebimentos", the receiving window (ReceivingWindow.h), opened from
//   the menu in the mode "fraccao" (per fraction) or "condomino" (per
//   payer) with the insert right on "Recebimentos"; one at a time: a second
//   command brings it forward as it is. Another mode refuses to open it;
// - "frmRecibContenc", the irregularities window it shows (modeless, one at
//   a time; the receiving window sets its text);
// - "frmRecibos" and "frmCreditos", the registers of receipts and credits
//   (DocumentRegisterWindow.h), opened from the menu with the user's rights
//   row on "Recibo" or "Credito";
// - "FrmRecibo", the receipt record (ReceiptRecordWindow.h), modal, in the
//   request's mode ("alterar", "eliminar", else consult) on the receipt of
//   its windows::Recibo;
// - "frmCredito", the credit record (CreditRecordWindow.h), modal, in the
//   request's mode ("inserir", "alterar", "eliminar", else consult) for the
//   condominium and credit of its windows::Credito.
void registerWindows(lumiro::ui::WindowRegistry& registry);

// Adds the start-up checks of the notices, receipts and credits, and the
// window of those that name no fraction or no payer ("frmProblemas",
// FrmProblemas.h), shown when there are some.
void addStartupChecks(startup::StartupChecks& checks);

} // namespace lumiro::receivables::ui
