#include "processing/NoticeReport.h"
#include "processing/ProcessingFixtures.h"
#include "processing/ui/PeriodicWindow.h"

#include "core/SetupRow.h"
#include "core/ui/report/Relatorios.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::ui;
using namespace lumiro::test::processing;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;

namespace {

// The text of a PDF file, its lines trimmed and blank lines dropped.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString s = line.simplified();
        if (!s.isEmpty() && s != QStringLiteral("\f"))
            lines << s;
    }
    return lines.join(QLatin1Char('\n'));
}

// Prints the notices of runs made in the processing window to a PDF
// printer; the text of each job is kept as it is printed.
class NoticePrintingTest : public test::EngineTest {
protected:
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("ConfExec"), false},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("MensOrc"), QStringLiteral("Quota - ?")},
                               {QStringLiteral("MensSeg"), QStringLiteral("Seguro")},
                               {QStringLiteral("NViasAvisos"), 2},
                               {QStringLiteral("AgruparAviso"), false}});
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão Predial, Lda.")});
    }
    void TearDown() override { window_.reset(); }

    // Runs month 3 of `cod` with the message typed and returns the text of
    // every job printed, in order.
    QStringList runAndPrint(const QString& cod, const QString& message)
    {
        window_ = std::make_unique<PeriodicWindow>(session(), nullptr, QDate(2025, 2, 10));
        window_->show();
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(dir_.filePath(QStringLiteral("aviso.pdf")));
        QStringList jobs;
        window_->usePrinter(&printer_, [this, &jobs] { jobs << pdfText(printer_.outputFileName()); });
        auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
        combo->setEditText(cod);
        child<QComboBox>(window_.get(), "cmbMes")->setCurrentIndex(2);
        child<QCheckBox>(window_.get(), "optImprimir")->setChecked(true);
        child<QPlainTextEdit>(window_.get(), "txtMensagem")->setPlainText(message);
        const QStringList seen = answering(1, [this] { cmd(window_.get(), "Confirmar")->trigger(); });
        EXPECT_EQ(seen, QStringList{QStringLiteral("Mês processado com sucesso!")}) << "printing comes before the message";
        return jobs;
    }

    QTemporaryDir dir_;
    QPrinter printer_{QPrinter::HighResolution};
    std::unique_ptr<PeriodicWindow> window_;
};
LUMIRO_BOTH_ENGINES(NoticePrintingTest);

// The number of the notices a job prints: the lines that start with a
// notice number followed by the fraction.
QStringList noticeLines(const QString& job)
{
    QStringList out;
    for (const QString& line : job.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral(" Março 2025 ")))
            out << line;
    return out;
}

} // namespace

TEST_P(NoticePrintingTest, OneDocumentPerNoticeEachCopyAJobOfItsOwn)
{
    simpleCondominium(db(), QStringLiteral("P01"), 3);
    const QStringList jobs = runAndPrint(QStringLiteral("P01"), QStringLiteral("Pague até ao dia 8.\nObrigado."));
    ASSERT_EQ(jobs.size(), 6);
    const char* copies[] = {"Original", "Duplicado"};
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(jobs[j].toStdString());
        const QStringList notices = noticeLines(jobs[j]);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].startsWith(QStringLiteral("%1 %2 ").arg(j / 2 + 1).arg(QChar(u'A' + j / 2))));
        EXPECT_TRUE(jobs[j].contains(QString::fromLatin1(copies[j % 2])));
        EXPECT_FALSE(jobs[j].contains(QString::fromLatin1(copies[1 - j % 2])));
        // The message: the word, the first line, the second beneath.
        EXPECT_TRUE(jobs[j].contains(QStringLiteral("Mensagem: Pague até ao dia 8.\nObrigado.")));
    }
}

TEST_P(NoticePrintingTest, TheMessagePrintsAsTypedAndABlankOneNotAtAll)
{
    simpleCondominium(db(), QStringLiteral("P01"), 1);
    SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}});
    QStringList jobs = runAndPrint(QStringLiteral("P01"), QStringLiteral("  até 8 d'Abril <b>já</b> & \"sem\" falta  "));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("Mensagem: até 8 d'Abril <b>já</b> & \"sem\" falta"))) << jobs[0].toStdString();

    db().exec(QStringLiteral("DELETE FROM TAviso"));
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 0"));
    jobs = runAndPrint(QStringLiteral("P01"), QStringLiteral("  \n "));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_FALSE(jobs[0].contains(QStringLiteral("Mensagem"))) << jobs[0].toStdString();
}

