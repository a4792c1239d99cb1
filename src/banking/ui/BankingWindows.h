#pragma once

#include "core/ui/WindowRegistry.h"

namespace lumiro::banking::ui {

// The names the bank windows are opened by, and what their requests carry.
namespace windows {
// The account list, from the menu with the rights row of "Conta"; with mode
// "associar" and the argument "condominio" the link picker of that
// condominium (modal).
inline const QString Contas = QStringLiteral("frmContas");
// The account record from a condominium's "Bancos" tab: mode "alterar",
// "eliminar" (unlinking it from the condominium) or "consultar", arguments
// "condominio" and "conta" (the account's code); it browses over the
// condominium's accounts.
inline const QString Conta = QStringLiteral("frmConta");
inline const QString Movimentos = QStringLiteral("frmMovimentos");
inline const QString Transferencia = QStringLiteral("FrmTransferencia");
// The mode of the link picker.
inline const QString Associar = QStringLiteral("associar");
} // namespace windows

void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::banking::ui
