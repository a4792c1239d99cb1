#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>

namespace lumiro::condominiums {

// Deleting a condominium: refused while any row refers to it.
class CondominiumDeletion {
public:
    // The text naming the first kind of dependent rows, in the order
    // assemblies, notices, accounts, contacts, credits, expenses and
    // revenues, fractions, budgets, attendances, charge runs, receipts,
    // insurance, zones, equipment, occurrences, debit authorisations
    // (core/Ownership.h); 0 when there are none.
    static int refusal(db::Database& db, const QString& code);

    // Checks and deletes the counter row and the condominium in one
    // transaction, its agenda tasks kept naming no condominium ("0"):
    // missing (10446) or refused with the reason. Throws
    // db::DbError; a failure deletes nothing. The user needs the delete
    // right on "Condominio".
    static records::Result remove(Session& session, const QString& code);
};

} // namespace lumiro::condominiums
