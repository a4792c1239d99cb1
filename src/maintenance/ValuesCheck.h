#pragma once

#include "maintenance/DocumentChecks.h"

#include <QString>

namespace lumiro::db {
class Database;
}

namespace lumiro::maintenance {

// The values check of one condominium: each notice's paid part (Valor −
// Debito) against the sum of the receipt lines of kind "A" that pay it (a
// line whose receipt is gone does not count, nor does a credit line naming
// the notice), both taken to cents. A difference is a finding "V. Aviso- V,V.
// Debito- D,V. Recibo- S"; a notice whose value or debit is missing is
// listed as it stands, nothing computed. A notice that no line pays and
// whose debit differs from its value has its debit set back to its value,
// for an administrator, and is listed with the debit before and after; for
// another user it is listed as still to be reset. The resets of the
// condominium run in one transaction, each testing again that no line pays
// the notice and that its debit is the one read: a notice paid meanwhile by
// another workstation is left alone. Findings follow each other without
// blank lines. Throws db::DbError; the resets of earlier condominiums stay.
void checkValues(db::Database& db, const QString& condominio, const DocumentRun& run, ProblemList& problems,
                 RepairCounts& counts);

} // namespace lumiro::maintenance
