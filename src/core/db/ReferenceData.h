#pragma once

#include "core/db/Database.h"

namespace lumiro::db {

// The rows every new database starts with: settings and company rows, forms
// of address, bank codes, creditor banks, account types and entity types.
void seedReferenceData(Database& db);
// The four bank-account types, codes 1 to 4, into an empty TTipoConta.
void seedAccountTypes(Database& db);
// A rights key that a newer program brings: listed where rights are set,
// and every existing user given its consult right or none (nothing when
// the key is there already).
void addRightsKey(Database& db, const QString& key, bool consult);
// The rows an upgrade from revision `fromRevision` adds (after the tables).
void upgradeReferenceData(Database& db, int fromRevision);

} // namespace lumiro::db
