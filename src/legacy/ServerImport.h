#pragma once

#include "core/InstallSettings.h"
#include "legacy/Import.h"

#include <QString>

namespace lumiro::legacy {

// A firm's data written into the installation's server database, which must
// be empty: whole or nothing. In one transaction, under the lock that
// workstations starting together take for their schema work, the schema
// and the reference rows of a new database are created and the data written;
// a workstation that starts meanwhile waits for it and finds the database
// complete. A database that holds any of the program's tables is refused
// unchanged; so is an installation that does not use a server, and a server
// that cannot be reached. ImportRefused says why; an engine failure while
// writing (db::DbError) leaves the database as empty as it was.

// A legacy pair, as importIntoNewFolder writes it into a new data folder:
// the same rows, ladder steps and report.
ImportReport importPairOntoServer(Source& source, const InstallSettings& settings, const ImportOptions& options = {});

// Whether `folder` is a data folder of this program: it holds the
// databases' folder with either database file in it.
bool isDataFolder(const QString& folder);

// The embedded data folder of `folder` (its `dataFolder`, whose two files
// are keyed with its database password or its old one) moved onto the
// server of `server`: every row of every table, the document counters among
// them, with its keys; the server's key sequences set past the highest key
// each table has given out, so that the next documents and records follow
// on. The folder is only read, and held meanwhile as maintenance holds it:
// refused while another program has it open (what it wrote later would not
// reach the server), while a replacement of its files is unfinished, and
// when its files are missing, keyed otherwise, not this program's or of a
// newer one. A folder of an older program arrives as an opening would bring
// it up to date. The report gives the rows per table, the columns the
// folder lacks (at their default) and the folder's columns the program no
// longer has (not imported).
ImportReport moveFolderOntoServer(const InstallSettings& folder, const InstallSettings& server,
                                  const ImportOptions& options = {});

} // namespace lumiro::legacy
