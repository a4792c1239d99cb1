#pragma once

#include "core/ui/WindowRegistry.h"
#include "entities/ui/ContactWindows.h"

namespace lumiro::entities::ui {

// Registers the windows of the entities and their lookup tables: the lists
// "frmTipos", "frmTiposConta" (modeless), "frmEstadosContenc", "frmRubricas"
// and "frmContactos" (each also a picker, mode "escolha"; the contacts list
// also in link mode, "associar"), and the contact record "frmContacto" for a
// condominium's contacts tab (mode "inserir", "alterar", "eliminar" or
// "consultar"; arguments "Condominio", "Chaves" and "Codigo"). `mail` sends
// the contact record's e-mails.
void registerWindows(lumiro::ui::WindowRegistry& registry, MailSender mail = {});

} // namespace lumiro::entities::ui
