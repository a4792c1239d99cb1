#pragma once

#include "core/EstadoCondominio.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>

namespace lumiro::condominiums {

// The change of a condominium's state (core/EstadoCondominio.h) from the
// record's state combo; the lock an active state puts on its structure is
// estados::structureLocked.
class CondominiumState {
public:
    // Changes the state in one transaction. Activating first recomputes the
    // stored totals of the zones and of the condominium from its fractions
    // (CondominiumTotals). The other states store only the code. Missing
    // (nothing written) when the condominium does not exist; refused first,
    // nothing written, without the alter right on "Condominio". Throws
    // db::DbError; a failure keeps the previous state and totals.
    static records::Result change(Session& session, const QString& code, EstadoCondominio estado);
};

} // namespace lumiro::condominiums
