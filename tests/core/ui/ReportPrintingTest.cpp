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

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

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
