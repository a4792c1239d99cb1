#include "CondominiumDeletion.h"

#include "condominiums/CondominiumRecord.h"
#include "core/Ownership.h"

namespace lumiro::condominiums {

int CondominiumDeletion::refusal(db::Database& db, const QString& code)
{
    return records::ownedRefusal(db, CondominiumRecord::rowTable().table, code.trimmed());
}

records::Result CondominiumDeletion::remove(Session& session, const QString& codeIn)
{
    // The rows the condominium owns refuse its deletion, or go with it
    // (core/Ownership.h); a task saved meanwhile holds its row, so the
    // clearing of the tasks waits for it.
    const records::Result r = records::removeRow(session, CondominiumRecord::rowTable(), codeIn.trimmed());
    return r.isDone() ? records::Result::done() : r;
}

} // namespace lumiro::condominiums
