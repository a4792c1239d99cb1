/*
 * Tests two numbering layers on both database engines. Numbering reads and moves a per-condominium
 * counter in TContador against the highest stored document number of each kind. DocumentNumbering
 * wraps those calls with log banners and throws NumberingError on a mismatch. The fixture gives
 * each test a workstation log in a temporary folder and one condominium; its helpers set or read
 * counter columns, insert documents of each kind and read the log back by line. Most tests open a
 * db::Transaction and either commit it or let its rollback show that a refused or failed attempt
 * leaves nothing behind.
 */
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/SetupRow.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

// Enables the codec declarations of the SQLCipher header, which supplies the raw handle calls used
// to cut off the embedded engine.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

const QString kCond = QStringLiteral("0001");

} // namespace

class NumberingTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base fixture skipped the test, no log or condominium is set up.
        if (IsSkipped())
            return;
        log_ = std::make_unique<WorkstationLog>(db(), logDir_.path(), QStringLiteral("PC01"));
        test::addCondominium(db(), kCond, QStringLiteral("Edifício Sol"));
    }

    void setCounter(const char* column, const db::Value& value)
    {
        // The column name is spliced into the SQL, so only fixed column names are passed. The
        // value is bound and may be null.
        db().exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = ?").arg(QLatin1String(column)),
                  {value, kCond});
    }
    std::int64_t counter(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = ?").arg(QLatin1String(column)),
                           {kCond})
            .toInt();
    }
    void addReceipts(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            test::addReceipt(db(), kCond, {.numero = n});
    }
    void addDocument(int tipo, int number)
    {
        // NDespesa and NReceita share TDespesa and are told apart by E, 0 for an expense and 1 for
        // a revenue; an unknown tipo inserts nothing.
        switch (tipo) {
        case ContadorRecibo: addReceipts(number, number); break;
        case ContadorAviso:
            test::addNotice(db(), kCond, {.numero = number});
            break;
        case ContadorCredito:
            db().exec(QStringLiteral("INSERT INTO TCredito (NCredito, CodCondominio) VALUES (?, ?)"), {number, kCond});
            break;
        case ContadorDespesa:
            db().exec(QStringLiteral("INSERT INTO TDespesa (NDespesa, CodCondominio, E) VALUES (?, ?, 0)"), {number, kCond});
            break;
        case ContadorReceita:
            db().exec(QStringLiteral("INSERT INTO TDespesa (NReceita, CodCondominio, E) VALUES (?, ?, 1)"), {number, kCond});
            break;
        }
    }
    QStringList logLines() const
    {
        QFile f(log_->filePath());
        // A missing file gives an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString all = QString::fromUtf8(f.readAll());
        // Every line ends in CRLF, so the final terminator is chopped before splitting. A log
        // ending in a blank line therefore still yields a trailing empty string.
        EXPECT_TRUE(all.isEmpty() || all.endsWith(QLatin1String("\r\n")));
        all.chop(2);
        return all.split(QStringLiteral("\r\n"));
    }
    void clearLog() { QFile::remove(log_->filePath()); }
    void setLogging(bool on) { SetupRow::write(db(), {{QStringLiteral("writeLogs"), on}}); }

    QTemporaryDir logDir_;
    std::unique_ptr<WorkstationLog> log_;
};
LUMIRO_BOTH_ENGINES(NumberingTest);

