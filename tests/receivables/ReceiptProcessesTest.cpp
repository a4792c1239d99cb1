// Receipts saved by programs of their own: killed at random moments, and six
// at once on one condominium's notices, some of them the same.
#include "receivables/ReceiptSave.h"

#include "core/InstallSettings.h"
#include "core/SetupRow.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/Workers.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace lumiro;
using lumiro::test::eur;
using lumiro::test::waitReady;
using lumiro::test::workerEnvironment;

namespace {

// A condominium A with its budget, a fraction of Rita's, `notices` notices
// of 10,00 and `credits` credits of 5,00; Rita's key.
std::int64_t makeFirm(db::Database& db, int notices, int credits)
{
    // All seed rows are committed together in one transaction, so worker processes never see a
    // partial firm.
    db::Transaction tx(db);
    test::addCondominium(db, QStringLiteral("A"), QStringLiteral("Jardins"));
    test::budget2024(db, QStringLiteral("A"));
    const std::int64_t rita = test::receivingPayer(db, QStringLiteral("Rita"));
    test::receivingFraction(db, QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C"), rita);
    // The program's clerk makes receipts.
    test::setRights(db, QStringLiteral("W1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
    // Every notice is dated 01-01-2024, owes 10,00 and belongs to Rita, so any of them can be paid
    // by the worker's receipts.
    for (int i = 0; i < notices; ++i)
        test::addNotice(db, QStringLiteral("A"), {.dtEmissao = QDate(2024, 1, 1),
                                                  .fraccao = QStringLiteral("   1"),
                                                  .pagador = rita,
                                                  .valor = eur("10"),
                                                  .debito = eur("10")});
    // Each credit starts unused, with Valor and Credito both 5,00. Receipts that use a credit
    // record it as a 'C' line.
    for (int i = 0; i < credits; ++i)
        test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
            .set(QStringLiteral("CodPagador"), rita)
            .set(QStringLiteral("Valor"), eur("5"))
            .set(QStringLiteral("Credito"), eur("5"))
            .insert(db, QStringLiteral("CodCredito"));
    tx.commit();
    return rita;
}

std::int64_t count(db::Database& db, const char* sql)
{
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

// What every state of the database must keep, whatever moment a save
// stopped at: every receipt whole, each notice's and credit's paid part
// its lines, the counter at the highest number, no number twice.
void expectConsistent(db::Database& db)
{
    // A receipt's Valor must equal its notice lines minus its credit lines, and it needs at least
    // one notice line. For example, paying a 10,00 notice and using a 5,00 credit gives a receipt
    // of 5,00.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TRecibo r WHERE r.Valor <> "
                        "(SELECT COALESCE(SUM(CASE WHEN l.TipoDoc = 'A' THEN l.Valor ELSE -l.Valor END), 0) "
                        "FROM TLinhasRecibo l WHERE l.CodRecibo = r.CodRecibo) "
                        "OR NOT EXISTS (SELECT 1 FROM TLinhasRecibo l WHERE l.CodRecibo = r.CodRecibo AND l.TipoDoc = 'A')"),
              0)
        << "receipts not whole";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TLinhasRecibo l WHERE NOT EXISTS "
                        "(SELECT 1 FROM TRecibo r WHERE r.CodRecibo = l.CodRecibo)"),
              0)
        << "lines without their receipt";
    // The paid part Valor minus Debito must equal the notice's lines. A 10,00 notice with one 4,00
    // line must show Debito 6,00.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TAviso a WHERE a.Valor - a.Debito <> "
                        "(SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasRecibo l WHERE l.TipoDoc = 'A' AND l.CodDoc = a.CodAviso)"),
              0)
        << "notices whose paid part is not their lines";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TCredito c WHERE c.Valor - c.Credito <> "
                        "(SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasRecibo l WHERE l.TipoDoc = 'C' AND l.CodDoc = c.CodCredito)"),
              0)
        << "credits whose used part is not their lines";
    // With no receipts, COALESCE makes the expected counter 0, so an advanced counter with no
    // receipt also fails.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TContador c WHERE NRecibo <> "
                        "(SELECT COALESCE(MAX(r.NRecibo), 0) FROM TRecibo r WHERE r.CodCondominio = c.CodCondominio)"),
              0)
        << "the counter apart from the highest receipt number";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM (SELECT NRecibo FROM TRecibo GROUP BY CodCondominio, NRecibo "
                        "HAVING COUNT(*) > 1) d"),
              0)
        << "a receipt number given twice";
    // Credit notes: each with the receipt it came with, numbered once, the
    // credit counter at the highest note.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TCredito c WHERE c.NCredito > 0 AND NOT EXISTS "
                        "(SELECT 1 FROM TRecibo r WHERE r.CodCondominio = c.CodCondominio AND r.NRecibo = c.NRecibo)"),
              0)
        << "a credit note without its receipt";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TContador c WHERE NCredito <> "
                        "(SELECT COALESCE(MAX(n.NCredito), 0) FROM TCredito n WHERE n.CodCondominio = c.CodCondominio)"),
              0)
        << "the credit counter apart from the highest note";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM (SELECT NCredito FROM TCredito WHERE NCredito > 0 "
                        "GROUP BY CodCondominio, NCredito HAVING COUNT(*) > 1) d"),
              0)
        << "a credit note number given twice";
}

