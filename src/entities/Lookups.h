#pragma once

#include "core/LookupRecord.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The lookup registers of the entities: entity types, bank-account types and
// litigation states, each one description (core/LookupRecord.h). The
// headings have fields of their own (entities/Headings.h).
namespace lumiro::entities {

// TTipo ("frmTipos", key "Tipo"): the types of payers, third parties and
// contacts, named by their description. A type is kept while a contact, a
// payer or a third party holds it.
const records::Lookup& tipos();
// The type boxes of payers, third parties and contacts: every type's key and
// description, by description.
std::vector<std::pair<std::int64_t, QString>> entityTypes(db::Database& db);
// contas.TTipoConta ("frmTiposConta", key "TipoConta"): kept while a bank
// account holds it; a new type takes the next code.
const records::Lookup& tiposConta();
// TEstadoContenc ("frmEstadosContenc", key "EstadoContencioso"): kept while a
// fraction holds it.
const records::Lookup& estadosContencioso();

} // namespace lumiro::entities
