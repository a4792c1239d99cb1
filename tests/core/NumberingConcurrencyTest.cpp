/*
 * Starts several worker processes that issue receipt numbers for one condominium in the same
 * database at once. It then checks that the stored receipts use each number from 1 to the total
 * exactly once. runWorkers writes the connection settings to an ini file readable by its owner,
 * passes its path through LUMIRO_SETTINGS, and starts all workers before waiting on any, so they
 * run concurrently. The test reads each worker's last output line as a summary, then queries the
 * tables for leftovers of failed attempts.
 */
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>

using namespace lumiro;

namespace {

// exitCode stays -1 when a worker did not finish in time, and becomes -2 when it did not exit
// normally.
struct WorkerResult {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs `workers` processes that each issue `perWorker` receipt numbers in
// condominium `cod` of the database the settings point at.
std::vector<WorkerResult> runWorkers(const InstallSettings& s, const QString& folder, const QString& cod, int workers,
                                     int perWorker, int failEvery)
{
    test::ensureApplication();
    // The settings object is closed at the end of the block, so the file is written before any
    // worker starts.
    const QString ini = QDir(folder).filePath(QStringLiteral("workers.ini"));
    {
        QSettings w(ini, QSettings::IniFormat);
        w.setValue(QStringLiteral("paths/dataFolder"), s.dataFolder);
        w.setValue(QStringLiteral("paths/workstationFolder"), s.workstationFolder);
        w.setValue(QStringLiteral("database/password"), s.databasePassword);
        w.setValue(QStringLiteral("database/backend"),
                   s.backend == db::Backend::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
        // Short waits, so that some attempts are refused and tried again.
        w.setValue(QStringLiteral("database/busyTimeoutMs"), 200);
        w.setValue(QStringLiteral("server/host"), s.server.host);
        w.setValue(QStringLiteral("server/port"), s.server.port);
        w.setValue(QStringLiteral("server/database"), s.server.database);
        w.setValue(QStringLiteral("server/user"), s.server.user);
    }
    // Only the owner may read or write the file, as it holds the database password.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_SETTINGS"), ini);

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        // Arguments: the condominium, the count to issue, a worker name W1, W2…, and failEvery as
        // given.
        p->start(QStringLiteral(LUMIRO_NUMBERING_WORKER),
                 {cod, QString::number(perWorker), QStringLiteral("W%1").arg(i + 1), QString::number(failEvery)});
        processes.push_back(std::move(p));
    }
    std::vector<WorkerResult> results;
    for (auto& p : processes) {
        WorkerResult r;
        // Waits up to five minutes per worker; a worker that times out is killed, and whatever it
        // wrote is still read.
        if (p->waitForFinished(300000))
            r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
        else
            p->kill();
        r.output = QString::fromUtf8(p->readAllStandardOutput());
        r.errors = QString::fromUtf8(p->readAllStandardError());
        results.push_back(r);
    }
    return results;
}

} // namespace

class NumberingConcurrency : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(NumberingConcurrency);

TEST_P(NumberingConcurrency, ProgramsNeverIssueTheSameNumber)
{
    const QString cod = QStringLiteral("0001");
    // Two programs on the files of one workstation; four workstations on a server.
    const int kWorkers = GetParam() == db::Backend::Postgres ? 4 : 2;
    constexpr int kPerWorker = 200;
    test::addCondominium(db(), cod, QStringLiteral("Edifício Sol"));

    // failEvery is 7; the sum of summary field 5 over all workers must be positive, so the run
    // exercises failed attempts.
    const auto results = runWorkers(folder().settings(), folder().path(), cod, kWorkers, kPerWorker, 7);
    int injected = 0;
    for (const WorkerResult& r : results) {
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        // The last non-empty line must hold eight space-separated fields. Field 1 must equal
        // kPerWorker, field 5 is summed as injected failures, and field 7 must be 0.
        const QStringList lines = r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        const QStringList summary = lines.last().split(QLatin1Char(' '));
        ASSERT_EQ(summary.size(), 8) << lines.last().toStdString();
        EXPECT_EQ(summary[1].toInt(), kPerWorker);
        // With the counter row locked, no writer ever finds it moved.
        EXPECT_EQ(summary[7].toInt(), 0) << "numbering anomalies";
        injected += summary[5].toInt();
    }
    EXPECT_GT(injected, 0);

    // Every number from 1 to workers x 200 exists exactly once ...
    std::map<std::int64_t, std::int64_t> seen;
    db().forEach(QStringLiteral("SELECT NRecibo, COUNT(*) AS n FROM TRecibo WHERE CodCondominio = ? GROUP BY NRecibo"), {cod},
                 [&seen](const db::Row& r) {
                     seen[r.at(0).toInt()] = r.at(1).toInt();
                     return true;
                 });
    ASSERT_EQ(seen.size(), std::size_t(kWorkers * kPerWorker));
    for (int n = 1; n <= kWorkers * kPerWorker; ++n)
        EXPECT_EQ(seen[n], 1) << n;
    // ... and every failed attempt was rolled back whole: no receipt line
    // without its receipt, no counter ahead of the receipts.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo")).toInt(), kWorkers * kPerWorker);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo l WHERE NOT EXISTS "
                                         "(SELECT 1 FROM TRecibo r WHERE r.CodRecibo = l.CodRecibo)"))
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = ?"), {cod}).toInt(),
              kWorkers * kPerWorker);
}