TEST_P(NumberingTest, IncrementIssuesOnlyWhenTheCounterEqualsTheHighestStoredNumber)
{
    struct Case {
        int tipo;
        const char* column;
        int counter;
        std::vector<int> stored;   // numbers of the kind already stored
        int expected;
        int counterAfter;
    };
    // A counter equal to the highest stored number, or any counter with nothing stored, moves up
    // by one and returns the new number. A counter ahead of or behind the highest returns -1 and
    // stays put. Gaps below the highest, as in credits 1 and 3, do not matter.
    const Case cases[] = {
        {ContadorRecibo, "NRecibo", 0, {}, 1, 1},
        {ContadorRecibo, "NRecibo", 500, {}, 501, 501},
        {ContadorRecibo, "NRecibo", 12, {11, 12}, 13, 13},
        {ContadorRecibo, "NRecibo", 12, {10, 11}, -1, 12},
        {ContadorRecibo, "NRecibo", 12, {12, 13}, -1, 12},
        {ContadorAviso, "NAviso", 7, {7}, 8, 8},
        {ContadorAviso, "NAviso", 7, {6}, -1, 7},
        {ContadorCredito, "NCredito", 3, {1, 3}, 4, 4},
        {ContadorDespesa, "NDespesa", 40, {40}, 41, 41},
        {ContadorReceita, "NReceita", 5, {5}, 6, 6},
        {ContadorReceita, "NReceita", 5, {4}, -1, 5},
    };
    Numbering numbering(db(), *log_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " counter " + std::to_string(c.counter));
        // Each case runs in its own transaction that is rolled back, so its counter and documents
        // never reach the next case.
        db::Transaction tx(db());
        setCounter(c.column, c.counter);
        for (int n : c.stored)
            addDocument(c.tipo, n);
        EXPECT_EQ(numbering.incrementaContador(c.tipo, kCond), c.expected);
        EXPECT_EQ(counter(c.column), c.counterAfter);
        tx.rollback();
    }
}

TEST_P(NumberingTest, ExpensesAndRevenuesCountApart)
{
    Numbering numbering(db(), *log_);
    addDocument(ContadorDespesa, 40);
    setCounter("NDespesa", 40);
    db::Transaction tx(db());
    // Expense 40 does not move the revenue count: revenues, with none stored, start at 1.
    EXPECT_EQ(numbering.incrementaContador(ContadorReceita, kCond), 1);
    EXPECT_EQ(numbering.incrementaContador(ContadorDespesa, kCond), 41);
    addDocument(ContadorReceita, 1);
    addDocument(ContadorDespesa, 41);
    EXPECT_EQ(numbering.verificaContador(ContadorReceita, kCond), 1);
    EXPECT_EQ(numbering.verificaContador(ContadorDespesa, kCond), 41);
    tx.commit();
}

TEST_P(NumberingTest, NullCounterOrUnknownKindGiveMinusOne)
{
    Numbering numbering(db(), *log_);
    setCounter("NRecibo", nullptr);
    db::Transaction tx(db());
    // A null counter gives -1 for both increment and check and stays null. An unknown kind and a
    // condominium without a counter row also give -1.
    EXPECT_EQ(numbering.incrementaContador(ContadorRecibo, kCond), -1);
    EXPECT_EQ(numbering.verificaContador(ContadorRecibo, kCond), -1);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = ?"), {kCond}).isNull());
    EXPECT_EQ(numbering.incrementaContador(7, kCond), -1);
    EXPECT_EQ(numbering.incrementaContador(ContadorRecibo, QStringLiteral("9999")), -1);
    // The set-back does not read the counter: it sets it as usual.
    addReceipts(1, 3);
    // With receipts 1 to 3 stored, setting back from 3 writes and returns 2, even though the
    // counter was null.
    EXPECT_EQ(numbering.repoeContador(ContadorRecibo, kCond, 3), 2);
    EXPECT_EQ(numbering.repoeContador(9, kCond, 3), -1);
    tx.commit();
    EXPECT_EQ(counter("NRecibo"), 2);
}

TEST_P(NumberingTest, VerifySeesTheUpdateOfItsOwnTransaction)
{
    Numbering numbering(db(), *log_);
    setCounter("NRecibo", 12);
    addReceipts(1, 12);
    db::Transaction tx(db());
    const int n = numbering.incrementaContador(ContadorRecibo, kCond);
    ASSERT_EQ(n, 13);
    // Before the document is written, the counter is ahead of the documents.
    EXPECT_EQ(numbering.verificaContador(ContadorRecibo, kCond), -1);
    addReceipts(13, 13);
    EXPECT_EQ(numbering.verificaContador(ContadorRecibo, kCond), 13);
    // Rollback returns the counter to 12, undoing the increment.
    tx.rollback();
    EXPECT_EQ(counter("NRecibo"), 12);
}

