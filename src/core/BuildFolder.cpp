#include "BuildFolder.h"

#include "core/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace lumiro::files {

namespace {

constexpr int kRandomCharacters = 6;

QString lockFileIn(const QString& folder)
{
    return QDir(folder).filePath(DataFolderLock::fileName());
}

} // namespace

BuildFolder::BuildFolder(QString path, std::unique_ptr<DataFolderLock> lock)
    : path_(std::move(path))
    , lock_(std::move(lock))
{
}

std::unique_ptr<BuildFolder> BuildFolder::make(const QString& parent, const QString& prefix)
{
    // Another program's sweep may take a folder between its making and its
    // lock: it is then gone (or its lock is not ours), and another is made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QString(kRandomCharacters, u'X')));
        if (!::mkdtemp(pattern.data())) // owner-only, as mkdtemp makes it
            return nullptr;
        const QString path = QFile::decodeName(pattern);
        auto lock = DataFolderLock::take(path, DataFolderLock::Mode::Exclusive);
        if (lock && QFileInfo(path).isDir() && QFileInfo::exists(lockFileIn(path)))
            return std::unique_ptr<BuildFolder>(new BuildFolder(path, std::move(lock)));
    }
    return nullptr;
}

BuildFolder::~BuildFolder()
{
    if (lock_)
        QDir(path_).removeRecursively();
}

void BuildFolder::renamedTo(const QString& now)
{
    QFile::remove(lockFileIn(now));
    lock_.reset();
}

int removeAbandonedBuildFolders(const QString& parent, const QString& prefix)
{
    const QDir dir(parent);
    const QStringList names = dir.entryList({prefix + QString(kRandomCharacters, u'?')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int removed = 0;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // Held: a builder is at work in it.
        const auto lock = DataFolderLock::take(path, DataFolderLock::Mode::Exclusive);
        if (lock && QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace lumiro::files
