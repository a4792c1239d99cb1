// Printing without a dialog on the printer the user chose: several
// documents printed to a file printer make one PDF file; a printer that
// cannot be used (missing, or no default one) gives the print dialog, by
// the printing and by the preview's print command alike.
#include "core/report/Tabulation.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/ReportViewer.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;
using lumiro::ui::report::PresentedReport;

namespace {

// A one-page document naming `supplier`: the layout of the problem
// documents (102) with one expense.
PresentedReport document(const QString& supplier)
{
    Values row;
    row.set(QStringLiteral("Tipo"), QStringLiteral("D"));
    row.set(QStringLiteral("Numero"), 3);
    row.set(QStringLiteral("Fornecedor"), supplier);
    row.set(QStringLiteral("Rubrica"), QStringLiteral("Luz"));
    Values header;
    header.set(QStringLiteral("CodCondominio"), QStringLiteral("0001"));
    header.set(QStringLiteral("NomeCondominio"), QStringLiteral("Álamos"));
    Tabulation table;
    table.add(row, {}, QStringLiteral("0001"), header);
    BuiltReport built;
    built.title = QStringLiteral("Documentos com problemas");
    table.writeTo(built.values);
    return {102, built.title, built};
}

const QString kMissing = QStringLiteral("Sala 9 (não instalada)");

// The title a PDF file gives itself (pdfinfo), empty when none.
QString pdfTitle(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

// Meets the next print dialog as a clerk does: picks its file printer,
// types `pdf` and presses its print button; a question the toolkit's dialog
// asks itself is kept in `toolkit` and answered "Yes". `next`, when given,
// is armed before the button is pressed, for what comes after.
void printToFileByTheButton(const QString& pdf, QStringList* toolkit, std::function<void()> next = {})
{
    test::whenModal<QPrintDialog>([pdf, toolkit, next](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !file || !buttons) {
            ADD_FAILURE() << "the print dialog's printer list, file box and buttons";
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(pdf);
        test::whenModal<QMessageBox>([toolkit](QMessageBox* box) {
            toolkit->append(box->text());
            box->button(QMessageBox::Yes)->click();
        });
        if (next)
            next();
        buttons->button(QDialogButtonBox::Ok)->click();
    });
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ReportPrinting, DocumentsPrintedToAFileGoIntoOnePdfWrittenWhenThePrintingEnds)
{
    test::TestSession test;
    const QTemporaryDir dir;
    test.session().printer.outputFile = dir.filePath(QStringLiteral("avisos.pdf"));
    QWidget caller;
    auto printing = ui::report::qtReportPresenter().startPrinting(&caller, test.session());
    ASSERT_TRUE(printing);
    for (const char* supplier : {"Águas do Norte", "Luz & Gás", "Elevadores Sá"})
        ASSERT_TRUE(printing->print(document(QString::fromUtf8(supplier))));
    ASSERT_TRUE(printing->finish());

    const QStringList pages = test::pdfPages(test.session().printer.outputFile);
    ASSERT_EQ(pages.size(), 3) << pages.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Águas do Norte")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Luz & Gás")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Elevadores Sá")));
}

// A printer the system lacks, or none chosen on a system without a default
// printer: instead of giving up, the print dialog is offered, titled with
// the reason. Cancelled, nothing prints; its file printer chosen, every
// document of the printing goes to that one file. The preview's print
// command offers it the same way.
TEST(ReportPrinting, AnUnusablePrinterOffersThePrintDialogTitledWithTheReason)
{
    test::TestSession test;
    const test::UsingPrinters none;
    const QTemporaryDir dir;
    QWidget caller;
    const struct {
        PrinterChoice choice;
        const char* reason;
    } cases[] = {
        {{kMissing, QString()}, "A impressora Sala 9 (não instalada) não existe."},
        {{}, "Não existe uma impressora predefinida."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        test.session().printer = c.choice;
        QString title;
        std::shared_ptr<bool> met = test::answerPrintDialog(QString(), &title);
        EXPECT_FALSE(ui::report::qtReportPresenter().startPrinting(&caller, test.session()));
        EXPECT_TRUE(*met);
        EXPECT_EQ(title, QString::fromUtf8(c.reason));

        const QString pdf = dir.filePath(QStringLiteral("escolhido%1.pdf").arg(++n));
        met = test::answerPrintDialog(pdf);
        auto printing = ui::report::qtReportPresenter().startPrinting(&caller, test.session());
        ASSERT_TRUE(printing);
        EXPECT_TRUE(*met);
        for (const char* supplier : {"Águas do Norte", "Luz & Gás"})
            ASSERT_TRUE(printing->print(document(QString::fromUtf8(supplier))));
        ASSERT_TRUE(printing->finish());
        const QStringList pages = test::pdfPages(pdf);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Águas do Norte")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Luz & Gás")));

