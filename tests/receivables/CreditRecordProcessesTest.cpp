// Credits entered and deleted by programs of their own: killed at random
// moments, and a credit deleted while another program's receipt uses it.
#include "receivables/CreditRecord.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using lumiro::test::eur;
using lumiro::test::waitReady;
using lumiro::test::workerEnvironment;

namespace {
namespace FILE_LOCAL {

std::int64_t count(db::Database& db, const char* sql)
{
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

struct Firm {
    std::int64_t rita = 0;
    std::int64_t conta = 0;
};

// Condominium A with its budget and Rita's fraction 1; transfers post to
// BPI; user U1 may insert and delete credits.
Firm makeFirm(Session& session)
{
    db::Database& db = session.db();
    db::Transaction tx(db);
    test::addUser(db, QStringLiteral("U1"), QStringLiteral("Ana"), 1);
    test::setRights(db, QStringLiteral("U1"), QStringLiteral("Credito"), 1, 1, 1, 1);
    session.userCode = QStringLiteral("U1");
    SetupRow::write(db, {{QStringLiteral("RT"), true}});
    test::addCondominium(db, QStringLiteral("A"), QStringLiteral("Jardins"));
    test::budget2024(db, QStringLiteral("A"));
    Firm f;
    f.rita = test::receivingPayer(db, QStringLiteral("Rita"));
    test::receivingFraction(db, QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C"), f.rita);
    f.conta = test::bankAccount(db, QStringLiteral("BPI"), QStringLiteral("111"));
    test::linkAccount(db, QStringLiteral("A"), f.conta, true);
    tx.commit();
    return f;
}

// Every credit whole with its movement link, no link of a credit gone, the
// counter at the highest number, no receipt line of a credit gone.
void expectConsistent(db::Database& db)
{
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TCredito c WHERE (SELECT COUNT(*) FROM contas.TMovimentosDocumentos d "
                        "WHERE d.NidDocumento = c.CodCredito AND d.TipoDoc = 'C') <> 1"),
              0)
        << "a credit without its one movement";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM contas.TMovimentosDocumentos d WHERE d.TipoDoc = 'C' AND NOT EXISTS "
                        "(SELECT 1 FROM TCredito c WHERE c.CodCredito = d.NidDocumento)"),
              0)
        << "a link of a credit that is gone";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM contas.TMovimentos m WHERE m.Valor <> "
                        "(SELECT COALESCE(SUM(c.Valor), 0) FROM contas.TMovimentosDocumentos d "
                        "JOIN TCredito c ON c.CodCredito = d.NidDocumento WHERE d.NIDMovimento = m.nid AND d.TipoDoc = 'C')"),
              0)
        << "a movement not worth its credit";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TContador c WHERE NCredito <> "
                        "(SELECT COALESCE(MAX(n.NCredito), 0) FROM TCredito n WHERE n.CodCondominio = c.CodCondominio)"),
              0)
        << "the credit counter apart from the highest number";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM (SELECT NCredito FROM TCredito GROUP BY CodCondominio, NCredito "
                        "HAVING COUNT(*) > 1) d"),
              0)
        << "a credit number given twice";
}

std::unique_ptr<QProcess> startWorker(const QProcessEnvironment& env, const Firm& firm, int operations)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_RECEIPT_RECORD_WORKER),
             {QStringLiteral("A"), QStringLiteral("U1"), QString::number(operations), QStringLiteral("credits"),
              QString::number(firm.rita), QStringLiteral("1"), QString::number(firm.conta)});
    return p;
}

} // namespace FILE_LOCAL
} // namespace

// Credits entered and deleted one after the other and killed at random
// moments: each credit whole or absent with its movement link.
TEST(CreditRecordCrash, KilledAtRandomMomentsEachCreditIsWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    const FILE_LOCAL::Firm firm = FILE_LOCAL::makeFirm(t.session());
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    auto calibration = FILE_LOCAL::startWorker(env, firm, 6);
    const double operationUs = test::timedRun(*calibration) / 6;
    ASSERT_GT(operationUs, 0) << calibration->readAllStandardError().toStdString();
    ASSERT_EQ(FILE_LOCAL::count(db, "SELECT COUNT(*) FROM TCredito"), 2);
    FILE_LOCAL::expectConsistent(db);

    test::KillMoments moments = test::KillMoments::among(operationUs, 3);
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    const int kills = test::killCount(20, 25);
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        auto worker = FILE_LOCAL::startWorker(env, firm, 1000);
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();

        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        FILE_LOCAL::expectConsistent(db);
        if (HasFailure())
            return;
    }
    EXPECT_GT(FILE_LOCAL::count(db, "SELECT COUNT(*) FROM TCredito"), 2);
}

