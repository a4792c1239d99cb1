#pragma once

#include <QString>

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

} // namespace lumiro::files
