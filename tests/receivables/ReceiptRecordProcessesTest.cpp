// Receipts altered and deleted by programs of their own: killed at random
// moments, and deleted while another program pays the same notices.
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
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

// Checks that altering and deleting receipts keeps the ledger consistent when a worker process is
// killed at random moments, and when another process pays the same notices during a deletion.
// makeFirm seeds one condominium, user rights and an account; notice and pedido build the rows and
// requests that ReceiptSave::grava writes; startWorker launches the worker executable for
// condominium A as U1. After seeding and after every kill, expectConsistent runs SQL queries that
// each must count zero. The crash test times a short worker run first, so the kill moments are
// scaled to how long one operation takes.
std::int64_t count(db::Database& db, const char* sql)
{
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

// Condominium A with its budget and Rita's fraction; transfers post to
// account BPI; user U1 may alter and delete receipts. Rita's key and the
// account's.
std::pair<std::int64_t, std::int64_t> makeFirm(Session& session)
{
    // All setup runs in one transaction and is committed together at the end, so the workers
    // started later see the whole firm.
    db::Database& db = session.db();
    db::Transaction tx(db);
    test::addUser(db, QStringLiteral("U1"), QStringLiteral("Ana"), 1);
    test::setRights(db, QStringLiteral("U1"), QStringLiteral("Recibo"), 1, 1, 0, 1);
    test::setRights(db, QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
    // Later saves in this session run as U1, the user granted rights on receipts just above.
    session.userCode = QStringLiteral("U1");
    SetupRow::write(db, {{QStringLiteral("RT"), true}});
    test::addCondominium(db, QStringLiteral("A"), QStringLiteral("Jardins"));
    test::budget2024(db, QStringLiteral("A"));
    const std::int64_t rita = test::receivingPayer(db, QStringLiteral("Rita"));
    test::receivingFraction(db, QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C"), rita);
    const std::int64_t conta = test::bankAccount(db, QStringLiteral("BPI"), QStringLiteral("111"));
    test::linkAccount(db, QStringLiteral("A"), conta, true);
    tx.commit();
    return {rita, conta};
}

std::int64_t notice(db::Database& db, std::int64_t rita, const char* valor)
{
    // Valor equals Debito, so the notice starts fully owing and its paid part (Valor - Debito) is
    // zero, as expectConsistent requires of a notice with no lines.
    return test::addNotice(db, QStringLiteral("A"), {.dtEmissao = QDate(2024, 1, 1),
                                                     .fraccao = QStringLiteral("   1"),
                                                     .pagador = rita,
                                                     .valor = eur(valor),
                                                     .debito = eur(valor)});
}

receivables::PedidoRecibo pedido(std::int64_t rita, std::int64_t conta)
{
    // A transfer into the firm's account dated 10 June 2024, with the movement on the same day;
    // the caller fills in the notices, credits and note.
    receivables::PedidoRecibo p;
    p.condominio = QStringLiteral("A");
    p.fraccao = QStringLiteral("   1");
    p.codPagador = rita;
    p.nomePagador = QStringLiteral("Rita");
    p.data = QDate(2024, 6, 10);
    p.pagamento.forma = banking::forma::Transferencia;
    p.codConta = conta;
    p.dataMovimento = p.data;
    return p;
}

// What every state of the database must keep, whatever moment an
// alteration or a deletion stopped at: each notice's and credit's paid part
// its lines, lines only of receipts, credit notes only with their receipt,
// the counters at the highest numbers, every posted receipt and note linked
// once to a movement worth the sum of its documents.
void expectConsistent(db::Database& db, bool allPosted = true)
{
    // COALESCE makes a notice with no receipt lines need a paid part of zero; e.g. Valor 10,00 and
    // Debito 6,00 need lines summing to 4,00.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TAviso a WHERE a.Valor - a.Debito <> "
                        "(SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasRecibo l WHERE l.TipoDoc = 'A' AND l.CodDoc = a.CodAviso)"),
              0)
        << "notices whose paid part is not their lines";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TCredito c WHERE c.Valor - c.Credito <> "
                        "(SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasRecibo l WHERE l.TipoDoc = 'C' AND l.CodDoc = c.CodCredito)"),
              0)
        << "credits whose used part is not their lines";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TLinhasRecibo l WHERE NOT EXISTS "
                        "(SELECT 1 FROM TRecibo r WHERE r.CodRecibo = l.CodRecibo)"),
              0)
        << "lines without their receipt";
    // Only credits with NCredito above zero are checked; a NULL or zero number fails the
    // comparison and is skipped.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TCredito c WHERE c.NCredito > 0 AND NOT EXISTS "
                        "(SELECT 1 FROM TRecibo r WHERE r.CodCondominio = c.CodCondominio AND r.NRecibo = c.NRecibo)"),
              0)
        << "a credit note without its receipt";
    // Per condominium, the receipt counter must equal the highest stored receipt number, or 0 once
    // none is left.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TContador c WHERE NRecibo <> "
                        "(SELECT COALESCE(MAX(r.NRecibo), 0) FROM TRecibo r WHERE r.CodCondominio = c.CodCondominio)"),
              0)
        << "the receipt counter apart from the highest number";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TContador c WHERE NCredito <> "
                        "(SELECT COALESCE(MAX(n.NCredito), 0) FROM TCredito n WHERE n.CodCondominio = c.CodCondominio)"),
              0)
        << "the credit counter apart from the highest note";
    // Callers pass false when some receipts are paid by a form that posts no movement, so those
    // receipts may lack a link.
    if (allPosted) {
        // Each receipt must have exactly one link: none means the posting was lost, two means it
        // was posted twice.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TRecibo r WHERE (SELECT COUNT(*) FROM contas.TMovimentosDocumentos d "
                            "WHERE d.NidDocumento = r.CodRecibo AND d.TipoDoc = 'R') <> 1"),
                  0)
            << "a posted receipt without its one movement";
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM contas.TMovimentosDocumentos d WHERE "
                        "(d.TipoDoc = 'R' AND NOT EXISTS (SELECT 1 FROM TRecibo r WHERE r.CodRecibo = d.NidDocumento)) "
                        "OR (d.TipoDoc = 'C' AND NOT EXISTS (SELECT 1 FROM TCredito c WHERE c.CodCredito = d.NidDocumento))"),
              0)
        << "a link of a document that is gone";
    // A movement's value must equal its linked receipts plus its linked credit notes; e.g. a 10,00
    // receipt and a 2,00 note on one movement need 12,00.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM contas.TMovimentos m WHERE m.Valor <> "
                        "(SELECT COALESCE(SUM(r.Valor), 0) FROM contas.TMovimentosDocumentos d "
                        "JOIN TRecibo r ON r.CodRecibo = d.NidDocumento WHERE d.NIDMovimento = m.nid AND d.TipoDoc = 'R') + "
                        "(SELECT COALESCE(SUM(c.Valor), 0) FROM contas.TMovimentosDocumentos d "
                        "JOIN TCredito c ON c.CodCredito = d.NidDocumento WHERE d.NIDMovimento = m.nid AND d.TipoDoc = 'C')"),
              0)
        << "a movement not worth its documents";
}

