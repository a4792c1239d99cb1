/*
 * Lays each report out with the program's own layout and keeps it as a Report instead of showing
 * or printing it. TestPrinting sends each printed document back through the presenter's keep with
 * its printing's job number, so printed_ gets one entry per document and finished_ counts the
 * finished printings. The helpers answer the next print dialog with a PDF file, set the machine's
 * printer list for a scope, read a PDF's text, word boxes and page sizes through the pdftotext
 * tool, and compare a text with a stored golden file.
 */
#include "support/ReportTest.h"

#include "core/gui/report/PagedReport.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace lumiro::test {

// A printing that keeps each document it is given.
class TestPrinting : public ui::report::ReportPrinting {
public:
    // Holds the presenter and session by reference, so both must outlive the printing.
    TestPrinting(TestPresenter& presenter, QWidget* caller, const Session& session, int job, QString printer)
        : presenter_(presenter), caller_(caller), session_(session), job_(job), printer_(std::move(printer))
    {
    }
    bool print(const ui::report::PresentedReport& report) override
    {
        // The document goes into printed_ with this printing's job number; when its layout gives
        // nothing, nothing is kept and the caller is told false.
        const bool kept = presenter_.keep(caller_, session_, report, job_, presenter_.printed_, printer_);
        // afterPrint runs only after a kept document, so a test can stop a printing between two
        // documents.
        if (kept && presenter_.afterPrint)
            presenter_.afterPrint();
        return kept;
    }
    bool finish() override
    {
        // Every finish is counted and accepted, whatever was printed before it.
        ++presenter_.finished_;
        return true;
    }

private:
    TestPresenter& presenter_;
    QWidget* caller_;
    const Session& session_;
    int job_;
    QString printer_;
};

void TestPresenter::reset()
{
    previews_.clear();
    printed_.clear();
    printings_ = 0;
    finished_ = 0;
    proposedFiles_.clear();
    // The hook is cleared too, so one test's afterPrint never reaches the next test's printings.
    afterPrint = {};
}

bool TestPresenter::keep(QWidget* caller, const Session& session, const ui::report::PresentedReport& report, int job,
                         std::vector<Report>& into, const QString& printer)
{
    const std::unique_ptr<ui::report::PagedReport> paged = ui::report::layOutShowing(caller, session, report);
    // No laid-out report: nothing is recorded and the caller sees the report as not shown.
    if (!paged)
        return false;
    // Fields in Report's order; a preview gets job 0 and an empty printer.
    into.push_back({report.number, report.caption, report.built.values, paged->plainText(), paged->pageCount(), job,
                    report.copies, printer});
    return true;
}

bool TestPresenter::preview(QWidget* caller, const Session& session, const ui::report::PresentedReport& report)
{
    return keep(caller, session, report, 0, previews_);
}

std::unique_ptr<ui::report::ReportPrinting> TestPresenter::startPrinting(QWidget* caller, const Session& session,
                                                                         const QString& fileName)
{
    // A printing without an explicit choice goes to the session's printer.
    return startPrintingOn(caller, session, session.printer, fileName);
}

std::unique_ptr<ui::report::ReportPrinting> TestPresenter::startPrintingOn(QWidget* caller, const Session& session,
                                                                           const PrinterChoice& choice,
                                                                           const QString& fileName)
{
    // Each proposed name is recorded, an empty one too, so proposedFiles lines up with the
    // printings started.
    proposedFiles_ << fileName;
    // The pre-increment numbers the first printing 1, which keeps 0 for previews; printer is the
    // output file for a file choice, otherwise the printer's name.
    return std::make_unique<TestPrinting>(*this, caller, session, ++printings_,
                                          choice.toFile() ? choice.outputFile : choice.name);
}

void TestPresenter::writePdf(const Session& session, const ui::report::PresentedReport& report, const QString& path)
{
    // PDFs come from the program's own presenter, so the files are the ones it would write.
    ui::report::qtReportPresenter().writePdf(session, report, path);
}

std::shared_ptr<bool> answerPrintDialog(const QString& pdf, QString* title)
{
    // Shared so the handler, which runs after this returns, can still report the dialog to the
    // test.
    auto met = std::make_shared<bool>(false);
    whenModal<QPrintDialog>([met, pdf, title](QPrintDialog* dialog) {
        *met = true;
        if (title)
            *title = dialog->windowTitle();
        if (pdf.isEmpty()) {
            dialog->reject();
            return;
        }
        // The toolkit's dialog lists the system's printers, then its file
        // printer last.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_TRUE(printers && file) << "the print dialog's printer list and file box";
        if (!printers || !file) {
            dialog->reject();
            return;
        }
        // The file printer is the combo's last entry.
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(pdf);
        dialog->accept();
    });
    return met;
}

UsingPrinters::UsingPrinters(ui::report::SystemPrinters printers)
{
    ui::report::setSystemPrinters(std::move(printers));
}

UsingPrinters::~UsingPrinters()
{
    ui::report::setSystemPrinters(std::nullopt);
}

namespace {

QString pdftotext(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A missing tool, a timeout after 30 seconds or a failed run gives an empty text, which
    // pdfText turns into "".
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList plainLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

QString pdfText(const QString& pdf)
{
    const QStringList lines = plainLines(pdftotext(pdf));
    // Example: "a  b\n\n c" gives "a b\nc\n".
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList pdfPages(const QString& pdf)
{
    // pdftotext ends each page with a form feed, so "x\fy\f" splits into "x", "y" and an empty
    // last piece, which is dropped.
    QStringList pages = pdftotext(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = plainLines(page).join(QLatin1Char('\n'));
    return pages;
}

namespace {

// pdftotext -bbox: an XHTML page of <page> elements holding <word> elements.
QByteArray pdfBoxes(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

double attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toDouble();
}

} // namespace

std::vector<PdfWord> pdfWords(const QString& pdf)
{
    std::vector<PdfWord> out;
    QXmlStreamReader xml(pdfBoxes(pdf));
    // The first page element raises this to 0, so pages count from 0.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord w;
            w.page = page;
            w.box = QRectF(QPointF(attribute(xml, "xMin"), attribute(xml, "yMin")),
                           QPointF(attribute(xml, "xMax"), attribute(xml, "yMax")));
            // Reading the text also moves past the word's closing element.
            w.text = xml.readElementText();
            out.push_back(w);
        }
    }
    return out;
}

std::vector<QSizeF> pdfPageSizes(const QString& pdf)
{
    std::vector<QSizeF> out;
    QXmlStreamReader xml(pdfBoxes(pdf));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("page"))
            out.emplace_back(attribute(xml, "width"), attribute(xml, "height"));
    return out;
}

void expectGolden(const QString& actual, const QString& golden, bool rewrite)
{
    // Only a run that may rewrite, with the variable set, replaces the file; it is then read back
    // like any other golden file.
    if (rewrite && qEnvironmentVariableIsSet("LUMIRO_UPDATE_GOLDEN")) {
        QFile out(golden);
        // A failed open stops the check here, with the path in the message.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << golden.toStdString();
        out.write(actual.toUtf8());
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(actual, QString::fromUtf8(in.readAll()))
        << "the text differs from " << golden.toStdString()
        << " (LUMIRO_UPDATE_GOLDEN=1 rewrites it after a deliberate change)";
}

} // namespace lumiro::test
