#pragma once

// Tests that start programs of their own on the test's database (workers
// killed at random moments, or several at once).
#include "core/InstallSettings.h"

#include <QDir>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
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

// How many times a crash test kills its worker: `everyday` in the ordinary
// run, enough to show each piece of work whole or absent, and `full` in the
// stress run (LUMIRO_STRESS set, as `scripts/run-tests.sh stress` sets it),
// which spreads the kills more finely.
inline int killCount(int everyday, int full)
{
    return qEnvironmentVariableIsEmpty("LUMIRO_STRESS") ? everyday : full;
}

// The moments of the kills of a worker killed at random moments, drawn from
// a seed of their own (seed(), for the failure's trace). Three spreads:
// - along one whole run of a worker that does one piece of work and ends:
//   random below a bound that starts a little past the whole run, shrinks
//   after a kill that came after the end and grows after one that came
//   before it (found()), so that the kills fall all along a run;
// - among the next few operations of a worker that repeats one: counted
//   from its first line (the first operation done), so that a kill falls
//   after some work whatever the machine's load;
// - just before a statement of a worker that asks before each one it sends
//   (a line "sql", let through by an empty line): the statement chosen at
//   random, so that kills fall in and out of transactions alike, whatever
//   the machine's load.
class KillMoments {
public:
    // Kills along a whole run of about `runUs` microseconds.
    explicit KillMoments(double runUs)
        : KillMoments(Spread::WholeRun, runUs * 1.25)
    {
    }
    // Kills among the `operations` operations that follow a worker's first
    // line, each of about `operationUs` microseconds.
    static KillMoments among(double operationUs, int operations)
    {
        return KillMoments(Spread::AfterFirstLine, operationUs * operations);
    }
    // Kills just before one of the worker's first `statements` statements.
    static KillMoments beforeStatement(int statements) { return KillMoments(Spread::BeforeStatement, statements); }

    unsigned seed() const { return seed_; }
    // Lets a started worker (told to go) run for a random moment, kills it
    // and waits for its end; false when it ended before its first line (a
    // worker that repeats), before the statement chosen, or outlived the
    // kill.
    bool kill(QProcess& worker)
    {
        told_.clear();
        if (spread_ == Spread::BeforeStatement) {
            if (!passStatements(worker, std::uniform_int_distribution<int>(1, int(bound_))(random_)))
                return false;
        } else {
            if (spread_ == Spread::AfterFirstLine && !waitFirstLine(worker))
                return false;
            QThread::usleep(static_cast<unsigned long>(std::uniform_real_distribution<double>(0, bound_)(random_)));
        }
        worker.kill();
        return worker.waitForFinished(30000);
    }
    // What the last kill of a whole run found: the run ended before it, or
    // not.
    void found(bool ended)
    {
        if (spread_ == Spread::WholeRun)
            bound_ *= ended ? 0.7 : 1.1;
    }
    // The lines other than "sql" a worker killed before a statement printed
    // before its kill, in order.
    const QList<QByteArray>& told() const { return told_; }

private:
    enum class Spread { WholeRun, AfterFirstLine, BeforeStatement };

    KillMoments(Spread spread, double bound)
        : seed_(std::random_device{}())
        , random_(seed_)
        , bound_(bound)
        , spread_(spread)
    {
    }

    // Lets the worker send the statements before the `fatal`th and stops it
    // asking for that one; false when it ended first.
    bool passStatements(QProcess& worker, int fatal)
    {
        int statements = 0;
        for (;;) {
            if (!worker.canReadLine() && !worker.waitForReadyRead(100)) {
                if (worker.state() == QProcess::NotRunning && !worker.canReadLine())
                    return false;
                continue;
            }
            const QByteArray line = worker.readLine().trimmed();
            if (line != "sql") {
                told_.append(line);
                continue;
            }
            if (++statements == fatal)
                return true;
            worker.write("\n");
        }
    }

    unsigned seed_;
    std::mt19937 random_;
    double bound_;
    Spread spread_;
    QList<QByteArray> told_;
};

// Tells a started worker to go, after its "ready" line, and kills it at the
// next of `moments`; false when it was not ready, did not take the word, or
// the kill found nothing to kill (see KillMoments::kill).
inline bool goAndKill(QProcess& worker, KillMoments& moments)
{
    if (!waitReady(worker))
        return false;
    worker.write("go\n");
    return worker.waitForBytesWritten(10000) && moments.kill(worker);
}

// Tells a started worker to go, after its "ready" line, and waits up to a
// minute for its end: how long its work took, in microseconds; 0 when it
// was not ready or did not end with status 0.
inline double timedRun(QProcess& worker)
{
    if (!waitReady(worker))
        return 0;
    QElapsedTimer clock;
    clock.start();
    worker.write("go\n");
    if (!worker.waitForFinished(60000) || worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0)
        return 0;
    return double(clock.nsecsElapsed()) / 1000;
}

} // namespace lumiro::test
