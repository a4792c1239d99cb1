#pragma once

#include <QString>

#include <memory>

namespace lumiro::files {

class DataFolderLock;

// A folder built under a temporary name beside its target (a new data folder
// that an import writes) and renamed into place once complete. While its
// builder works it holds the lock file inside the folder (DataFolderLock's,
// taken exclusively), so a folder of such a name that nobody holds was left
// by a builder that was stopped dead, and is removed by the next one or by
// the program's start.
class BuildFolder {
public:
    // Makes "<parent>/<prefix>XXXXXX" (six random characters), owner-only,
    // its lock held; null when it cannot.
    static std::unique_ptr<BuildFolder> make(const QString& parent, const QString& prefix);
    // Removes the folder and what it holds, unless it was renamed into place.
    ~BuildFolder();
    BuildFolder(const BuildFolder&) = delete;
    BuildFolder& operator=(const BuildFolder&) = delete;

    QString path() const { return path_; }
    // The folder was renamed to `now`: its lock file goes from there, the
    // lock is let go and nothing is removed at the end.
    void renamedTo(const QString& now);

private:
    BuildFolder(QString path, std::unique_ptr<DataFolderLock> lock);

    QString path_;
    std::unique_ptr<DataFolderLock> lock_;
};

// Removes the folders "<parent>/<prefix>XXXXXX" that no builder holds, each
// under its lock; a folder held, a symbolic link and any other name are left
// alone. How many were removed.
int removeAbandonedBuildFolders(const QString& parent, const QString& prefix);

// The prefix of the folders in which an import builds a new data folder,
// beside it.
inline const QString importFolderPrefix = QStringLiteral(".lumiro-import-");

} // namespace lumiro::files