TEST_P(NumberingTest, LogLinesOfIssuingAndSettingBack)
{
    Numbering numbering(db(), *log_);
    setCounter("NRecibo", 12);
    addReceipts(1, 12);
    {
        db::Transaction tx(db());
        numbering.incrementaContador(ContadorRecibo, kCond);
        tx.commit();
    }
    // Expected lines are compared verbatim, spacing included, so any change in the logged text
    // shows here.
    EXPECT_EQ(logLines(), (QStringList{
                              QStringLiteral("Contador: 12"),
                              QStringLiteral("Max Recibo: 12"),
                              QStringLiteral("UPDATE TContador SET NRecibo=13 WHERE CodCondominio ='0001'"),
                              QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio='0001'"),
                              QStringLiteral("Contador Actualizado: 13"),
                          }));
    clearLog();
    setCounter("NRecibo", 12);
    {
        db::Transaction tx(db());
        db().exec(QStringLiteral("DELETE FROM TRecibo WHERE NRecibo = 12"));
        // With receipt 12 deleted the counter is ahead of the highest, 11: the increment logs -1,
        // and the set-back from 12 logs the new highest and writes 11.
        EXPECT_EQ(numbering.incrementaContador(ContadorRecibo, kCond), -1);
        EXPECT_EQ(numbering.repoeContador(ContadorRecibo, kCond, 12), 11);
        tx.commit();
    }
    EXPECT_EQ(logLines(), (QStringList{
                              QStringLiteral("Contador: 12"),
                              QStringLiteral("Max Recibo: 11"),
                              QStringLiteral("Contador Actualizado: -1"),
                              QStringLiteral("MAX Recibo: 11"),
                              QStringLiteral("UPDATE TContador SET NRecibo= 11 WHERE CodCondominio='0001'"),
                              QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio='0001'"),
                              QStringLiteral("Contador Actualizado: 11"),
                          }));
    clearLog();
    {
        db::Transaction tx(db());
        EXPECT_EQ(numbering.incrementaContador(ContadorReceita, kCond), 1);
        EXPECT_EQ(numbering.repoeContador(ContadorAviso, kCond, 1), 0);
        setCounter("NCredito", nullptr);
        EXPECT_EQ(numbering.incrementaContador(ContadorCredito, kCond), -1);
        EXPECT_EQ(numbering.incrementaContador(5, kCond), -1);
        tx.commit();
    }
    // A kind with nothing stored logs Vazio for the maximum. A null counter logs its own spaced
    // form of the Contador line.
    EXPECT_EQ(logLines(), (QStringList{
                              QStringLiteral("Contador: 0"),
                              QStringLiteral("Max Receita: Vazio"),
                              QStringLiteral("UPDATE TContador SET NReceita=1 WHERE CodCondominio ='0001'"),
                              QStringLiteral("Contador Actualizado: 1"),
                              QStringLiteral("MAX aviso: 0"),
                              QStringLiteral("UPDATE TContador SET Naviso= 0 WHERE CodCondominio='0001'"),
                              QStringLiteral("SELECT Naviso FROM TContador WHERE CodCondominio='0001'"),
                              QStringLiteral("Contador Actualizado: 0"),
                              QStringLiteral("Contador : -1"),
                              QStringLiteral("Contador Actualizado: -1"),
                          }));
}

TEST_P(NumberingTest, WithLoggingOffNothingIsWrittenAndResultsAreTheSame)
{
    // With writeLogs false, issue, confirm, closing the banner and the set-back behave as usual,
    // but no log file is created.
    setLogging(false);
    Numbering numbering(db(), *log_);
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    {
        db::Transaction tx(db());
        const int n = writer.issue(ContadorRecibo, kCond, QStringLiteral("Recebimento por Fracção"));
        EXPECT_EQ(n, 1);
        addReceipts(n, n);
        writer.confirm(ContadorRecibo, kCond, n);
        tx.commit();
        writer.closeBanner();
    }
    db::Transaction tx(db());
    EXPECT_EQ(numbering.repoeContador(ContadorRecibo, kCond, 1), 0);
    tx.commit();
    EXPECT_FALSE(QFile::exists(log_->filePath()));
}

