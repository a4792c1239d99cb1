#pragma once

#include "core/MessageKind.h"
#include "core/db/DbError.h"

#include <QDate>
#include <QString>

namespace lumiro {
struct InstallSettings;
}

// The names of a backup's pair of files: the main copy the user chooses and
// the accounts copy beside it.
namespace lumiro::maintenance {

// The word every main copy's file name holds, in any letter case.
QString productWord();

// The name proposed for a backup made `today`: "Lumiro" + dd-mm-yyyy + ".db"
// (".dump" for the server's dump).
QString proposedBackupName(const QDate& today, db::Backend backend = db::Backend::Sqlite);

// The accounts copy of a main copy: in the same folder, its file name the
// main copy's with the first occurrence of the product word (any case)
// replaced by "Contas". Empty when the file name (not the folder) lacks it.
QString accountsCopyOf(const QString& mainCopy);

// A choice of the file dialog: the pair of files, or why it is refused (a
// text id and how it is shown; the dialog is shown again).
struct CopyChoice {
    QString main;
    QString contas;
    int refusal = 0;
    MessageKind kind = MessageKind::Information;
    bool accepted() const { return refusal == 0; }
};

// A backup's target: its file name must hold the product word; neither file
// of the pair may be a live database, a restore's safety copy, or lie in
// the databases' folder or the workstation's folder (paths compared once
// made canonical, links followed). The files need not exist.
CopyChoice chooseBackupTarget(const InstallSettings& settings, const QString& path);
// A restore's source: the same rules, and both files of the pair must exist
// (a backup to the pair that stopped between its two renames finished first).
CopyChoice chooseRestoreSource(const InstallSettings& settings, const QString& path);

} // namespace lumiro::maintenance
