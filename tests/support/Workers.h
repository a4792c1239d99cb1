#pragma once

// Tests that start programs of their own on the test's database (workers
// killed at random moments, or several at once).
#include "core/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>

#include <random>

namespace lumiro::test {

// The environment of a worker: installation settings pointing at the
// test's database (written to "workers.ini" in `folder`, owner-only), with
// the given lock wait.
inline QProcessEnvironment workerEnvironment(const InstallSettings& s, const QString& folder, int busyTimeoutMs)
{
    const QString ini = QDir(folder).filePath(QStringLiteral("workers.ini"));
    {
        QSettings w(ini, QSettings::IniFormat);
        w.setValue(QStringLiteral("paths/dataFolder"), s.dataFolder);
        w.setValue(QStringLiteral("paths/workstationFolder"), s.workstationFolder);
        w.setValue(QStringLiteral("database/password"), s.databasePassword);
        w.setValue(QStringLiteral("database/backend"),
                   s.backend == db::Backend::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
        w.setValue(QStringLiteral("database/busyTimeoutMs"), busyTimeoutMs);
        w.setValue(QStringLiteral("server/host"), s.server.host);
        w.setValue(QStringLiteral("server/port"), s.server.port);
        w.setValue(QStringLiteral("server/database"), s.server.database);
        w.setValue(QStringLiteral("server/user"), s.server.user);
    }
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_SETTINGS"), ini);
    return env;
}

// Waits for the worker's "ready" line; false when it ended without one.
inline bool waitReady(QProcess& p)
{
    while (p.state() != QProcess::NotRunning || p.canReadLine()) {
        if (p.canReadLine() || p.waitForReadyRead(100))
            if (p.readLine().trimmed() == "ready")
                return true;
    }
    return false;
}

// Waits until the worker has a line to read (after "go": its first piece of
// work done), so that a kill falls after some work whatever the machine's
// load; false when it ended without one.
inline bool waitFirstLine(QProcess& p)
{
    while (!p.canReadLine()) {
        if (p.state() == QProcess::NotRunning)
            return p.canReadLine();
        p.waitForReadyRead(100);
    }
    return true;
}

// The moments of the kills of a worker killed at random moments: random
// below a bound that starts a little past a whole run, shrinks after a kill
// that came after the end and grows after one that came before it, so that
// the kills fall all along a run.
class KillMoments {
public:
    explicit KillMoments(double runUs) : seed_(std::random_device{}()), random_(seed_), bound_(runUs * 1.25) {}
    unsigned seed() const { return seed_; }
    // Lets a started worker run for a random moment, kills it and waits for
    // its end.
    bool kill(QProcess& worker)
    {
        QThread::usleep(static_cast<unsigned long>(std::uniform_real_distribution<double>(0, bound_)(random_)));
        worker.kill();
        return worker.waitForFinished(30000);
    }
    // What the last kill found: the run ended before it, or not.
    void found(bool ended) { bound_ *= ended ? 0.7 : 1.1; }

private:
    unsigned seed_;
    std::mt19937 random_;
    double bound_;
};

} // namespace lumiro::test
