#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace lumiro::shell {

// One running program per machine and user: a lock file in the workstation
// folder, held from start to end. A lock left by a program that crashed is
// taken over; one held by a running program is not touched.
class InstanceLock {
public:
    explicit InstanceLock(const QString& workstationFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this program now holds the lock; false while another runs.
    bool acquire();
    bool held() const;
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace lumiro::shell