class CreditRecordProcessesTest : public test::EngineTest {};

// A credit deleted while another program's receipt uses it: never a
// receipt line of a credit that is gone; the loser of the two changed
// nothing.
TEST_P(CreditRecordProcessesTest, ACreditDeletedWhileAReceiptUsesIt)
{
    test::ensureApplication();
    const FILE_LOCAL::Firm firm = FILE_LOCAL::makeFirm(session());
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 20000);
    receivables::CreditRecord record(session(), QStringLiteral("A"));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::addNotice(db(), QStringLiteral("A"), {.dtEmissao = QDate(2024, 1, 1),
                                                    .fraccao = QStringLiteral("   1"),
                                                    .pagador = firm.rita,
                                                    .valor = eur("10"),
                                                    .debito = eur("10")});
        receivables::CreditoForm f = record.cleared(records::Mode::Insert, {});
        f.fraccao = QStringLiteral("1");
        f.codPagador = firm.rita;
        f.pagador = QStringLiteral("Rita");
        f.data = QStringLiteral("10-06-2024");
        f.valor = QStringLiteral("5");
        f.forma = banking::forma::Transferencia;
        f.codConta = firm.conta;
        const records::Result saved = record.save(records::Mode::Insert, f);
        ASSERT_TRUE(saved.isDone());
        const std::optional<receivables::CreditoForm> credit = record.read(saved.key);
        ASSERT_TRUE(credit);

        // The other program pays the notice with up to 3,00 of the credit.
        QProcess payer;
        payer.setProcessEnvironment(env);
        payer.start(QStringLiteral(LUMIRO_RECEIPTS_WORKER), {QStringLiteral("A"), QString::number(firm.rita),
                                                             QStringLiteral("2024-06-10"), QStringLiteral("loop:1"),
                                                             QStringLiteral("W1")});
        ASSERT_TRUE(waitReady(payer)) << payer.readAllStandardError().toStdString();
        payer.write("go\n");
        ASSERT_TRUE(payer.waitForBytesWritten(10000));
        const records::Result r = record.remove(*credit);
        if (!r.isDone()) {
            EXPECT_EQ(r.refusal.textId, txt::ExistemRecibosComEsteCreditoAssociado);
        }
        payer.closeWriteChannel();
        ASSERT_TRUE(payer.waitForFinished(120000));
        // A receipt refused whole because its credit went is the other
        // outcome: the worker then ends with the error.
        EXPECT_EQ(FILE_LOCAL::count(db(), "SELECT COUNT(*) FROM TLinhasRecibo l WHERE l.TipoDoc = 'C' AND NOT EXISTS "
                                          "(SELECT 1 FROM TCredito c WHERE c.CodCredito = l.CodDoc)"),
                  0);
        // The credit, when it stayed, lost exactly what its lines took.
        if (!r.isDone()) {
            const std::optional<db::Row> c = db().queryOne(
                QStringLiteral("SELECT Valor - Credito AS Usado, (SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasRecibo l "
                               "WHERE l.TipoDoc = 'C' AND l.CodDoc = TCredito.CodCredito) AS Linhas "
                               "FROM TCredito WHERE CodCredito = ?"),
                {saved.key.toLongLong()});
            ASSERT_TRUE(c);
            EXPECT_EQ(c->money(u"Usado"), c->money(u"Linhas"));
        }
        // Nothing left to pay or use in the next round.
        db().exec(QStringLiteral("UPDATE TAviso SET Debito = 0"));
        db().exec(QStringLiteral("UPDATE TCredito SET Credito = 0"));
    }
    EXPECT_EQ(FILE_LOCAL::count(db(), "SELECT COUNT(*) FROM TLinhasRecibo l WHERE l.TipoDoc = 'C' AND NOT EXISTS "
                                      "(SELECT 1 FROM TCredito c WHERE c.CodCredito = l.CodDoc)"),
              0);
}

LUMIRO_BOTH_ENGINES(CreditRecordProcessesTest);
