#pragma once

#include "core/Session.h"
#include "core/report/Values.h"
#include "core/ui/report/ReportPresenter.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace lumiro::test {

// The reports of window tests. Every report goes through this presenter
// (core/ui/report/ReportPresenter.h), installed by the tests' main: it lays
// each report out from its real template and keeps it, with its values and
// its laid-out text, instead of showing the modal preview or printing. PDF
// files are written as the program writes them. What it kept is dropped
// when a test ends.
class TestPresenter : public ui::report::ReportPresenter {
public:
    struct Report {
        int number = 0;
        QString caption;            // the preview's caption
        report::Values values;      // as built, the page header's among them
        QString text;               // the laid-out body, tables one row a line, cells tab-separated
        int pages = 0;
        int job = 0;                // the printing it was printed in (1, 2, ...); 0 for a preview
        int copies = 1;             // the copies a print from the preview makes
        QString printer;            // the printer its printing was started on; empty for the default
        QString title() const { return values.text(QStringLiteral("titulo")); }
    };

    // Previews in the order shown.
    const std::vector<Report>& previews() const { return previews_; }
    // Documents printed, in order, each copy on its own.
    const std::vector<Report>& printed() const { return printed_; }
    // Printings started and finished.
    int printings() const { return printings_; }
    int finished() const { return finished_; }
    void reset();
    // Told after each document printed (a test cancels a printing halfway).
    std::function<void()> afterPrint;

    bool preview(QWidget* caller, const Session& session, const ui::report::PresentedReport& report) override;
    std::unique_ptr<ui::report::ReportPrinting> startPrinting(QWidget* caller, const Session& session,
                                                              const QString& fileName = QString()) override;
    std::unique_ptr<ui::report::ReportPrinting> startPrintingOn(QWidget* caller, const Session& session,
                                                                const PrinterChoice& choice,
                                                                const QString& fileName = QString()) override;
    // The file each printing proposed for a print without a printer, in
    // the order started.
    const QStringList& proposedFiles() const { return proposedFiles_; }
    void writePdf(const Session& session, const ui::report::PresentedReport& report, const QString& path) override;

private:
    friend class TestPrinting;
    bool keep(QWidget* caller, const Session& session, const ui::report::PresentedReport& report, int job,
              std::vector<Report>& into, const QString& printer = QString());

    std::vector<Report> previews_;
    std::vector<Report> printed_;
    int printings_ = 0;
    int finished_ = 0;
    QStringList proposedFiles_;
};

TestPresenter& presenter();

// Puts another presenter in place for a scope (the program's own, for a
// test that prints a real PDF file), the test presenter back after it.
class UsingPresenter {
public:
    explicit UsingPresenter(ui::report::ReportPresenter& presenter) : before_(ui::report::setReportPresenter(&presenter)) {}
    ~UsingPresenter() { ui::report::setReportPresenter(before_); }
    UsingPresenter(const UsingPresenter&) = delete;
    UsingPresenter& operator=(const UsingPresenter&) = delete;

private:
    ui::report::ReportPresenter* before_;
};

// Meets the next print dialog the program offers (core/ui/report/
// ReportPresenter.h, offerPrintDialog): keeps its title in `title` (when
// given), then picks its file printer with `pdf` as the file and prints; an
// empty `pdf` cancels the dialog. Whether a dialog came: `*met`.
std::shared_ptr<bool> answerPrintDialog(const QString& pdf, QString* title = nullptr);

// The printers of the machine as printing sees them, for a scope (none by
// default), whatever the machine the test runs on; the system's after it.
class UsingPrinters {
public:
    explicit UsingPrinters(ui::report::SystemPrinters printers = {});
    ~UsingPrinters();
    UsingPrinters(const UsingPrinters&) = delete;
    UsingPrinters& operator=(const UsingPrinters&) = delete;
};

// The text of a PDF file as pdftotext lays it out (-layout), each line's
// blanks collapsed, blank lines and page breaks dropped, each line ended.
QString pdfText(const QString& pdf);
// The same page by page (no line break after a page's last line).
QStringList pdfPages(const QString& pdf);

// The words of a PDF file with their boxes, in points from the top-left
// corner of their page (pdftotext -bbox), page by page.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString& pdf);
// The size of each page, in points.
std::vector<QSizeF> pdfPageSizes(const QString& pdf);

// Compares `actual` with the stored text at `golden`; with
// LUMIRO_UPDATE_GOLDEN set, the stored text is first rewritten (on the
// embedded engine's run only: `rewrite`).
void expectGolden(const QString& actual, const QString& golden, bool rewrite);

} // namespace lumiro::test