std::unique_ptr<QProcess> startWorker(const QProcessEnvironment& env, int operations)
{
    // The caller owns the started process and decides whether to wait for it or kill it.
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_RECEIPT_RECORD_WORKER),
             {QStringLiteral("A"), QStringLiteral("U1"), QString::number(operations)});
    return p;
}

} // namespace FILE_LOCAL
} // namespace

// Receipts altered and deleted one after the other and killed at random
// moments leave sound files, each deletion whole or absent.
TEST(ReceiptRecordCrash, KilledAtRandomMomentsEachAlterationAndDeletionIsWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    // Rita's payer key and the account key, used by every request built below.
    const auto [rita, conta] = FILE_LOCAL::makeFirm(t.session());
    // 120 receipts, each paying a notice and using 1,00 of a credit, every
    // other one keeping 2,00 as its credit note.
    {
        // The 500,00 credit covers all 120 uses of 1,00, leaving 380,00.
        db::Transaction tx(db);
        const std::int64_t credito = test::RowBuilder(QStringLiteral("TCredito"))
                                         .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                                         .set(QStringLiteral("CodPagador"), rita)
                                         .set(QStringLiteral("Valor"), eur("500"))
                                         .set(QStringLiteral("Credito"), eur("500"))
                                         .insert(db, QStringLiteral("CodCredito"));
        for (int i = 0; i < 120; ++i) {
            receivables::PedidoRecibo p = FILE_LOCAL::pedido(rita, conta);
            p.avisos = {{FILE_LOCAL::notice(db, rita, "10,00"), QStringLiteral("A"), eur("10,00")}};
            p.creditos = {{credito, QStringLiteral("A"), eur("1,00")}};
            // Odd iterations offer 11,00 against 9,00 due (10,00 notice less 1,00 of credit), so
            // 2,00 is kept as a credit note; 60 receipts get one.
            if (i % 2 == 1)
                p.nota = receivables::ReceiptSave::propostaCredito(p, eur("11,00"));
            ASSERT_FALSE(receivables::ReceiptSave::grava(t.session(), p).recusa);
        }
        tx.commit();
    }
    // Checked before any worker runs, so later failures can only come from the worker.
    FILE_LOCAL::expectConsistent(db);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    // Four operations in a row first: how long one takes.
    auto calibration = FILE_LOCAL::startWorker(env, 4);
    // timedRun's total divided by the four operations gives the time of one operation, in
    // microseconds by its name.
    const double operationUs = test::timedRun(*calibration) / 4;
    ASSERT_GT(operationUs, 0) << calibration->readAllStandardError().toStdString();
    // The four calibration operations leave 118 of the 120 receipts, which is the baseline for the
    // final check.
    ASSERT_EQ(FILE_LOCAL::count(db, "SELECT COUNT(*) FROM TRecibo"), 118);

    test::KillMoments moments = test::KillMoments::among(operationUs, 3);
    // The seed is attached to every failure message in this test.
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    const int kills = test::killCount(20, 25);
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // A thousand operations keep the worker busy past any kill moment, so each run is cut off
        // mid-way.
        auto worker = FILE_LOCAL::startWorker(env, 1000);
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();

        // The cast holds because this session is built on the SQLite backend only.
        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        FILE_LOCAL::expectConsistent(db);
        // Stops at the first inconsistent state, so one fault is not repeated in every later kill.
        if (HasFailure())
            return;
    }
    // At least one killed run must still have committed a deletion, otherwise the kills never
    // reached the work.
    EXPECT_LT(FILE_LOCAL::count(db, "SELECT COUNT(*) FROM TRecibo"), 118);
}