TEST_P(NumberingTest, WriterIssuesWritesAndChecksInOneTransaction)
{
    setCounter("NRecibo", 12);
    addReceipts(1, 12);
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    {
        db::Transaction tx(db());
        const int n = writer.issue(ContadorRecibo, kCond, QStringLiteral("Recebimento por Fracção"));
        ASSERT_EQ(n, 13);
        addReceipts(n, n);
        writer.confirm(ContadorRecibo, kCond, n);
        tx.commit();
        writer.closeBanner();
    }
    EXPECT_EQ(counter("NRecibo"), 13);
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 6);
    // The banner opens with 26 asterisks, the title, a Data line, the user, the condominium and
    // the counter before the increment. It closes with asterisks and a blank line.
    EXPECT_EQ(lines[0], QString(26, QLatin1Char('*')));
    EXPECT_EQ(lines[1], QStringLiteral("Recebimento por Fracção"));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("Data: ")));
    EXPECT_EQ(lines[3], QStringLiteral("Utilizador: AB"));
    EXPECT_EQ(lines[4], QStringLiteral("Condominio: 0001"));
    EXPECT_EQ(lines[5], QStringLiteral("Contador: 12"));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QString(26, QLatin1Char('*')), QString()}));
}

TEST_P(NumberingTest, RefusedNumbersRollBackWhole)
{
    setCounter("NRecibo", 12);
    addReceipts(1, 11);
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    // The counter is ahead of the stored receipts: no number.
    try {
        db::Transaction tx(db());
        writer.issue(ContadorRecibo, kCond, QStringLiteral("Recebimento por Fracção"));
        FAIL() << "a number was issued";
    } catch (const NumberingError& e) {
        // Refusals carry the number 13500.
        EXPECT_EQ(e.number(), 13500);
    }
    // A refused issue leaves no banner open. The uncommitted transaction is rolled back as the try
    // block unwinds, so the counter stays 12.
    EXPECT_FALSE(writer.bannerOpen());
    EXPECT_EQ(counter("NRecibo"), 12);

    // A document written meanwhile with a higher number: the check after the
    // write refuses and the rollback takes the counter and the receipt back.
    setCounter("NRecibo", 11);
    try {
        db::Transaction tx(db());
        const int n = writer.issue(ContadorRecibo, kCond, QStringLiteral("Recebimento por Fracção"));
        ASSERT_EQ(n, 12);
        // Receipts 12 and 13 are written, so at confirm the highest stored, 13, is past the
        // counter 12.
        addReceipts(n, n + 1);
        writer.confirm(ContadorRecibo, kCond, n);
        FAIL() << "the check accepted a counter behind the documents";
    } catch (const NumberingError& e) {
        EXPECT_EQ(e.number(), 13500);
    }
    EXPECT_EQ(counter("NRecibo"), 11);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), 11);
}

TEST_P(NumberingTest, CondominiumWithoutCounterRowGetsNoDocument)
{
    const QString other = QStringLiteral("0002");
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    db::Transaction tx(db());
    // Without a counter row, issue returns 0 instead of throwing, and confirm refuses that 0.
    const int n = writer.issue(ContadorAviso, other, QStringLiteral("Avisos Avulso"));
    EXPECT_EQ(n, 0);
    EXPECT_THROW(writer.confirm(ContadorAviso, other, n), NumberingError);
}

TEST_P(NumberingTest, DeletingTheNewestDocumentSetsTheCounterBack)
{
    struct Case {
        int highest;   // receipts 1..highest exist, counter = highest
        int deleted;
        std::optional<int> setBack;
        int counterAfter;
    };
    const Case cases[] = {
        {13, 13, 12, 12},
        {1, 1, 0, 0},
        {13, 7, std::nullopt, 13},
    };
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        db().exec(QStringLiteral("DELETE FROM TRecibo"));
        addReceipts(1, c.highest);
        setCounter("NRecibo", c.highest);
        // The deletion banner, with the receipt's CodRecibo, is written before the transaction
        // opens.
        const QString cod = db().scalar(QStringLiteral("SELECT CodRecibo FROM TRecibo WHERE NRecibo = ?"), {c.deleted}).toText();
        writer.deletionBanner(QStringLiteral("Apagar Recibo sem creditos"), kCond, c.deleted, cod);
        db::Transaction tx(db());
        // setBack returns the new counter only when the deleted receipt is the newest; otherwise
        // it returns nullopt and the counter stays. checkAfterDeletion accepts either.
        const auto setBack = writer.setBack(ContadorRecibo, kCond, c.deleted);
        EXPECT_EQ(setBack, c.setBack);
        db().exec(QStringLiteral("DELETE FROM TRecibo WHERE NRecibo = ?"), {c.deleted});
        EXPECT_TRUE(writer.checkAfterDeletion(ContadorRecibo, kCond, setBack));
        tx.commit();
        writer.closeBanner();
        EXPECT_EQ(counter("NRecibo"), c.counterAfter);
    }
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("NDoc a eliminar: 13")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Apagar Recibo sem creditos")));
}

