#pragma once

#include "core/HeldRows.h"
#include "core/LookupRecord.h"

// The types that classify occurrences and equipment: each one described
// register (core/LookupRecord.h), its description trimmed, at most 40
// characters, required and never repeated; a type is kept while a row
// names it.
namespace lumiro::occurrences {

// TTipoOcorrencia ("frmGrelhaTipoOcorrencia", key "TipoOcorrencia"): kept
// while an occurrence holds it.
const records::Lookup& tiposOcorrencia();
// TTipoIntervencao ("frmGrelhaTipoIntervencao", key "TipoIntervencao"):
// kept while an occurrence holds it; a repeated description is found only
// on "Gravar".
const records::Lookup& tiposIntervencao();
// TTipoEquipamento ("frmGrelhaTipoEquipamento", key "TipoEquipamento"):
// kept while an equipment item holds it.
const records::Lookup& tiposEquipamento();

} // namespace lumiro::occurrences
