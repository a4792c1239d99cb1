#pragma once

#include "maintenance/Backup.h"

#include <QString>
#include <QStringList>

// Copies of the databases taken while the program, and others, go on
// working: the files of one committed state, put in a ZIP archive.
namespace lumiro::maintenance {

// The archive of the compacted copy in the workstation folder: "LM.zip".
QString compactedCopyPath(const InstallSettings& settings);

// Writes into `folder` (an existing private folder) the files of one
// committed state of the databases: "Lumiro.db" and "Contas.db" on the
// embedded engine, byte for byte and compared with the files they copy,
// from one read state of the session's connection (no program can write
// them meanwhile; nobody need leave); on the server, the server's dump of
// both schemas as "Lumiro.dump". The databases stay open. The paths
// written; throws std::runtime_error on a failure. Steps: those of
// copyOpenPair on the embedded engine.
QStringList snapshotDatabases(Session& session, const QString& folder, const Steps& steps = {});

// The compacted copy: the snapshot zipped into compactedCopyPath() (a former
// archive replaced once the new one is complete), then read back whole.
// Done (10333) only then; a failure (11585) leaves a former archive as it
// was. Only an administrator makes it: anyone else is refused
// (refusedUnlessAdministrator) and nothing is written. Steps: the snapshot's, "snapshot", "zipped".
Outcome compactedCopy(Session& session, const Steps& steps = {});

} // namespace lumiro::maintenance
