#pragma once

#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"

namespace lumiro::banking::ui {

// The names the bank windows are opened by, and what their requests carry.
namespace windows {
// The account list, from the menu with the rights row of "Conta"; with mode
// "associar" and a lumiro::windows::Contas the link picker of that
// condominium (modal).
inline const QString Contas = lumiro::windows::Contas::name();
// The account record from a condominium's "Bancos" tab: mode "alterar",
// "eliminar" (unlinking it from the condominium) or "consultar", with a
// lumiro::windows::Conta (the condominium and the account's code); it
// browses over the condominium's accounts.
inline const QString Conta = lumiro::windows::Conta::name();
inline const QString Movimentos = QStringLiteral("frmMovimentos");
inline const QString Transferencia = QStringLiteral("FrmTransferencia");
// The posting window (menu "Lançamentos", rights row of "Lancamentos"),
// reconciliation (rights row of "Conferir movimentos"), the statement and
// the accounts listing.
inline const QString Lancamentos = QStringLiteral("FrmLancamentos");
inline const QString Conferir = QStringLiteral("frmConferir");
inline const QString Extracto = QStringLiteral("frmExtractoConta");
inline const QString ListarContas = QStringLiteral("ImpContasBancarias");
// A payer's direct-debit authorisations, from the payer record's "ADC"
// button (modal), with a lumiro::windows::AdcsPagador. It needs the alter
// right on "Pagador"; a payer who can authorise no condominium is told so
// and nothing opens.
inline const QString ADCsPagador = lumiro::windows::AdcsPagador::name();
// The creation of a condominium's authorisations, from the condominium
// record's "Bancos" tab (modal), with a lumiro::windows::CriacaoAdcs (the
// condominium and its creditor identification as typed). It needs the alter
// right on "Condominio" and a creditor identification of digits.
inline const QString CriacaoADCs = lumiro::windows::CriacaoAdcs::name();
// The mode of the link picker.
inline const QString Associar = QStringLiteral("associar");
} // namespace windows

void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::banking::ui