        // The preview's print command starts from the same printer.
        auto paged = ui::report::layOut(test.session(), document(QStringLiteral("Luz")));
        ui::report::ReportViewer viewer(std::move(paged), 0, nullptr, test.session().printer);
        viewer.prepare(QStringLiteral("Documentos"), &caller);
        const QString previewed = dir.filePath(QStringLiteral("previsto%1.pdf").arg(n));
        title.clear();
        met = test::answerPrintDialog(previewed, &title);
        viewer.printDirect();
        EXPECT_TRUE(*met);
        EXPECT_EQ(title, QString::fromUtf8(c.reason));
        EXPECT_EQ(test::pdfPages(previewed).size(), 1);
    }
    EXPECT_TRUE(test::prompter().shown().empty()) << "no message box besides the dialog";
}

TEST(ReportPrinting, ThePrintDialogsChoiceIsKeptAsAPrinterOrAFile)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/tmp/saida.pdf"));
    const PrinterChoice toFile = ui::report::printerChoiceOf(printer);
    EXPECT_TRUE(toFile.toFile());
    EXPECT_EQ(toFile.outputFile, QStringLiteral("/tmp/saida.pdf"));

    QPrinter again;
    EXPECT_FALSE(ui::report::usePrinterChoice(again, toFile, 0));
    EXPECT_EQ(again.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(again.outputFileName(), QStringLiteral("/tmp/saida.pdf"));
    EXPECT_EQ(ui::report::usePrinterChoice(again, {kMissing, QString()}, kSpanishOffset),
              QStringLiteral("La impresora Sala 9 (não instalada) no existe."));
}

// Printing without a printer onto a file that exists, the clerk is asked
// once, in the program's words, each time the print button is pressed: the
// toolkit's dialog asks nothing of its own. "Não" brings the dialog back
// with the file untouched; "Sim" replaces it.
TEST(ReportPrinting, AFileThatExistsIsAskedForOnceAndInTheProgramsWords)
{
    test::TestSession test;
    const test::UsingPrinters none;
    test.session().printer = {};
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Documentos.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the printing before");
    }
    QWidget caller;
    QStringList toolkit;
    QStringList asked;
    bool cameBack = false;
    QByteArray keptMeanwhile;
    printToFileByTheButton(pdf, &toolkit, [&] {
        printToFileByTheButton(pdf, &toolkit, [&] {
            cameBack = true;
            keptMeanwhile = contents(pdf);
        });
    });
    test::answerMessageBoxes(&asked, {QStringLiteral("Não"), QStringLiteral("Sim")});
    auto printing = ui::report::qtReportPresenter().startPrinting(&caller, test.session(),
                                                                  QStringLiteral("Documentos.pdf"));
    test::prompter().disarm();
    ASSERT_TRUE(printing);
    ASSERT_TRUE(printing->print(document(QStringLiteral("Águas do Norte"))));
    ASSERT_TRUE(printing->finish());

    EXPECT_TRUE(toolkit.isEmpty()) << toolkit.join(QStringLiteral(" | ")).toStdString();
    const QString question = QStringLiteral("O ficheiro %1 já existe. Pretende substituí-lo?").arg(pdf);
    EXPECT_EQ(asked, (QStringList{question, question}));
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(keptMeanwhile, QByteArray("the printing before"));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Águas do Norte")));
}

// A printing names its print job, and the PDF file it writes, as it names
// the file it proposes ("Avisos 16-12-2026"), not by the report's
// template; a PDF written without a printing takes the report's title and
// the day.
TEST(ReportPrinting, APrintingAndAPdfAreNamedAsTheDocumentNotAsItsTemplate)
{
    test::TestSession test;
    const QTemporaryDir dir;
    QWidget caller;
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    test.session().printer.outputFile = printed;
    auto printing = ui::report::qtReportPresenter().startPrinting(&caller, test.session(),
                                                                  QStringLiteral("Avisos 16-12-2026.pdf"));
    ASSERT_TRUE(printing);
    ASSERT_TRUE(printing->print(document(QStringLiteral("Luz & Gás"))));
    ASSERT_TRUE(printing->finish());
    EXPECT_EQ(pdfTitle(printed), QStringLiteral("Avisos 16-12-2026"));

    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString unnamed = dir.filePath(QStringLiteral("sem-nome.pdf"));
    test.session().printer.outputFile = unnamed;
    printing = ui::report::qtReportPresenter().startPrinting(&caller, test.session());
    ASSERT_TRUE(printing);
    ASSERT_TRUE(printing->print(document(QStringLiteral("Luz & Gás"))));
    ASSERT_TRUE(printing->finish());
    EXPECT_EQ(pdfTitle(unnamed), QStringLiteral("Documentos com problemas ") + today);

    const QString written = dir.filePath(QStringLiteral("escrito.pdf"));
    ui::report::qtReportPresenter().writePdf(test.session(), document(QStringLiteral("Luz")), written);
    EXPECT_EQ(pdfTitle(written), QStringLiteral("Documentos com problemas ") + today);
}
