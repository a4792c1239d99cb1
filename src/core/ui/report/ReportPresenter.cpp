#include "ReportPresenter.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/PrintedFileName.h"
#include "core/report/ReportError.h"
#include "core/report/ReportTemplate.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportPrinter.h"
#include "core/ui/report/ReportViewer.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace lumiro::ui::report {

using lumiro::report::ReportError;

std::unique_ptr<PagedReport> layOutShowing(QWidget* parent, const Session& session, const PresentedReport& report)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto paged = layOut(session, report);
        QApplication::restoreOverrideCursor();
        return paged;
    } catch (const ReportError& e) {
        QApplication::restoreOverrideCursor();
        mostraErroRelatorio(parent, e, session.languageOffset);
        return nullptr;
    }
}

namespace {

QString withPrinter(int textId, const QString& printer, int languageOffset)
{
    return texto(textId, languageOffset).replace(QStringLiteral("<impressora>"), printer);
}

// The printer or file a printing goes to, as messages name it.
QString printerShown(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
}

std::optional<SystemPrinters>& fixedPrinters()
{
    static std::optional<SystemPrinters> printers;
    return printers;
}

} // namespace

SystemPrinters systemPrinters()
{
    if (fixedPrinters())
        return *fixedPrinters();
    return {QPrinterInfo::defaultPrinterName(), QPrinterInfo::availablePrinterNames()};
}

void setSystemPrinters(std::optional<SystemPrinters> printers)
{
    fixedPrinters() = std::move(printers);
}

std::optional<QString> usePrinterChoice(QPrinter& printer, const PrinterChoice& choice, int languageOffset)
{
    if (choice.toFile()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
        return std::nullopt;
    }
    const SystemPrinters system = systemPrinters();
    QString name = choice.name.trimmed();
    if (name.isEmpty()) {
        name = system.defaultName;
        if (name.isEmpty())
            return texto(txt::NaoExisteUmaImpressoraPredefinida, languageOffset);
    } else if (!system.names.contains(name))
        return withPrinter(txt::AImpressoraImpressoraNaoExiste, name, languageOffset);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    return std::nullopt;
}

PrinterChoice printerChoiceOf(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return {QString(), printer.outputFileName()};
    return {printer.printerName(), QString()};
}

namespace {

// The folder of the file printed to last, proposed for the next one; the
// home folder at first.
QString& printFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

namespace {

// The toolkit's print dialog asks on its own, in its own words, before its
// file printer replaces a file; the program asks its own question once the
// dialog is accepted (runPrintDialog). The dialog's print button therefore
// accepts at once a file that exists and may be written, as the toolkit's
// own checks would after its question; anything else (no file printer, a
// new file, a folder, a file that cannot be written) goes through the
// toolkit's checks as before.
void leavesReplacingToTheProgram(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !file)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file] {
        // The file printer is the one chosen while its file box takes input;
        // a relative name lies in the home folder.
        const QString name = file->text();
        const QFileInfo target(QDir::isRelativePath(name) ? QDir::home().filePath(name) : name);
        if (file->isEnabled() && target.isFile() && target.isWritable())
            dialog.accept();
        else if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields"))
            dialog.accept();
    });
}

} // namespace

bool runPrintDialog(QPrintDialog& dialog, int languageOffset)
{
    leavesReplacingToTheProgram(dialog);
    QPrinter& printer = *dialog.printer();
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
            return true;
        const QFileInfo file(printer.outputFileName());
        if (!file.exists()
            || pergunta(dialog.parentWidget(),
                        texto(txt::OFicheiroFicheiroJaExistePretende, languageOffset)
                            .replace(QStringLiteral("<ficheiro>"), QDir::toNativeSeparators(file.absoluteFilePath())),
                        languageOffset, true))
            return true;
    }
}

