/*
 * Tests WorkstationLog, a per-workstation log file kept in a temporary folder. Writing is gated by
 * the writeLogs switch in the setup row, which is read again on every write. executaSQL always
 * runs its statement and, when logging is on, writes it with the values rendered as literals. A
 * failing statement has its engine message logged and its error rethrown. Values marked as secret
 * are logged as '***'. The fixture builds the log after the engine fixture has opened the
 * database.
 */
#include "core/Log.h"
#include "core/SetupRow.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

class LogTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Created only after a database is open. The file lives in dir_ and takes its name from
        // "PC01".
        log_ = std::make_unique<WorkstationLog>(db(), dir_.path(), QStringLiteral("PC01"));
    }
    void setLogging(bool on) { SetupRow::write(db(), {{QStringLiteral("writeLogs"), on}}); }
    QByteArray content() const
    {
        QFile f(log_->filePath());
        // An absent file reads as empty, which lets tests tell "nothing written" apart from an
        // unreadable log.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    std::unique_ptr<WorkstationLog> log_;
};
LUMIRO_BOTH_ENGINES(LogTest);

TEST(LogFile, NamedAfterTheWorkstation)
{
    EXPECT_EQ(WorkstationLog::fileName(QStringLiteral("PC01")), QStringLiteral("PC01_log_Lumiro.log"));
    // With no workstation name only the fixed suffix remains.
    EXPECT_EQ(WorkstationLog::fileName(QString()), QStringLiteral("_log_Lumiro.log"));
}

TEST_P(LogTest, SwitchIsReadAtEveryWrite)
{
    EXPECT_EQ(log_->filePath(), QDir(dir_.path()).filePath(QStringLiteral("PC01_log_Lumiro.log")));
    setLogging(false);
    log_->escreveLog(QStringLiteral("um"));
    EXPECT_FALSE(QFile::exists(log_->filePath()));
    setLogging(true);
    log_->escreveLog(QStringLiteral("dois"));
    log_->escreveLog(QStringLiteral("três\nlinhas"));
    setLogging(false);
    log_->escreveLog(QStringLiteral("quatro"));
    setLogging(true);
    log_->escreveErroLog(QStringLiteral("Falhou"));
    log_->escreveErroLog();
    // Lines end in CRLF and an embedded newline becomes a space. The first escreveErroLog call
    // writes the handler line, the message, a star line and a blank line. The call without a
    // message adds only the star line and a blank line.
    EXPECT_EQ(content(), QStringLiteral("dois\r\ntrês linhas\r\nEntrou em errorHandler\r\nFalhou\r\n"
                                        "**************************\r\n\r\n"
                                        "**************************\r\n\r\n")
                             .toUtf8());
    // A Null switch counts as off.
    SetupRow::write(db(), {{QStringLiteral("writeLogs"), nullptr}});
    EXPECT_FALSE(log_->isOn());
}

TEST_P(LogTest, ExecutaSqlRunsWhateverTheSwitchAndLogsTheStatement)
{
    test::addCondominium(db(), QStringLiteral("0001"), QStringLiteral("A"));
    test::addCondominium(db(), QStringLiteral("0002"), QStringLiteral("B"));
    setLogging(false);
    // With logging off the statement still runs, reports one changed row and creates no file.
    EXPECT_EQ(log_->executaSQL(QStringLiteral("UPDATE TCondominio SET Nome = ? WHERE CodCondominio = ?"),
                               {QStringLiteral("D'Ávila"), QStringLiteral("0001")}),
              1);
    EXPECT_FALSE(QFile::exists(log_->filePath()));
    setLogging(true);
    log_->executaSQL(QStringLiteral("UPDATE TCondominio SET Exercicio = ?, Nome = ? WHERE CodCondominio = ?"),
                     {2024, QStringLiteral("D'Ávila"), QStringLiteral("0002")});
    // Numbers are written bare, text is quoted with its apostrophe doubled, and each value takes
    // the place of its "?".
    EXPECT_EQ(content(), QStringLiteral("UPDATE TCondominio SET Exercicio = 2024, Nome = 'D''Ávila' "
                                        "WHERE CodCondominio = '0002'\r\n").toUtf8());
}

TEST_P(LogTest, FailingStatementChangesNothingLogsTheReasonAndRethrows)
{
    test::addCondominium(db(), QStringLiteral("0001"), QStringLiteral("A"));
    test::addCondominium(db(), QStringLiteral("0002"), QStringLiteral("B"));
    try {
        // Setting every row's code to 0003 collides with the key of the second row.
        log_->executaSQL(QStringLiteral("UPDATE TCondominio SET CodCondominio = ?"), {QStringLiteral("0003")});
        FAIL() << "the duplicate key was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.legacyNumber(), 3022);
        EXPECT_TRUE(content().endsWith(e.engineMessage().toUtf8() + "\r\n"));
    }
    // Both original codes are still present, so the failed statement changed no row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TCondominio WHERE CodCondominio IN ('0001', '0002')")).toInt(), 2);
}

TEST_P(LogTest, SecretsNeverReachTheLog)
{
    test::addCondominium(db(), QStringLiteral("0001"), QStringLiteral("A"));
    log_->executaSQL(QStringLiteral("UPDATE TCondominio SET Senha_Financas = ? WHERE CodCondominio = ?"),
                     {QStringLiteral("finanças-123"), QStringLiteral("0001")});
    // The trailing {0} masks the first value only, so the number in second place is still logged.
    log_->executaSQL(QStringLiteral("UPDATE TLicenca SET Nome = ?, NContribuinte = ?"), {QStringLiteral("segredo"), 5},
                     {0});
    EXPECT_THROW(log_->executaSQL(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Senha) VALUES (?, ?)"),
                                  {QStringLiteral("1"), QStringLiteral("k3y-do-admin")}),
                 db::DbError);
    const QByteArray text = content();
    EXPECT_FALSE(text.contains("finanças-123"));
    EXPECT_FALSE(text.contains("segredo"));
    EXPECT_FALSE(text.contains("k3y-do-admin"));
    EXPECT_TRUE(text.contains("SET Senha_Financas = '***' WHERE CodCondominio = '***'"));
    EXPECT_TRUE(text.contains("SET Nome = '***', NContribuinte = 5"));
}

TEST(LogRender, ValuesReplaceOnlyTheMarksOutsideQuotes)
{
    // The "?" inside quotes is left alone. A null value renders as NULL and a double renders bare.
    EXPECT_EQ(WorkstationLog::renderStatement(QStringLiteral("SELECT '?' FROM T WHERE A = ? AND B IS ? AND C = ?"),
                                              {QStringLiteral("x"), nullptr, 1.5}),
              QStringLiteral("SELECT '?' FROM T WHERE A = 'x' AND B IS NULL AND C = 1.5"));
}
