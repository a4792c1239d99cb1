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
// The posting window (menu "Lançamentos", rights row of "Lancamentos"),
// reconciliation (rights row of "Conferir movimentos"), the statement and
// the accounts listing.
inline const QString Lancamentos = QStringLiteral("FrmLancamentos");
inline const QString Conferir = QStringLiteral("frmConferir");
inline const QString Extracto = QStringLiteral("frmExtractoConta");
inline const QString ListarContas = QStringLiteral("ImpContasBancarias");
// A payer's direct-debit authorisations, from the payer record's "ADC"
// button (modal): arguments "idCondomino" (the payer's CodPagador) and
// "nomeCondomino" (the name shown). It needs the alter right on "Pagador";
// a payer who can authorise no condominium is told so and nothing opens.
inline const QString ADCsPagador = QStringLiteral("SDD_ADCsPagador");
// The creation of a condominium's authorisations, from the condominium
// record's "Bancos" tab (modal): arguments "condominio" (the code) and
// "identificacaoCondominio" (the creditor identification as typed). It
// needs the alter right on "Condominio" and a creditor identification of
// digits.
inline const QString CriacaoADCs = QStringLiteral("SDD_CriacaoADCs");
// The mode of the link picker.
inline const QString Associar = QStringLiteral("associar");
} // namespace windows

void registerWindows(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::banking::ui
