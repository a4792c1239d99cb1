#pragma once

#include "core/db/Database.h"

#include <QString>

namespace lumiro::condominiums {

// The stored totals of a condominium's structure, copies of what its
// fractions add up to: per zone the per-mille and auxiliary per-mille
// totals, the fractions, and the per-mille and number of the insured
// fractions (those with an insurer of their own); per condominium the
// per-mille, insured per-mille, fractions, insured fractions and zones.
// Readers use the stored values; every writer of fractions or zones
// recomputes them through here, inside its own transaction.
class CondominiumTotals {
public:
    // Recomputes and stores every zone's totals and the condominium's.
    // A fraction without a zone counts for the condominium only. Runs in the
    // caller's transaction (or in one of its own). Throws db::DbError.
    static void recompute(db::Database& db, const QString& code);
};

} // namespace lumiro::condominiums
