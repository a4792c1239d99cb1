/*
 * Creates folders and files for the running user only, leaving existing ones unchanged. Folders
 * get their missing parents made normally and only the last one narrowed to owner-only. New files
 * are opened with NewOnly so an existing file is never truncated. prepareOwnerOnly builds on
 * createPrivateFile and also narrows a file that already existed.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumiro::files {

bool makePrivateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    const QString absolute = info.absoluteFilePath();
    // Parents made by mkpath keep their usual mode. When mkdir fails, success depends only on
    // whether the path is now a folder.
    if (!QDir().mkpath(QFileInfo(absolute).absolutePath()) || !QDir().mkdir(absolute))
        return QFileInfo(absolute).isDir(); // made meanwhile by another program
    // Set after the creation: the umask narrows the mode of mkdir only.
    return QFile::setPermissions(absolute, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

bool createPrivateFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    // NewOnly refuses a file made between the check and the open, which then counts as created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path);
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                               | QFileDevice::WriteUser);
}

bool makeOwnerOnly(QFileDevice& file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                               | QFileDevice::WriteUser);
}

bool prepareOwnerOnly(const QString& path)
{
    if (!createPrivateFile(path))
        return false;
    // Unlike createPrivateFile, this also narrows a file that already existed.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                           | QFileDevice::WriteUser);
}

} // namespace lumiro::files
