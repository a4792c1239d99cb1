// Periodic runs made by programs of their own: killed at random moments, and
// two at once on the same database.
#include "ProcessingFixtures.h"

#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <deque>

using namespace lumiro;
using namespace lumiro::test::processing;
using lumiro::test::workerEnvironment;

namespace {

std::unique_ptr<QProcess> startWorker(const QProcessEnvironment& env, int firstMonth, int lastMonth, int year,
                                      const QStringList& codes, const QString& user)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_PROCESSING_WORKER),
             {QString::number(firstMonth), QString::number(lastMonth), QString::number(year), codes.join(QLatin1Char(',')),
              user});
    return p;
}

// Waits for the worker's "ready" line (its database is open).
bool waitReady(QProcess& p)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        if (p.canReadLine() || p.waitForReadyRead(100)) {
            if (p.readLine().trimmed() == "ready")
                return true;
        }
        if (p.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

// A firm of `count` condominiums "C01"... of `fractions` fractions each,
// billing budget and reserve fund every month, with a budget for every year
// from 2025 on.
QStringList makeFirm(db::Database& db, int count, int fractions, int years)
{
    QStringList codes;
    db::Transaction tx(db);
    for (int i = 1; i <= count; ++i) {
        CondominiumSpec c = chargedCondominium();
        c.codigo = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        c.nome = QStringLiteral("Edifício ") + c.codigo;
        addCondominium(db, c);
        const std::int64_t zona = addZone(db, c.codigo, QStringLiteral("Geral"));
        for (int f = 0; f < fractions; ++f) {
            FractionSpec fixture = chargedFraction();
            fixture.codigo = fractionCode(QString(QChar(u'A' + f)));
            fixture.zona = zona;
            fixture.quotaOrc = eur("1200");
            fixture.quotaFR = eur("120");
            fixture.proprietario = addPayer(db, QStringLiteral("Proprietário %1 %2").arg(c.codigo).arg(f));
            addFraction(db, c.codigo, fixture);
        }
        for (int y = 2025; y < 2025 + years; ++y)
            addBudgetZone(db, addBudget(db, c.codigo, QString::number(y), QDate(y, 1, 1), QDate(y, 12, 31)), zona,
                          kEveryMonth, kEveryMonth);
        codes << c.codigo;
    }
    tx.commit();
    return codes;
}

std::int64_t count(db::Database& db, const char* sql)
{
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

// What every state of the database must keep, whatever moment a run stopped
// at: each month billed for all `condominiums` or none, no notice without
// its processing, no processing without its notices and total, each
// counter at the highest notice number, no number twice.
void expectConsistent(db::Database& db, int condominiums, int noticesPerCondominium)
{
    db.forEach(QStringLiteral("SELECT Mes, Ano, COUNT(DISTINCT CodCondominio) AS n, COUNT(*) AS rows FROM TProcessamento "
                              "GROUP BY Mes, Ano"),
               {}, [&](const db::Row& r) {
                   EXPECT_EQ(r.integer(u"n"), condominiums) << "month " << r.integer(u"Mes") << " of " << r.integer(u"Ano");
                   EXPECT_EQ(r.integer(u"rows"), 2 * condominiums) << "month " << r.integer(u"Mes");
                   return true;
               });
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TAviso a WHERE NOT EXISTS "
                        "(SELECT 1 FROM TProcessamento p WHERE p.CodProcessamento = a.CodProc)"),
              0)
        << "notices without their processing";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TProcessamento p WHERE Valor IS NULL OR Valor <> "
                        "(SELECT SUM(a.Valor) FROM TAviso a WHERE a.CodProc = p.CodProcessamento)"),
              0)
        << "processings without notices or total";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TContador c WHERE NAviso <> "
                        "(SELECT COALESCE(MAX(a.NAviso), 0) FROM TAviso a WHERE a.CodCondominio = c.CodCondominio)"),
              0)
        << "counters apart from the highest notice number";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM (SELECT CodCondominio, NAviso FROM TAviso GROUP BY CodCondominio, NAviso "
                        "HAVING COUNT(*) > 1) d"),
              0)
        << "a notice number given twice";
    db.forEach(QStringLiteral("SELECT CodCondominio, Mes, Ano, COUNT(*) AS n FROM TAviso GROUP BY CodCondominio, Mes, Ano"), {},
               [&](const db::Row& r) {
                   EXPECT_EQ(r.integer(u"n"), noticesPerCondominium) << r.text(u"CodCondominio").toStdString();
                   return true;
               });
}

} // namespace

