// The consistency check's repairs made by a program of its own, killed at
// random moments: the files stay sound and each repair step is whole or
// absent.
#include "maintenance/MaintenanceFixtures.h"

#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>


using namespace lumiro;
using namespace lumiro::test::maintenance;

namespace {


bool waitForLine(QProcess& p, const QByteArray& start, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (p.canReadLine() || p.waitForReadyRead(100)) {
            if (p.readLine().trimmed().startsWith(start))
                return true;
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            return false;
    }
    return false;
}

std::unique_ptr<QProcess> startWorker(const QProcessEnvironment& env, const QStringList& arguments)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_MAINTENANCE_WORKER), arguments);
    return p;
}

// Runs the worker once to its end: how long a run takes once the database is
// open, in microseconds (0 after a failure).
qint64 wholeRun(const QProcessEnvironment& env, const QStringList& arguments)
{
    auto worker = startWorker(env, arguments);
    if (!waitForLine(*worker, "ready")) {
        ADD_FAILURE() << "the worker did not start: " << worker->readAllStandardError().toStdString();
        return 0;
    }
    worker->write("go\n");
    QElapsedTimer clock;
    clock.start();
    if (!waitForLine(*worker, "done")) {
        ADD_FAILURE() << "the worker did not finish: " << worker->readAllStandardError().toStdString();
        return 0;
    }
    const qint64 us = clock.nsecsElapsed() / 1000;
    worker->waitForFinished(10000);
    return us;
}

// Starts the worker and kills it at the next moment; false (after a
// failure) when it did not start.
bool killOne(test::KillMoments& moments, const QProcessEnvironment& env, const QStringList& arguments)
{
    auto worker = startWorker(env, arguments);
    if (!waitForLine(*worker, "ready")) {
        ADD_FAILURE() << "the worker did not start: " << worker->readAllStandardError().toStdString();
        return false;
    }
    worker->write("go\n");
    if (!worker->waitForBytesWritten(10000))
        return false;
    return moments.kill(*worker);
}

constexpr int kRows = 300;

// Each repair's rows, broken again: notices 1..N without due date, notices
// N+1..2N due before their issue, expenses 1..N paid before their date.
void breakAgain(db::Database& db)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE TAviso SET DtVencimento = NULL WHERE NAviso <= ?"), {kRows});
    db.exec(QStringLiteral("UPDATE TAviso SET DtVencimento = ? WHERE NAviso > ?"), {QDate(2025, 1, 1), kRows});
    db.exec(QStringLiteral("UPDATE TDespesa SET DtPag = ?"), {QDate(2025, 2, 1)});
    tx.commit();
}

std::int64_t count(db::Database& db, const char* sql)
{
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

} // namespace

TEST(ConsistencyCheckCrash, KilledAtRandomMomentsTheFilesStaySoundAndEachRepairStepWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    {
        db::Transaction tx(db);
        for (int i = 1; i <= 2 * kRows; ++i)
            addNotice(db, i, {{"DtEmissao", QDate(2025, 2, 3)}});
        for (int i = 1; i <= kRows; ++i)
            addExpense(db, i, {{"DtDesp", QDate(2025, 3, 1)}});
        tx.commit();
    }
    breakAgain(db);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    // One whole run first: how long the checks take once the database is open.
    const qint64 runUs = wholeRun(env, {});
    ASSERT_GT(runUs, 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TAviso WHERE DtVencimento IS NULL OR DtVencimento < DtEmissao"), 0);

    test::KillMoments moments{double(runUs)};
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    const int kills = test::killCount(20, 40);
    int partial = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        breakAgain(db);
        ASSERT_TRUE(killOne(moments, env, {}));

        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        const std::int64_t a = count(db, "SELECT COUNT(*) FROM TAviso WHERE DtVencimento IS NULL");
        const std::int64_t b = count(db, "SELECT COUNT(*) FROM TAviso WHERE DtVencimento < DtEmissao");
        const std::int64_t c = count(db, "SELECT COUNT(*) FROM TDespesa WHERE DtPag < DtDesp");
        for (std::int64_t left : {a, b, c})
            EXPECT_TRUE(left == 0 || left == kRows) << a << " " << b << " " << c;
        if (HasFailure())
            return;
        // Repairs run in order: a later step done means the earlier ones are.
        EXPECT_TRUE(c == kRows || b == 0);
        EXPECT_TRUE(b == kRows || a == 0);
        moments.found(a + b + c == 0);
        partial += a + b + c > 0 && a + b + c < 3 * kRows;
    }
    // Some kills fell between the steps of a run.
    EXPECT_GT(partial, 0);
}

// The values check's resets killed at random moments: each condominium's
// resets are whole or absent.
TEST(ConsistencyCheckCrash, KilledDuringTheResetsEachCondominiumIsWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    constexpr int kCondominiums = 8;
    constexpr int kNotices = 150;
    {
        db::Transaction tx(db);
        for (int c = 1; c <= kCondominiums; ++c) {
            const QString code = QStringLiteral("C%1").arg(c);
            test::addCondominium(db, code, QStringLiteral("Condomínio %1").arg(c));
            for (int i = 1; i <= kNotices; ++i)
                addNotice(db, i, {{"CodCondominio", code}, {"Valor", Money::fromUnits(40)}, {"Debito", Money()}});
        }
        tx.commit();
    }
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);
    auto unpaid = [&db] {
        std::vector<std::int64_t> left;
        db.forEach(QStringLiteral("SELECT CodCondominio, COUNT(*) AS N FROM TAviso WHERE Debito = 0 GROUP BY CodCondominio"), {},
                   [&left](const db::Row& r) {
                       left.push_back(r.integer(u"N"));
                       return true;
                   });
        return left;
    };
    auto breakAgain = [&db] { db.exec(QStringLiteral("UPDATE TAviso SET Debito = 0")); };

    const QStringList valores{QStringLiteral("valores")};
    const qint64 runUs = wholeRun(env, valores);
    ASSERT_GT(runUs, 0);
    EXPECT_TRUE(unpaid().empty());

    test::KillMoments moments{double(runUs)};
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    int partial = 0;
    const int kills = test::killCount(20, 30);
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        breakAgain();
        ASSERT_TRUE(killOne(moments, env, valores));

        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        const std::vector<std::int64_t> left = unpaid();
        for (std::int64_t n : left)
            EXPECT_EQ(n, kNotices);
        if (HasFailure())
            return;
        moments.found(left.empty());
        partial += !left.empty() && int(left.size()) < kCondominiums;
    }
    // Some kills fell between the condominiums of a run.
    EXPECT_GT(partial, 0);
}