std::unique_ptr<QProcess> startLoop(const QProcessEnvironment& env, std::int64_t payer, int receipts)
{
    // The worker gets condominium A, the payer's key, the receipt date, "loop:N" and user W1. It
    // is only started here, and callers wait for it or kill it.
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_RECEIPTS_WORKER), {QStringLiteral("A"), QString::number(payer), QStringLiteral("2024-06-10"),
                                                      QStringLiteral("loop:%1").arg(receipts), QStringLiteral("W1")});
    return p;
}

} // namespace

// Receipts saved one after the other and killed at random moments leave
// sound files, whole receipts and debits and balances that match them.
TEST(ReceiptCrash, KilledAtRandomMomentsTheFilesStaySoundAndEachReceiptWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    // The number of kills comes from killCount. Each kill starts a fresh worker on the same
    // database.
    const int kills = test::killCount(20, 30);
    // 400 notices and 60 credits leave enough to pay for 10 calibration receipts and every killed
    // run's receipts.
    const std::int64_t rita = makeFirm(db, 400, 60);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    // Ten receipts in a row first: how long one takes once the database is
    // open.
    auto calibration = startLoop(env, rita, 10);
    // The run's total time divided by its 10 receipts gives receiptUs, the time of one receipt,
    // which sets where kills land.
    const double receiptUs = test::timedRun(*calibration) / 10;
    ASSERT_GT(receiptUs, 0) << calibration->readAllStandardError().toStdString();
    ASSERT_EQ(count(db, "SELECT COUNT(*) FROM TRecibo"), 10);

    // Somewhere in the few receipts after the first, which every run saves
    // whatever the machine's load.
    test::KillMoments moments = test::KillMoments::among(receiptUs, 3);
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        auto worker = startLoop(env, rita, 1000);
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();

        // The cast holds because the session above was opened with db::Backend::Sqlite.
        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        expectConsistent(db);
        // Stopping at the first failure keeps its seed and kill number as the last traces.
        if (HasFailure())
            return;
    }
    // More than the 10 calibration receipts shows that killed runs still committed some. Credit
    // notes show the credit path was exercised.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM TRecibo"), 10);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM TCredito WHERE NCredito > 0"), 0);
}

class ReceiptProcessesTest : public test::EngineTest {};

