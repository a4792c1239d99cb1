#pragma once

#include "core/InstallSettings.h"
#include "legacy/Import.h"

namespace lumiro::legacy {

// Imports a legacy pair into a new data folder, `settings.dataFolder`, keyed
// with the installation's database password. Whole or nothing: the folder is
// built under a temporary name beside the target (created with the schema
// and the reference rows, the pair written in one transaction) and renamed
// into place only when complete, so that the target is either absent or
// complete, also when the program is killed meanwhile; the temporary folders
// that imports killed so left beside it are removed by the next import (and
// by the program's start, core/BuildFolder.h). A target that holds database
// files is refused, and so is an installation on the server. ImportRefused
// says why; nothing is left behind then.
ImportReport importIntoNewFolder(Source& source, const InstallSettings& settings, const ImportOptions& options = {});

} // namespace lumiro::legacy
