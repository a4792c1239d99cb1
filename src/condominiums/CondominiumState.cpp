/*
 * Writes a new state for one condominium through the shared row writer, altering only its "Estado"
 * column, and recomputes the condominium's stored structure totals from the writer's after hook
 * when the new state is active.
 */
#include "CondominiumState.h"

#include "condominiums/CondominiumRecord.h"
#include "condominiums/CondominiumTotals.h"

namespace lumiro::condominiums {

records::Result CondominiumState::change(Session& session, const QString& codeIn, EstadoCondominio estado)
{
    // Trimmed once, so the key the row writer alters and the code the recompute reads are the same
    // text.
    const QString code = codeIn.trimmed();
    return records::writeRow(session, CondominiumRecord::rowTable(), records::Mode::Alter, code,
                             [estado] { return db::Columns{{QStringLiteral("Estado"), estados::code(estado)}}; },
                             {.after =
                                  [&](db::Database& db, const db::Value&) {
                                      if (estado == EstadoCondominio::Activo)
                                          CondominiumTotals::recompute(db, code);
                                  }});
}

} // namespace lumiro::condominiums
