#pragma once

#include "maintenance/Backup.h"

#include <QString>

// The repair of the databases: each file checked, then rewritten compacted
// into a new file that replaces it only once proved to hold the same rows.
namespace lumiro::maintenance {

// The free temporary name beside `path` for its compacted copy:
// "<name>_TMP<n>.db" with the smallest n from 0 that no file has; empty when
// every n up to 1000000 is taken.
QString compactionName(const QString& path);

// Checks and compacts the main and accounts files and this workstation's
// work-table file (when it exists), one after the other, with the program's
// connection closed and the data folder held exclusively (another program
// using the databases: inUseElsewhere(), nothing touched). Each file passes
// the engine's integrity check, is exported into its compacted copy keyed
// with the database password (its recorded collation version with it), the
// copy is checked (integrity, the same number of rows in every table) and
// renamed over the file; a failure leaves the file as it was and no copy
// behind. A main or accounts file that fails the integrity check is left
// alone (a copy could lose rows) and named, with the advice to restore the
// last backup; a damaged work-table file, which holds only the rows of the
// report being made, is removed to be made anew. The databases are open
// again afterwards. Only an administrator repairs: anyone else is refused
// (refusedUnlessAdministrator) before anything is closed. On the server the repair is refused: the server keeps
// its own files. Steps: "checked", "exported", "verified", "replaced", each
// once per file.
Outcome repairDatabases(Session& session, const Steps& steps = {});

} // namespace lumiro::maintenance
