#include "DataFolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumiro::files {

namespace {

int lockFlags(DataFolderLock::Mode mode)
{
    return mode == DataFolderLock::Mode::Shared ? LOCK_SH : LOCK_EX;
}

// flock() again when a signal interrupted it.
bool lockNow(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace

QString DataFolderLock::fileName()
{
    return QStringLiteral("Lumiro.lock");
}

std::unique_ptr<DataFolderLock> DataFolderLock::take(const QString& databaseFolder, Mode mode)
{
    const QByteArray path = QFile::encodeName(QDir(databaseFolder).filePath(fileName()));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (!lockNow(fd, lockFlags(mode) | LOCK_NB)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, mode));
}

DataFolderLock::~DataFolderLock()
{
    ::close(fd_);
}

bool DataFolderLock::makeExclusive()
{
    if (mode_ == Mode::Exclusive)
        return true;
    if (lockNow(fd_, LOCK_EX | LOCK_NB)) {
        mode_ = Mode::Exclusive;
        return true;
    }
    // A refused conversion may have dropped the shared lock: take it again,
    // waiting only for another program's maintenance to end.
    lockNow(fd_, LOCK_SH);
    return false;
}

void DataFolderLock::makeShared()
{
    if (mode_ == Mode::Shared)
        return;
    lockNow(fd_, LOCK_SH);
    mode_ = Mode::Shared;
}

} // namespace lumiro::files