// A batch killed at random moments (most of them inside its transaction)
// leaves sound files and whole months.
TEST(PeriodicRunCrash, KilledAtRandomMomentsTheFilesStaySoundAndEachMonthWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    SetupRow::write(db, {{QStringLiteral("ConfExec"), false}});
    constexpr int kCondominiums = 20, kFractions = 10;
    const int kills = test::killCount(20, 100);
    const QStringList codes = makeFirm(db, kCondominiums, kFractions, 10);
    test::setRights(db, QStringLiteral("W1"), QStringLiteral("Processamento"), 1, 0, 1, 0);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    int month = 1, year = 2025;
    auto billed = [&] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE Mes = ? AND Ano = ?"), {month, year}).toInt() > 0;
    };
    auto next = [&] {
        if (++month > 12) {
            month = 1;
            ++year;
            db.exec(QStringLiteral("UPDATE TCondominio SET Exercicio = ?"), {year});
        }
    };
    // Opening the encrypted files takes most of a worker's start, so workers
    // are started four at a time and open the database together; each is
    // then told the month to bill when its turn comes, while the others wait.
    std::deque<std::unique_ptr<QProcess>> ahead;
    auto nextWorker = [&]() -> std::unique_ptr<QProcess> {
        if (ahead.empty()) {
            for (int k = 0; k < 4; ++k)
                ahead.push_back(startWorker(env, 0, 0, 0, codes, QStringLiteral("W1")));
            for (auto& w : ahead)
                if (!waitReady(*w))
                    return {};
        }
        std::unique_ptr<QProcess> w = std::move(ahead.front());
        ahead.pop_front();
        return w;
    };
    auto tell = [&](QProcess* w) {
        if (!w)
            return false;
        w->write(QStringLiteral("%1 %2\n").arg(month).arg(year).toUtf8());
        return w->waitForBytesWritten(10000);
    };

    // One whole run first: how long a run takes once the database is open.
    auto calibration = nextWorker();
    ASSERT_TRUE(tell(calibration.get()));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(calibration->waitForFinished(60000));
    const qint64 runUs = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(calibration->exitCode(), 0) << calibration->readAllStandardError().toStdString();
    ASSERT_TRUE(billed());
    next();

    // The moments follow how long runs take on this machine now, so that
    // about a fifth of the runs get through and the kills fall on both
    // sides of the commit.
    test::KillMoments moments{double(runUs)};
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    int killedInside = 0, completed = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        auto worker = nextWorker();
        ASSERT_TRUE(tell(worker.get())) << "a worker did not open the database";
        ASSERT_TRUE(moments.kill(*worker));

        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        expectConsistent(db, kCondominiums, 2 * kFractions);
        if (HasFailure())
            return;
        const bool ended = billed();
        moments.found(ended);
        if (ended) {
            next();
            ++completed;
        } else {
            ++killedInside;
        }
    }
    for (auto& w : ahead) {
        w->kill();
        w->waitForFinished(10000);
    }
    // Kills fell inside runs, and runs got through.
    EXPECT_GT(killedInside, kills / 5);
    EXPECT_GE(completed, kills / 20);
}

class PeriodicRunConcurrency : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(PeriodicRunConcurrency);

// Two programs bill months of different condominiums at once, and both
// bill a condominium they share: no number twice, every run whole, the
// shared condominium billed once a month.
TEST_P(PeriodicRunConcurrency, TwoProgramsBillAtOnce)
{
    test::ensureApplication();
    SetupRow::write(db(), {{QStringLiteral("ConfExec"), false}});
    constexpr int kFractions = 6, kMonths = 6;
    const QStringList all = makeFirm(db(), 21, kFractions, 1);
    const QString shared = all.last();
    const QStringList mine = all.mid(0, 10), theirs = all.mid(10, 10);
    for (const char* user : {"WA", "WB"})
        test::setRights(db(), QString::fromLatin1(user), QStringLiteral("Processamento"), 1, 0, 1, 0);
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 10000);

    auto a = startWorker(env, 1, kMonths, 2025, mine + QStringList{shared}, QStringLiteral("WA"));
    auto b = startWorker(env, 1, kMonths, 2025, theirs + QStringList{shared}, QStringLiteral("WB"));
    struct Outcome {
        std::vector<bool> done = std::vector<bool>(kMonths + 1, false);
    };
    auto finish = [](QProcess& p, Outcome& o) {
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kMonths + 2) << lines.join(QLatin1Char('|')).toStdString();
        for (const QString& line : lines.mid(1, kMonths)) {
            const QStringList w = line.split(QLatin1Char(' '));
            ASSERT_TRUE(w.size() >= 3 && (w[2] == QLatin1String("estado") || w[2] == QLatin1String("locked")))
                << line.toStdString();
            o.done[std::size_t(w[1].toInt())] = w[2] == QLatin1String("estado");
        }
    };
    Outcome oa, ob;
    finish(*a, oa);
    finish(*b, ob);
    if (HasFatalFailure())
        return;

    auto billedOf = [&](const QStringList& codes, int month) {
        int n = 0;
        for (const QString& c : codes)
            n += int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE CodCondominio = ? AND Mes = ? "
                                                "AND Ano = 2025 AND TipoProc = 'O'"),
                                 {c, month})
                         .toInt());
        return n;
    };
    int runs = 0;
    for (int m = 1; m <= kMonths; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        // A run refused for a lock wrote nothing; one that went through billed all its own.
        EXPECT_EQ(billedOf(mine, m), oa.done[std::size_t(m)] ? 10 : 0);
        EXPECT_EQ(billedOf(theirs, m), ob.done[std::size_t(m)] ? 10 : 0);
        EXPECT_EQ(billedOf({shared}, m), oa.done[std::size_t(m)] || ob.done[std::size_t(m)] ? 1 : 0);
        runs += int(oa.done[std::size_t(m)]) + int(ob.done[std::size_t(m)]);
    }
    EXPECT_GE(runs, kMonths) << "nearly every run should get through a 10-second lock wait";
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM (SELECT CodCondominio, NAviso FROM TAviso GROUP BY CodCondominio, NAviso "
                          "HAVING COUNT(*) > 1) d"),
              0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM TContador c WHERE NAviso <> "
                          "(SELECT COALESCE(MAX(a.NAviso), 0) FROM TAviso a WHERE a.CodCondominio = c.CodCondominio)"),
              0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM TProcessamento p WHERE Valor IS NULL OR Valor <> "
                          "(SELECT SUM(a.Valor) FROM TAviso a WHERE a.CodProc = p.CodProcessamento)"),
              0);
}