TEST_P(NumberingTest, NoticeCounterFollowsTheSurvivingNotices)
{
    Numbering numbering(db(), *log_);
    for (int n : {1, 2, 3, 5})
        addDocument(ContadorAviso, n);
    setCounter("NAviso", 9);
    // The counter follows the highest surviving notice, 5 despite the gap at 4, and 0 when none is
    // left. A condominium without a counter row gets no row.
    numbering.acertaContadorAvisos(kCond);
    EXPECT_EQ(counter("NAviso"), 5);
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    numbering.acertaContadorAvisos(kCond);
    EXPECT_EQ(counter("NAviso"), 0);
    numbering.acertaContadorAvisos(QStringLiteral("0002"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TContador")).toInt(), 1);
}

TEST_P(NumberingTest, ReceiptAndCreditNoteShareOneTransaction)
{
    setCounter("NRecibo", 4);
    addReceipts(1, 4);
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    {
        db::Transaction tx(db());
        const int receipt = writer.issue(ContadorRecibo, kCond, QStringLiteral("Recebimento por Fracção"));
        addReceipts(receipt, receipt);
        // next numbers the credit note inside the receipt's banner, so the log holds one banner
        // for both.
        const int credit = writer.next(ContadorCredito, kCond);
        addDocument(ContadorCredito, credit);
        writer.confirm(ContadorRecibo, kCond, receipt);
        writer.confirm(ContadorCredito, kCond, credit);
        EXPECT_EQ(receipt, 5);
        EXPECT_EQ(credit, 1);
        tx.commit();
        writer.closeBanner();
    }
    EXPECT_EQ(counter("NCredito"), 1);
    const QStringList lines = logLines();
    EXPECT_EQ(lines.count(QString(26, QLatin1Char('*'))), 2); // one banner, opened and closed
    EXPECT_TRUE(lines.contains(QStringLiteral("Max Credito: Vazio")));
}

namespace {

// Cuts the numbering off at the counter update: the server's connection is
// ended by its administrator, the embedded engine's statement is interrupted.
void sqliteInterrupt(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Fails the calling statement with SQLITE_INTERRUPT, as an interrupted statement would.
    sqlite3_result_error(ctx, "interrupted", -1);
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
}

void cutOffAtTheCounterUpdate(db::Database& db)
{
    // On SQLite the function and TEMP trigger exist on this connection only. On Postgres the row
    // trigger makes the server end the session that runs the update.
    if (auto* sqlite = dynamic_cast<db::SqliteDatabase*>(&db)) {
        sqlite3_create_function_v2(sqlite->handle(), "corta", 0, SQLITE_UTF8, nullptr, sqliteInterrupt, nullptr, nullptr,
                                   nullptr);
        db.exec(QStringLiteral("CREATE TEMP TRIGGER corta BEFORE UPDATE ON main.TContador BEGIN SELECT corta(); END"));
    } else {
        db.exec(QStringLiteral("CREATE FUNCTION corta() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$"));
        db.exec(QStringLiteral("CREATE TRIGGER corta BEFORE UPDATE ON TContador FOR EACH ROW EXECUTE FUNCTION corta()"));
    }
}

} // namespace

TEST_P(NumberingTest, AFailureOfTheEngineIsReportedAsItselfNotAsAnAnomaly)
{
    setCounter("NRecibo", 4);
    addReceipts(1, 4);
    cutOffAtTheCounterUpdate(db());
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    try {
        db::Transaction tx(db());
        const int n = writer.issue(ContadorRecibo, kCond, QStringLiteral("Recebimento por Fracção"));
        FAIL() << "number " << n << " issued";
    } catch (const NumberingError&) {
        FAIL() << "an engine failure was reported as a numbering anomaly";
    } catch (const db::DbError& e) {
        // The engine failure reaches the caller as db::DbError: the interrupted embedded statement
        // maps to Cancelled, the ended server session to DiskError.
        EXPECT_EQ(e.legacyNumber(), GetParam() == db::Backend::Postgres ? db::legacy::DiskError : db::legacy::Cancelled)
            << e.engineCode().toStdString() << " " << e.engineMessage().toStdString();
        // trataErro's text starts with the caller's code and the legacy number.
        const ErrorMessage m = trataErro(QStringLiteral("1000"), e, 0, QStringLiteral("suporte@example.pt"));
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Erro 1000, VB-%1\n").arg(e.legacyNumber()))) << m.text.toStdString();
        // The banner closes with the engine's own words; a second close (the
        // writer's outer handler) writes nothing more.
        writer.closeBanner(e);
        const QStringList closed = logLines();
        writer.closeBanner(std::runtime_error("again"));
        EXPECT_EQ(logLines(), closed);
        ASSERT_GE(closed.size(), 4);
        const QStringList last = closed.mid(closed.size() - 4);
        EXPECT_EQ(last[0], QStringLiteral("Entrou em errorHandler"));
        // The log keeps a message of several lines on one.
        EXPECT_TRUE(last[1].startsWith(e.engineMessage().section(QLatin1Char('\n'), 0, 0))) << last[1].toStdString();
        EXPECT_EQ(last.mid(2), (QStringList{WorkstationLog::asterisks(), QString()}));
    }
    // Nothing of the attempt is stored.
    auto fresh = folder().open();
    EXPECT_EQ(fresh->scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = ?"), {kCond}).toInt(), 4);
}

TEST_P(NumberingTest, ABlockOfNumbersIsCheckedBeforeTheFirstAndAfterTheLast)
{
    setLogging(true);
    setCounter("NAviso", 7);
    addDocument(ContadorAviso, 7);
    DocumentNumbering writer(db(), *log_, QStringLiteral("AB"));
    {
        db::Transaction tx(db());
        writer.runBanner(QStringLiteral("Processamento em lote"));
        // nextBlock reserves three numbers at once: it returns the first, 8, and moves the counter
        // straight to 10. confirm is then given the block's last number.
        const int first = writer.nextBlock(ContadorAviso, kCond, 3);
        EXPECT_EQ(first, 8);
        EXPECT_EQ(counter("NAviso"), 10);
        for (int n = first; n < first + 3; ++n)
            addDocument(ContadorAviso, n);
        writer.confirm(ContadorAviso, kCond, first + 2);
        tx.commit();
        writer.closeBanner();
    }
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[1], QStringLiteral("Processamento em lote"));
    EXPECT_EQ(lines[3], QStringLiteral("Utilizador: AB"));
    EXPECT_EQ(lines[4], QStringLiteral("Contador: 7")) << "no condominium line in a run's banner";
    EXPECT_TRUE(lines.contains(QStringLiteral("Contador Actualizado: 10")));

    // A block whose last document is missing, or a counter behind the stored
    // notices, is refused and rolled back whole.
    try {
        db::Transaction tx(db());
        // Only the first of two notices is written, so confirming the last, first + 1, throws and
        // the counter returns to 10.
        const int first = writer.nextBlock(ContadorAviso, kCond, 2);
        addDocument(ContadorAviso, first);
        writer.confirm(ContadorAviso, kCond, first + 1);
        FAIL() << "a short block was accepted";
    } catch (const NumberingError&) {
    }
    EXPECT_EQ(counter("NAviso"), 10);
    setCounter("NAviso", 9);
    {
        db::Transaction tx(db());
        // Counter 9 is behind the stored notice 10, so nextBlock refuses before issuing; the
        // transaction ends uncommitted.
        EXPECT_THROW(writer.nextBlock(ContadorAviso, kCond, 2), NumberingError);
    }
    EXPECT_EQ(counter("NAviso"), 9);
    // No counter row: refused at once.
    db::Transaction tx(db());
    // Unlike issue, which returns 0 for a missing counter row, nextBlock throws.
    EXPECT_THROW(writer.nextBlock(ContadorAviso, QStringLiteral("0002"), 1), NumberingError);
}
