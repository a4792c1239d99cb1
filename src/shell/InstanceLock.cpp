#include "InstanceLock.h"

#include "core/PrivateFiles.h"

#include <QDir>
#include <QLockFile>

namespace lumiro::shell {

InstanceLock::InstanceLock(const QString& workstationFolder)
    : path_(QDir(workstationFolder).filePath(QStringLiteral("Lumiro.lock")))
{
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire()
{
    if (held())
        return true;
    files::makePrivateFolder(QFileInfo(path_).absolutePath());
    lock_ = std::make_unique<QLockFile>(path_);
    // Never stale by age: only a lock whose program is gone is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    lock_.reset();
    return false;
}

bool InstanceLock::held() const
{
    return lock_ && lock_->isLocked();
}

} // namespace lumiro::shell
