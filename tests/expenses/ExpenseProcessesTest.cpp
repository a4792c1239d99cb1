// Expenses and revenues saved by programs of their own: killed at random
// moments, and several at once in one condominium.
#include "expenses/ExpenseSave.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "core/SetupRow.h"
#include "core/db/SqliteDatabase.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using lumiro::test::waitReady;
using lumiro::test::workerEnvironment;

namespace {

// Condominium A with its 2024 budget, two zones, a third party, a heading,
// a processing and its account; transfers post by themselves on both sides.
void makeFirm(db::Database& db)
{
    // The whole firm is written in one transaction that is committed only after the last setup
    // call, so the workers started later find every row of it at once.
    db::Transaction tx(db);
    test::addCondominium(db, QStringLiteral("A"), QStringLiteral("Jardins"));
    test::addZone(db, QStringLiteral("A"), QStringLiteral("Norte"));
    test::addZone(db, QStringLiteral("A"), QStringLiteral("Sul"));
    test::addThirdParty(db, QStringLiteral("Limpezas Sol"));
    test::addHeading(db, QStringLiteral("Limpeza"));
    // A2024 processing of condominium A is inserted by column. Its generated key is read back from
    // CodProcessamento.
    test::RowBuilder(QStringLiteral("TProcessamento"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
        .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
        .set(QStringLiteral("Descricao"), QStringLiteral("Orçamento 2024"))
        .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
        .insert(db, QStringLiteral("CodProcessamento"));
    test::addBudget2024(db, QStringLiteral("A"));
    // Account BEX/1 is created and linked to A in one call.
    test::linkAccount(db, QStringLiteral("A"), test::addAccount(db, QStringLiteral("BEX"), QStringLiteral("1")), true);
    test::noConfirmations(db);
    SetupRow::write(db, {{QStringLiteral("DT"), true}, {QStringLiteral("RT"), true},
                         {QStringLiteral("ActDespMovConf"), true}});
    // The workers all run as W1, the third argument every `start` passes. Of the four rights set
    // here, the third is the insert right. With it at 0, a save is refused and nothing is written.
    test::addUser(db, QStringLiteral("W1"), QStringLiteral("Worker"), 3);
    test::setRights(db, QStringLiteral("W1"), expenses::kRightsKey, 1, 1, 1, 1);
    tx.commit();
}

// What every state of the database must keep, whatever moment a save
// stopped at: each document whole (its lines adding to its value, a paid
// one linked to a movement worth its share), each kind numbered once and
// its counter at the highest number.
void expectConsistent(db::Database& db)
{
    // The sum uses COALESCE, so a document left with no lines sums to 0 and is counted. For
    // example, a 90,00 document whose lines are 60,00 and 30,00 passes, but if only the 60,00 line
    // remained, 90 <> 60 and the count becomes 1.
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TDespesa d WHERE d.Valor <> "
                                       "(SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasDespesa l "
                                       "WHERE l.CodDespesa = d.CodDespesa)")),
              0)
        << "documents whose lines do not add up";
    // A line whose document code no longer names any TDespesa row fails here. A save or deletion
    // stopped between the document and its lines would leave one.
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa l WHERE NOT EXISTS "
                                       "(SELECT 1 FROM TDespesa d WHERE d.CodDespesa = l.CodDespesa)")),
              0)
        << "lines without their document";
    // Every check below runs once per kind. E false is paired with ledger kind "D" and E true with
    // "RE". The pairs must match, or the movement lookup finds nothing.
    for (const bool receita : {false, true}) {
        const QString tipo = receita ? QStringLiteral("RE") : QStringLiteral("D");
        // A document with DtPag set needs a linked movement of its own code and kind whose value
        // equals the document's value in either sign. For example, a paid 90,00 document passes
        // with a movement of 90 or -90, but fails with one of 60.
        EXPECT_EQ(test::countOf(db,
                        QStringLiteral("SELECT COUNT(*) FROM TDespesa d WHERE d.E = ? AND d.DtPag IS NOT NULL "
                                       "AND NOT EXISTS (SELECT 1 FROM contas.TMovimentosDocumentos k "
                                       "JOIN contas.TMovimentos m ON m.nid = k.NidMovimento "
                                       "WHERE k.NidDocumento = d.CodDespesa AND k.TipoDoc = ? "
                                       "AND (m.Valor = d.Valor OR m.Valor = -d.Valor))"),
                        {receita, tipo}),
                  0)
            << "a paid document without its movement, kind " << tipo.toStdString();
        const QString coluna = receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa");
        // Each condominium's counter must equal the highest number of that kind. COALESCE turns
        // "no documents" into 0, so an untouched counter of 0 passes. A counter advanced by a save
        // killed before its document landed would sit above the maximum and be counted here.
        EXPECT_EQ(test::countOf(db,
                        QStringLiteral("SELECT COUNT(*) FROM TContador c WHERE c.%1 <> (SELECT COALESCE(MAX(d.%1), 0) "
                                       "FROM TDespesa d WHERE d.CodCondominio = c.CodCondominio AND d.E = ?)")
                            .arg(coluna),
                        {receita}),
                  0)
            << "the counter apart from the highest number, " << coluna.toStdString();
        // The inner query groups by condominium and number and keeps only groups with more than
        // one row. The outer COUNT therefore counts duplicated numbers, not rows. For example, two
        // expenses numbered 5 in A give 1.
        EXPECT_EQ(test::countOf(db,
                        QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM TDespesa WHERE E = ? "
                                       "GROUP BY CodCondominio, %1 HAVING COUNT(*) > 1) n")
                            .arg(coluna),
                        {receita}),
                  0)
            << "a number given twice, " << coluna.toStdString();
    }
    // This is the reverse of the paid-document check. A movement with no link row to a document
    // counts, whatever order a save writes the movement and its link in.
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos m WHERE NOT EXISTS "
                                       "(SELECT 1 FROM contas.TMovimentosDocumentos k WHERE k.NidMovimento = m.nid)")),
              0)
        << "a movement without its document";
}