// AgruparAviso: one document per payer (budget and insurance notices of
// both its fractions), the notices without payer together.
TEST_P(NoticePrintingTest, GroupedOneDocumentPerPayer)
{
    SetupRow::write(db(), {{QStringLiteral("AgruparAviso"), true}});
    CondominiumSpec c;
    c.codigo = QStringLiteral("G01");
    c.nome = QStringLiteral("Galeria");
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    const std::int64_t ana = addPayer(db(), QStringLiteral("Ana Dona"));
    const std::int64_t rui = addPayer(db(), QStringLiteral("Rui Dono"));
    const struct {
        const char* fraccao;
        std::optional<std::int64_t> dono;
    } fractions[] = {{"A", ana}, {"B", rui}, {"C", ana}, {"D", std::nullopt}};
    for (const auto& f : fractions) {
        FractionFixture fixture;
        fixture.codigo = QString::fromLatin1(f.fraccao);
        fixture.zona = zona;
        fixture.quotaOrc = eur("1200");
        fixture.proprietario = f.dono;
        addFraction(db(), c.codigo, fixture);
        setInsurance(db(), c.codigo, fixture.codigo, eur("24"), Money::fromUnits(100));
    }
    addPolicy(db(), c.codigo, {3});
    addBudgetZone(db(), addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31)), zona,
                  kEveryMonth, kNoMonth);

    const QStringList jobs = runAndPrint(c.codigo, QString());
    ASSERT_EQ(jobs.size(), 6) << "three documents, two copies each";
    const QStringList first = noticeLines(jobs[0]);
    EXPECT_EQ(first.size(), 4) << jobs[0].toStdString();
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("Ana Dona")));
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("Original")));
    EXPECT_TRUE(jobs[1].contains(QStringLiteral("Duplicado")));
    EXPECT_EQ(noticeLines(jobs[1]), first);
    for (const QString& n : first)
        EXPECT_TRUE(n.contains(QStringLiteral(" A ")) || n.contains(QStringLiteral(" C "))) << n.toStdString();
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("Total 248,00"))) << jobs[0].toStdString();
    EXPECT_TRUE(jobs[2].contains(QStringLiteral("Rui Dono")));
    EXPECT_EQ(noticeLines(jobs[2]).size(), 2);
    EXPECT_EQ(noticeLines(jobs[4]).size(), 2) << "the notices without payer, together";
}

// One notice as printed, against the stored text.
TEST_P(NoticePrintingTest, ANoticeMatchesTheStoredText)
{
    CondominiumSpec c;
    c.codigo = QStringLiteral("0042");
    c.nome = QStringLiteral("Edifício Miradouro");
    addCondominium(db(), c);
    db().exec(QStringLiteral("UPDATE TCondominio SET Morada = 'Rua do Sol, 12, 4000-123 Porto' WHERE CodCondominio = '0042'"));
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    const std::int64_t dono = addPayer(db(), QStringLiteral("Maria Conceição Sá"));
    db().exec(QStringLiteral("UPDATE TPagador SET Morada = 'Av. da Liberdade, 7, 1250-140 Lisboa' WHERE CodPagador = ?"), {dono});
    FractionFixture f;
    f.codigo = QStringLiteral("B");
    f.zona = zona;
    f.quotaOrc = eur("1234,56");
    f.proprietario = dono;
    addFraction(db(), c.codigo, f);
    db().exec(QStringLiteral("UPDATE TFraccao SET Nome = '1º Dto.' WHERE CodCondominio = '0042'"));
    addBudgetZone(db(), addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31)), zona,
                  kEveryMonth, kNoMonth);
    SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}});
    const QStringList jobs = runAndPrint(c.codigo, QStringLiteral("Assembleia a 20 de Março.\nCompareça."));
    ASSERT_EQ(jobs.size(), 1);

    const QString actual = jobs[0] + QLatin1Char('\n');
    const QString golden = QStringLiteral(LUMIRO_PROCESSING_GOLDEN_DIR "/notice.txt");
    if (qEnvironmentVariableIsSet("LUMIRO_UPDATE_GOLDEN") && GetParam() == db::Backend::Sqlite) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual.toUtf8());
    }
    QFile f2(golden);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(actual, QString::fromUtf8(f2.readAll()))
        << "the text differs from " << golden.toStdString() << " (LUMIRO_UPDATE_GOLDEN=1 rewrites it after a deliberate change)";
}
