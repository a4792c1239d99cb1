#pragma once

#include "core/Mail.h"
#include "core/ui/WindowRegistry.h"

namespace lumiro::entities::ui {

// Registers the windows of the entities and their lookup tables: the lists
// "frmTipos", "frmTiposConta" (modeless), "frmEstadosContenc", "frmRubricas"
// and "frmContactos" (each also a picker, mode "escolha"; the contacts list
// also in link mode, "associar"), the contact record "frmContacto" for a
// condominium's contacts tab (mode "inserir", "alterar", "eliminar" or
// "consultar"; a windows::Contacto), the payer
// list "frmPagadores" (entities/ui/PayerWindows.h tells its modes), the
// proxy list "frmProcuradores" (also a picker), the third-party list
// "frmFornecedores" and the print and file dialog of the four entity lists
// "frmPrintEntidade" (entities/ui/EntityPrintDialog.h). The entity records
// send their e-mails through `mailer`, which outlives the registry; without
// one their e-mail buttons stay off.
void registerWindows(lumiro::ui::WindowRegistry& registry, mail::Mailer* mailer = nullptr);

} // namespace lumiro::entities::ui