// The arguments are condominium A, the document count and the user, then either "alter" or `modo`.
// When `alter` is true it wins and `modo` is dropped. The process is only started, not awaited.
// The caller owns it and must wait for it or kill it.
std::unique_ptr<QProcess> start(const QProcessEnvironment& env, int documentos, const QString& user, bool alter,
                                const QString& modo = {})
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    QStringList args{QStringLiteral("A"), QString::number(documentos), user};
    if (alter)
        args << QStringLiteral("alter");
    else if (!modo.isEmpty())
        args << modo;
    p->start(QStringLiteral(LUMIRO_EXPENSES_WORKER), args);
    return p;
}

// Runs a worker to its end; its lines, "done" left out.
QStringList run(QProcess& p)
{
    // The worker has to report ready before "go" is written. The write channel is closed right
    // after, so nothing more is sent, and each wait is bounded at 120 s.
    EXPECT_TRUE(waitReady(p)) << p.readAllStandardError().toStdString();
    p.write("go\n");
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The final line must be "done". It is removed so that callers count only the per-document
    // lines.
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("done"));
    lines.removeLast();
    return lines;
}

} // namespace

// Expenses and revenues saved and altered one after the other and killed at
// random moments leave sound files and every document whole or absent.
TEST(ExpenseCrash, KilledAtRandomMomentsTheFilesStaySoundAndEachDocumentWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    const int kills = test::killCount(20, 25);
    makeFirm(db);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    // Ten documents in a row first: how long one takes once the database is
    // open.
    auto calibration = start(env, 10, QStringLiteral("W1"), true);
    // The total divided by the ten documents gives one document's time. Without a positive value
    // the kill moments would have no scale to draw from.
    const double documentUs = test::timedRun(*calibration) / 10;
    ASSERT_GT(documentUs, 0) << calibration->readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(calibration->readAllStandardOutput());
    // "altered" must appear in the output, proving the alter mode changed a document and did not
    // only save new ones.
    ASSERT_TRUE(output.contains(QLatin1String("altered"))) << output.toStdString();
    // This is checked once after an uninterrupted run, so a later failure points at a kill rather
    // than at the save itself.
    expectConsistent(db);

    // Somewhere in the few documents after the first.
    test::KillMoments moments = test::KillMoments::among(documentUs, 3);
    // The seed travels with every failure message below.
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // Asking for 1000 documents keeps the worker busy well past any chosen moment.
        auto worker = start(env, 1000, QStringLiteral("W1"), true);
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();

        // The cast holds because the session was built with Backend::Sqlite. The file check comes
        // before the row checks, since row queries mean little on a damaged file.
        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        expectConsistent(db);
        // The loop stops at the first bad state, so later kills do not stack failures on top of
        // it.
        if (HasFailure())
            return;
    }
    // The ten calibration documents come first, plus at least one per killed worker, because the
    // moments lie after each worker's first document. For example, 22 kills need at least 32 rows.
    EXPECT_GE(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 10 + kills);
}

// Deletions killed at random moments leave every document, its lines, its
// link, its movement and the counters whole or absent.
TEST(ExpenseCrash, DeletionsKilledAtRandomMomentsLeaveEachDocumentWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    constexpr int kills = 15;
    makeFirm(db);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);
    auto seeder = start(env, 60, QStringLiteral("W1"), false);
    // Every one of the 60 seeded documents must report "saved" before any deletion runs.
    ASSERT_EQ(run(*seeder).filter(QStringLiteral("saved")).size(), 60);

    // Four deletions in a row first: how long one takes.
    auto calibration = start(env, 4, QStringLiteral("W1"), false, QStringLiteral("delete"));
    const double deletionUs = test::timedRun(*calibration) / 4;
    ASSERT_GT(deletionUs, 0) << calibration->readAllStandardError().toStdString();
    // 60 seeded minus the 4 calibration deletions leaves 56, proving that each calibration run
    // deleted one document.
    ASSERT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 56);
    expectConsistent(db);

    test::KillMoments moments = test::KillMoments::among(deletionUs, 3);
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // Each worker is again asked for far more deletions than it can make before the kill.
        auto worker = start(env, 1000, QStringLiteral("W1"), false, QStringLiteral("delete"));
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();

        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        expectConsistent(db);
        if (HasFailure())
            return;
    }
    // Each killed deletion worker removed at least one document, so for example 15 kills leave at
    // most 41.
    EXPECT_LE(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 56 - kills);
}