class ReceiptRecordProcessesTest : public test::EngineTest {};

// A receipt deleted while another program pays the same notices: whichever
// goes first, each notice's paid part stays the lines still standing.
TEST_P(ReceiptRecordProcessesTest, AReceiptDeletedWhileAnotherProgramPaysItsNotices)
{
    test::ensureApplication();
    const auto [rita, conta] = FILE_LOCAL::makeFirm(session());
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 20000);
    // One record is reused across the four rounds; each round creates its own notices and receipt,
    // so the rounds do not share amounts.
    receivables::ReceiptRecord record(session());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::int64_t n1 = FILE_LOCAL::notice(db(), rita, "10,00");
        const std::int64_t n2 = FILE_LOCAL::notice(db(), rita, "8,00");
        receivables::PedidoRecibo p = FILE_LOCAL::pedido(rita, conta);
        // Pays 4,00 of 10,00 and 3,00 of 8,00, leaving 6,00 and 5,00 owing, the amounts the other
        // program pays.
        p.avisos = {{n1, QStringLiteral("A"), eur("4,00")}, {n2, QStringLiteral("A"), eur("3,00")}};
        const receivables::ResultadoRecibo saved = receivables::ReceiptSave::grava(session(), p);
        ASSERT_FALSE(saved.recusa);
        const std::optional<receivables::ReciboForm> form =
            record.read(QString::number(saved.recibos.at(0).codRecibo));
        ASSERT_TRUE(form);

        // The other program pays what it listed as owing: 6,00 and 5,00.
        QProcess payer;
        payer.setProcessEnvironment(env);
        // Arguments: condominium, payer key, payment date, the two notice keys comma-separated,
        // and W1.
        payer.start(QStringLiteral(LUMIRO_RECEIPTS_WORKER),
                    {QStringLiteral("A"), QString::number(rita), QStringLiteral("2024-06-10"),
                     QString::number(n1) + QLatin1Char(',') + QString::number(n2), QStringLiteral("W1")});
        // The payer must be ready before "go" is sent, so its payment and the deletion below run
        // at the same time.
        ASSERT_TRUE(waitReady(payer)) << payer.readAllStandardError().toStdString();
        payer.write("go\n");
        ASSERT_TRUE(payer.waitForBytesWritten(10000));
        EXPECT_TRUE(record.remove(*form).isDone());
        payer.closeWriteChannel();
        // Waits up to two minutes; a payer that hangs fails the round instead of blocking the
        // suite.
        ASSERT_TRUE(payer.waitForFinished(120000));
        ASSERT_EQ(payer.exitCode(), 0) << payer.readAllStandardError().toStdString();

        // Whichever committed first, each notice's paid part must equal the receipt lines still
        // standing.
        for (const std::int64_t a : {n1, n2}) {
            const std::optional<db::Row> row = db().queryOne(
                QStringLiteral("SELECT Valor - Debito AS Pago, (SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasRecibo l "
                               "WHERE l.TipoDoc = 'A' AND l.CodDoc = TAviso.CodAviso) AS Linhas "
                               "FROM TAviso WHERE CodAviso = ?"),
                {a});
            ASSERT_TRUE(row);
            EXPECT_EQ(row->money(u"Pago"), row->money(u"Linhas")) << a;
        }
    }
    // The other program's receipts are paid by cheque, which posts nothing.
    FILE_LOCAL::expectConsistent(db(), false);
}

// The suite runs once for each engine the macro supplies.
LUMIRO_BOTH_ENGINES(ReceiptRecordProcessesTest);
