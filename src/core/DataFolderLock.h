#pragma once

#include <QString>

#include <memory>

// The advisory lock on the lock file of the databases' folder: every program
// that has the databases open holds it shared, so that maintenance, which
// replaces or copies the files, can prove by holding it exclusively that no
// other program uses them. Nothing waits for it.
namespace lumiro::files {

class DataFolderLock {
public:
    enum class Mode { Shared, Exclusive };

    // Takes the lock of `databaseFolder` without waiting; null when another
    // program holds it in a way that excludes `mode`, or the lock file cannot
    // be made.
    static std::unique_ptr<DataFolderLock> take(const QString& databaseFolder, Mode mode);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Mode mode() const { return mode_; }
    // From shared to exclusive without waiting; false, and shared again, when
    // another program holds the lock.
    bool makeExclusive();
    // Back to shared, letting other programs in again.
    void makeShared();

    // The lock file's name in the databases' folder.
    static QString fileName();

private:
    DataFolderLock(int fd, Mode mode) : fd_(fd), mode_(mode) {}
    int fd_;
    Mode mode_;
};

} // namespace lumiro::files
