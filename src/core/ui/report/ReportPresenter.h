#pragma once

#include "core/Session.h"
#include "core/gui/report/PagedReport.h"
#include "core/gui/report/PresentedReport.h"
#include "core/report/ReportRegistry.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace lumiro::ui::report {

class ReportViewer;

// A report laid out as layOut (core/gui/report/PresentedReport.h) does,
// showing why over `parent` when it cannot be laid out (null then).
std::unique_ptr<PagedReport> layOutShowing(QWidget* parent, const Session& session, const PresentedReport& report);

// The system's printers as printing sees them: the default printer's name
// (empty when the system has none) and the name of every printer.
struct SystemPrinters {
    QString defaultName;
    QStringList names;
};
SystemPrinters systemPrinters();
// Puts fixed printers in place of the system's, so that a test meets the
// same printers on every machine; nullopt puts the system's back.
void setSystemPrinters(std::optional<SystemPrinters> printers);

// Points `printer` at the printer the user chose (or its file). The message
// that refuses the choice, naming the printer, when the system has no such
// printer (or no default printer when none was chosen).
std::optional<QString> usePrinterChoice(QPrinter& printer, const PrinterChoice& choice, int languageOffset);
// What a printer set up in the print dialog stands for.
PrinterChoice printerChoiceOf(const QPrinter& printer);
// Runs a print dialog: the toolkit's own question before its file printer
// replaces a file is left out; a file that exists already is replaced only
// once the user says so to the program's question ("O ficheiro ... já
// existe. Pretende substituí-lo?"), and otherwise the dialog comes back.
// False when the user cancels it.
bool runPrintDialog(QPrintDialog& dialog, int languageOffset);
// The print dialog over `parent` on `printer`, offered when the printer the
// user chose cannot be used: titled with `reason` (the message that refused
// it), the system's printers and the file printer (PDF) to choose from.
// Without printers the file printer proposes `fileName` (printedFileName)
// in the folder chosen last, so that printings do not replace each other
// (a file that exists already is asked for as runPrintDialog does). False
// when the user cancels it.
bool offerPrintDialog(QWidget* parent, QPrinter& printer, const QString& reason, const QString& fileName,
                      int languageOffset);

// The file proposed for a printing that begins with `first`
// (core/report/PrintedFileName.h): its title with `number`, the document's
// number when the printing holds that one document, or with the day.
QString printedFileName(const PresentedReport& first, const QString& number = QString());

// One printing of documents, one after the other, on the printer the user
// chose. On a printer each document is a print job of its own; printed to a
// file, every document goes into the one PDF file, complete once the
// printing finishes.
class ReportPrinting {
public:
    virtual ~ReportPrinting() = default;
    // Prints one document; false once the reason was shown.
    virtual bool print(const PresentedReport& report) = 0;
    // Ends the printing; false once the reason was shown.
    virtual bool finish() = 0;
};

// How reports reach the user: the preview window, the printer and the PDF
// writer. Every report goes through the presenter in use; window tests
// install one that keeps what it was given, laid out, instead of showing a
// modal window or printing.
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // Shows the report in the preview window over `caller` and returns when
    // the preview closes. False when it could not be laid out (the reason
    // was shown).
    virtual bool preview(QWidget* caller, const Session& session, const PresentedReport& report) = 0;
    // Starts a printing on the printer the user chose. When that printer
    // cannot be used (none chosen and the system has no default printer, or
    // one the system lacks), the print dialog is offered instead and the
    // printer chosen there serves the whole printing; printed to a file, it
    // proposes `fileName` (printedFileName of what is printed). Null when
    // the user cancels the dialog.
    virtual std::unique_ptr<ReportPrinting> startPrinting(QWidget* caller, const Session& session,
                                                          const QString& fileName = QString()) = 0;
    // The same on the printer (or file) `choice` names, whatever the user
    // chose.
    virtual std::unique_ptr<ReportPrinting> startPrintingOn(QWidget* caller, const Session& session,
                                                            const PrinterChoice& choice,
                                                            const QString& fileName = QString()) = 0;
    // Writes the report to a PDF file. Throws lumiro::report::ReportError.
    virtual void writePdf(const Session& session, const PresentedReport& report, const QString& path) = 0;
};

// Installs a presenter (null: the program's own again); returns the one it
// replaces.
ReportPresenter* setReportPresenter(ReportPresenter* presenter);
ReportPresenter& reportPresenter();

// The program's own presenter: the modal preview window, QPrinter, the PDF
// file.
class QtReportPresenter : public ReportPresenter {
public:
    bool preview(QWidget* caller, const Session& session, const PresentedReport& report) override;
    std::unique_ptr<ReportPrinting> startPrinting(QWidget* caller, const Session& session,
                                                  const QString& fileName = QString()) override;
    std::unique_ptr<ReportPrinting> startPrintingOn(QWidget* caller, const Session& session,
                                                    const PrinterChoice& choice,
                                                    const QString& fileName = QString()) override;
    void writePdf(const Session& session, const PresentedReport& report, const QString& path) override;

protected:
    // Shows the prepared viewer modally; returns when it closes.
    virtual void run(ReportViewer& viewer, const QString& caption, QWidget* caller);
};
QtReportPresenter& qtReportPresenter();

} // namespace lumiro::ui::report
