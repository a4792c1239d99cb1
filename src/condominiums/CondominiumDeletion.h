#pragma once

#include "core/db/Database.h"

#include <QString>

namespace lumiro::condominiums {

// How the deletion of a condominium, a zone or a fraction ended.
enum class DeletionOutcome { Deleted, Missing, Refused };
struct DeletionResult {
    DeletionOutcome outcome = DeletionOutcome::Deleted;
    int textId = 0; // the reason of a refusal, or the row's "does not exist" text when missing
};

// Deleting a condominium: refused while any row refers to it.
class CondominiumDeletion {
public:
    // The text naming the first kind of dependent rows, in the order
    // assemblies, notices, accounts, contacts, credits, expenses and
    // revenues, fractions, budgets, attendances, charge runs, receipts,
    // insurance, zones; 0 when there are none.
    static int refusal(db::Database& db, const QString& code);
    // The warning shown for a refusal: the reason, a line break, a blank
    // and "Não pode ser eliminada!".
    static QString refusalMessage(int reasonText, int languageOffset);

    using Outcome = DeletionOutcome;
    using Result = DeletionResult; // 10446 when missing
    // Checks and deletes the counter row and the condominium in one
    // transaction. Throws db::DbError; a failure deletes nothing.
    static Result remove(db::Database& db, const QString& code);
};

} // namespace lumiro::condominiums
