#pragma once

#include "core/db/Database.h"

#include <QString>

namespace lumiro::condominiums {

// The condominium's state ("1" under construction, "2" active, "3"
// inactive) and its change from the record's state combo.
class CondominiumState {
public:
    // The combo's index for a state code and back: 0 "1", 1 "2", 2 "3".
    static int indexOf(const QString& estado);
    static QString codeAt(int index);

    // Changes the state in one transaction. Activating ("2") first
    // recomputes the stored totals of the zones and of the condominium from
    // its fractions (CondominiumTotals). The other states store only the
    // code. Returns false (nothing written) when the condominium does not
    // exist. Throws db::DbError; a failure keeps the previous state and
    // totals.
    static bool change(db::Database& db, const QString& code, const QString& estado);

    // Whether the structure (zones, fractions, policies, billing rules) of a
    // condominium in this state is locked: only while active.
    static bool structureLocked(const QString& estado) { return estado == QLatin1String("2"); }
};

} // namespace lumiro::condominiums