class ExpenseProcessesTest : public test::EngineTest {};

TEST_P(ExpenseProcessesTest, TheNewestDocumentsAreDeletedWhileAnotherProgramInserts)
{
    test::ensureApplication();
    makeFirm(db());
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 20000);
    auto seeder = start(env, 4, QStringLiteral("W1"), false);
    ASSERT_EQ(run(*seeder).size(), 4);
    // Both workers are brought to ready before either gets "go", so their work overlaps.
    auto insere = start(env, 6, QStringLiteral("W1"), false);
    auto elimina = start(env, 4, QStringLiteral("W1"), false, QStringLiteral("delete"));
    ASSERT_TRUE(waitReady(*insere)) << insere->readAllStandardError().toStdString();
    ASSERT_TRUE(waitReady(*elimina)) << elimina->readAllStandardError().toStdString();
    insere->write("go\n");
    elimina->write("go\n");
    int saved = 0;
    int deleted = 0;
    for (QProcess* p : {insere.get(), elimina.get()}) {
        // Each worker's stdin is closed and awaited in turn. By then both have received "go", so
        // the order of waiting does not serialise them.
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& l : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Any line other than these fails the test and is printed.
            EXPECT_TRUE(l.startsWith(QLatin1String("saved ")) || l == QLatin1String("deleted") || l == QLatin1String("none")
                        || l == QLatin1String("locked") || l == QLatin1String("done"))
                << l.toStdString();
            saved += l.startsWith(QLatin1String("saved ")) ? 1 : 0;
            deleted += l == QLatin1String("deleted") ? 1 : 0;
        }
    }
    // The count is the 4 seeded documents plus the saves minus the deletions. For example, 6 saved
    // and 3 deleted leave 7.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa")), 4 + saved - deleted);
    // No number twice, each counter at the highest number of its kind.
    expectConsistent(db());
}

TEST_P(ExpenseProcessesTest, SeveralProgramsSaveExpensesAndRevenuesOfOneCondominiumAtOnce)
{
    test::ensureApplication();
    makeFirm(db());
    constexpr int kWorkers = 4;
    constexpr int kDocumentos = 6;
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 20000);
    std::vector<std::unique_ptr<QProcess>> workers;
    // Four workers each try six saves in the same condominium, all with the same user.
    for (int i = 0; i < kWorkers; ++i)
        workers.push_back(start(env, kDocumentos, QStringLiteral("W1"), false));
    for (auto& p : workers)
        ASSERT_TRUE(waitReady(*p)) << p->readAllStandardError().toStdString();
    for (auto& p : workers)
        p->write("go\n");
    int despesas = 0;
    int receitas = 0;
    for (auto& p : workers) {
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList lines =
            QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each worker prints six per-document lines plus "done"; `mid` keeps only the six.
        ASSERT_EQ(lines.size(), kDocumentos + 1) << lines.join(QLatin1Char('|')).toStdString();
        for (const QString& l : lines.mid(0, kDocumentos)) {
            EXPECT_TRUE(l.startsWith(QLatin1String("saved ")) || l == QLatin1String("locked")) << l.toStdString();
            // "saved E" lines count as expenses and "saved R" lines as revenues. A "locked" line
            // adds to neither.
            despesas += l.startsWith(QLatin1String("saved E")) ? 1 : 0;
            receitas += l.startsWith(QLatin1String("saved R")) ? 1 : 0;
        }
    }
    // At least one save across all workers must succeed, or the numbering checks below would prove
    // nothing.
    EXPECT_GE(despesas + receitas, 1);

    // Each kind numbered from 1 without a gap or a number twice, its
    // counter at the last; a loser wrote nothing.
    for (const bool receita : {false, true}) {
        const QString coluna = receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa");
        std::vector<int> numeros;
        // The numbers of each kind, read in order, must be exactly 1 to the count saved. For
        // example, 5 expenses need NDespesa values 1, 2, 3, 4 and 5, and a counter of 5.
        db().forEach(QStringLiteral("SELECT %1 AS N FROM TDespesa WHERE E = ? ORDER BY %1").arg(coluna), {receita},
                     [&](const db::Row& r) {
                         numeros.push_back(int(r.integer(u"N")));
                         return true;
                     });
        const int salvos = receita ? receitas : despesas;
        ASSERT_EQ(int(numeros.size()), salvos) << coluna.toStdString();
        for (int i = 0; i < salvos; ++i)
            EXPECT_EQ(numeros[std::size_t(i)], i + 1) << coluna.toStdString();
        // `countOf` here reads the counter's value itself, not a row count.
        EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = 'A'").arg(coluna)), salvos);
    }
    // The check expects two lines per saved document, so 7 documents need 14 lines.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa")), 2 * (despesas + receitas));
    expectConsistent(db());
}

// TEST_P cases run only once the fixture is instantiated, which this macro does.
LUMIRO_BOTH_ENGINES(ExpenseProcessesTest);