bool offerPrintDialog(QWidget* parent, QPrinter& printer, const QString& reason, const QString& fileName,
                      int languageOffset)
{
    if (!fileName.isEmpty()) {
        printer.setDocName(QFileInfo(fileName).completeBaseName());
        // Without printers the file printer is the only choice: it proposes
        // the document's own name, not the toolkit's one "print.pdf".
        if (systemPrinters().names.isEmpty())
            printer.setOutputFileName(QDir(printFolder()).filePath(fileName));
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgImpressora"));
    dialog.setWindowTitle(reason);
    // Every page of every document: no range, no selection.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (!runPrintDialog(dialog, languageOffset))
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        printFolder() = QFileInfo(printer.outputFileName()).absolutePath();
    return true;
}

QString printedFileName(const PresentedReport& first, const QString& number)
{
    return lumiro::report::printedFileName(printedTitle(first), number, QDate::currentDate());
}

namespace {

namespace FILE_LOCAL {
ReportPresenter*& current()
{
    static ReportPresenter* presenter = &qtReportPresenter();
    return presenter;
}
} // namespace FILE_LOCAL

// A printing on a QPrinter: a job per document on a printer, one PDF file
// for every document printed to a file.
class QtPrinting : public ReportPrinting {
public:
    QtPrinting(QWidget* caller, const Session& session, PrinterChoice choice, QString fileName)
        : caller_(caller), session_(session), choice_(std::move(choice)), fileName_(std::move(fileName))
    {
    }
    ~QtPrinting() override
    {
        if (painter_.isActive())
            painter_.end();
    }

    // The printer chosen, or the one the user picks in the print dialog
    // when that one cannot be used; false when the dialog is cancelled.
    bool open()
    {
        // Each job, and the PDF file, is named as the file proposed.
        if (!fileName_.isEmpty())
            printer_.setDocName(QFileInfo(fileName_).completeBaseName());
        const std::optional<QString> refusal = usePrinterChoice(printer_, choice_, session_.languageOffset);
        return !refusal || offerPrintDialog(caller_, printer_, *refusal, fileName_, session_.languageOffset);
    }

    bool print(const PresentedReport& report) override
    {
        std::unique_ptr<PagedReport> paged = layOutShowing(caller_, session_, report);
        if (!paged)
            return false;
        if (printer_.outputFormat() != QPrinter::PdfFormat) {
            try {
                ui::report::print(*paged, printer_);
            } catch (const ReportError&) {
                return failed();
            }
            return true;
        }
        if (!painter_.isActive()) {
            try {
                preparePrinter(*paged, printer_);
            } catch (const ReportError&) {
                return failed();
            }
            if (!painter_.begin(&printer_))
                return failed();
            printOn(*paged, printer_, painter_, false);
        } else {
            printOn(*paged, printer_, painter_, true);
        }
        return true;
    }

    bool finish() override
    {
        if (painter_.isActive() && !painter_.end())
            return failed();
        return true;
    }

private:
    bool failed()
    {
        mostraErroRelatorio(caller_,
                            ReportError(withPrinter(txt::NaoFoiPossivelImprimirEmImpressora, printerShown(printer_),
                                                    session_.languageOffset)),
                            session_.languageOffset);
        return false;
    }

    QWidget* caller_;
    const Session& session_;
    PrinterChoice choice_;
    QString fileName_;
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
};

} // namespace

ReportPresenter* setReportPresenter(ReportPresenter* presenter)
{
    ReportPresenter* before = FILE_LOCAL::current();
    FILE_LOCAL::current() = presenter ? presenter : &qtReportPresenter();
    return before;
}

ReportPresenter& reportPresenter()
{
    return *FILE_LOCAL::current();
}

QtReportPresenter& qtReportPresenter()
{
    static QtReportPresenter presenter;
    return presenter;
}

bool QtReportPresenter::preview(QWidget* caller, const Session& session, const PresentedReport& report)
{
    std::unique_ptr<PagedReport> paged = layOutShowing(caller, session, report);
    if (!paged)
        return false;
    ReportViewer viewer(std::move(paged), session.languageOffset, caller ? caller->window() : nullptr, session.printer);
    viewer.setCopies(report.copies);
    viewer.setPrintedFileName(printedFileName(report));
    run(viewer, report.caption.isEmpty() ? report.built.title : report.caption, caller);
    return true;
}

void QtReportPresenter::run(ReportViewer& viewer, const QString& caption, QWidget* caller)
{
    viewer.setup(caption, caller);
}

std::unique_ptr<ReportPrinting> QtReportPresenter::startPrinting(QWidget* caller, const Session& session,
                                                                 const QString& fileName)
{
    return startPrintingOn(caller, session, session.printer, fileName);
}

std::unique_ptr<ReportPrinting> QtReportPresenter::startPrintingOn(QWidget* caller, const Session& session,
                                                                   const PrinterChoice& choice,
                                                                   const QString& fileName)
{
    auto printing = std::make_unique<QtPrinting>(caller, session, choice, fileName);
    if (!printing->open())
        return nullptr;
    return printing;
}

void QtReportPresenter::writePdf(const Session& session, const PresentedReport& report, const QString& path)
{
    layOut(session, report)->writePdf(path);
}

} // namespace lumiro::ui::report
