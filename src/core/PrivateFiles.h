#pragma once

#include <QString>

class QFileDevice;

// Folders and files that hold the firm's data are for the user who runs the
// program only, whatever the umask: folders 0700, files 0600. What exists
// already (a data folder an administrator made) is left as it is.
namespace lumiro::files {

// Creates `folder` when it does not exist (missing parents as usual), the
// folder itself owner-only. False when it cannot be created.
bool makePrivateFolder(const QString& folder);

// Creates `path` as an empty owner-only file when it does not exist. False
// when it cannot be created.
bool createPrivateFile(const QString& path);

// Makes a file just opened for writing owner-only, before anything is
// written to it, whatever the umask and whatever the mode of a file it
// replaces (a QSaveFile's new file takes that one's). False when it cannot.
bool makeOwnerOnly(QFileDevice& file);

// For a file that another writer fills in place (a printer's PDF file): made
// owner-only before that writer opens it, created empty when missing. The
// writer truncates it and keeps its mode. False when it cannot.
bool prepareOwnerOnly(const QString& path);

} // namespace lumiro::files