TEST_P(ReceiptProcessesTest, SixProgramsPayNoticesOfOneCondominiumAtOnce)
{
    test::ensureApplication();
    test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
    test::budget2024(db(), QStringLiteral("A"));
    const std::int64_t rita = test::receivingPayer(db(), QStringLiteral("Rita"));
    test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C"), rita);
    // Six users, W0 to W5, get receipt rights, one per worker process.
    constexpr int kWorkers = 6;
    for (int i = 0; i < kWorkers; ++i)
        test::setRights(db(), QStringLiteral("W%1").arg(i), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
    std::vector<std::int64_t> avisos;
    for (int i = 0; i < kWorkers; ++i)
        avisos.push_back(test::addNotice(db(), QStringLiteral("A"), {.dtEmissao = QDate(2024, 1, 1),
                                                                     .fraccao = QStringLiteral("   1"),
                                                                     .pagador = rita,
                                                                     .valor = eur("10"),
                                                                     .debito = eur("10")}));
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 20000);

    // Each program pays its notice and the next one's: neighbours collide.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < kWorkers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        // Worker i pays notice i and notice i+1, wrapping around, so worker 5 pays notices 5 and
        // 0. Each notice is wanted by two workers.
        p->start(QStringLiteral(LUMIRO_RECEIPTS_WORKER),
                 {QStringLiteral("A"), QString::number(rita), QStringLiteral("2024-06-10"),
                  QString::number(avisos[std::size_t(i)]) + QLatin1Char(',')
                      + QString::number(avisos[std::size_t((i + 1) % kWorkers)]),
                  QStringLiteral("W%1").arg(i), QStringLiteral("nota")});
        workers.push_back(std::move(p));
    }
    // Every worker is ready before any gets "go", so all six start their saves as close together
    // as possible.
    for (auto& p : workers)
        ASSERT_TRUE(waitReady(*p)) << p->readAllStandardError().toStdString();
    for (auto& p : workers)
        p->write("go\n");
    int saved = 0;
    for (auto& p : workers) {
        // Closing stdin lets a worker that reads to the end of input finish.
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each worker prints exactly two lines, and the first tells the outcome: "saved …",
        // "refused" or "locked".
        ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("saved ")) || lines[0] == QLatin1String("refused")
                    || lines[0] == QLatin1String("locked"))
            << lines[0].toStdString();
        saved += lines[0].startsWith(QLatin1String("saved ")) ? 1 : 0;
    }
    EXPECT_GE(saved, 1);

    // Numbers consecutive from 1, no number twice, the counter at the last.
    std::vector<int> numbers;
    db().forEach(QStringLiteral("SELECT NRecibo FROM TRecibo ORDER BY NRecibo"), {}, [&](const db::Row& r) {
        numbers.push_back(int(r.integer(u"NRecibo")));
        return true;
    });
    // Refused and locked workers left no receipt, so the receipts numbered 1 to saved are those of
    // the winners alone.
    ASSERT_EQ(int(numbers.size()), saved);
    for (int i = 0; i < saved; ++i)
        EXPECT_EQ(numbers[std::size_t(i)], i + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = 'A'")).toInt(), saved);
    // Each paid 1,00 over: one note per receipt, numbered the same way.
    std::vector<std::pair<int, int>> notes;
    db().forEach(QStringLiteral("SELECT NCredito, NRecibo FROM TCredito ORDER BY NCredito"), {}, [&](const db::Row& r) {
        notes.emplace_back(int(r.integer(u"NCredito")), int(r.integer(u"NRecibo")));
        return true;
    });
    ASSERT_EQ(int(notes.size()), saved);
    for (int i = 0; i < saved; ++i)
        EXPECT_EQ(notes[std::size_t(i)].first, i + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NCredito FROM TContador WHERE CodCondominio = 'A'")).toInt(), saved);
    // Every note of 1,00 must join a receipt of the same condominium with its NRecibo.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito c JOIN TRecibo r ON r.NRecibo = c.NRecibo "
                                         "AND r.CodCondominio = c.CodCondominio WHERE c.Valor = ?"),
                          {eur("1")})
                  .toInt(),
              saved);
    // A loser wrote nothing: every receipt whole, no notice paid twice.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo")).toInt(), 2 * saved);
    for (std::int64_t a : avisos) {
        const Money debito = db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {a}).toMoney();
        const db::Value paid =
            db().scalar(QStringLiteral("SELECT SUM(Valor) FROM TLinhasRecibo WHERE TipoDoc = 'A' AND CodDoc = ?"), {a});
        // A notice's paid part equals its lines, with SUM's NULL read as zero. Debito is 0 or 10,
        // because each notice is paid whole by one receipt or not at all.
        EXPECT_EQ(eur("10") - debito, paid.isNull() ? Money() : paid.toMoney()) << a;
        EXPECT_TRUE(debito == Money() || debito == eur("10")) << a;
    }
}

LUMIRO_BOTH_ENGINES(ReceiptProcessesTest);
