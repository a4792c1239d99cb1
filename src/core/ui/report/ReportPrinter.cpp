/*
 * Sends a PagedReport's pages to a QPrinter. preparePrinter must run before a painter begins on
 * the printer; print calls it and then opens its own painter over the chosen page range. printOn
 * paints into a painter the caller has already begun, so several reports can share one job. Each
 * page is painted into a rectangle the size of the paper in device pixels, starting at 0,0.
 */
#include "ReportPrinter.h"

#include "core/PrivateFiles.h"
#include "core/gui/report/PagedReport.h"
#include "core/report/ReportError.h"

#include <QPainter>
#include <QPrinter>

namespace lumiro::ui::report {

using lumiro::report::ReportError;

void preparePrinter(const PagedReport& report, QPrinter& printer)
{
    // Printed to a file, the file is its owner's only before the printer
    // writes into it.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && !files::prepareOwnerOnly(printer.outputFileName()))
        throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1.").arg(printer.outputFileName()));
    // Full-page mode makes painter coordinates cover the whole paper, which the paper-sized target
    // rectangles in print and printOn rely on.
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(report.title());
}

void print(const PagedReport& report, QPrinter& printer)
{
    preparePrinter(report, printer);
    const int count = report.pageCount();
    int first = 1;
    int last = count;
    // The range is 1-based and clipped to the report. For example, with 12 pages and a range of 5
    // to 20, pages 5 to 12 print; a toPage of 0 means up to the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível imprimir."));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF target(QPointF(0, 0), paper.size());
    for (int page = first; page <= last; ++page) {
        // newPage only comes between pages, because the printer already stands on a fresh page
        // once the painter begins.
        if (page > first)
            printer.newPage();
        // paintPage takes a 0-based index, while the range is 1-based.
        report.paintPage(painter, page - 1, target);
    }
    painter.end();
}

void printOn(const PagedReport& report, QPrinter& printer, QPainter& painter, bool afterOtherPages)
{
    for (int page = 0; page < report.pageCount(); ++page) {
        // With afterOtherPages the first page also needs newPage, because the job already holds
        // another report's pages. The layout is set before that call so the page it opens takes
        // this report's layout.
        if (page > 0 || afterOtherPages) {
            if (page == 0)
                printer.setPageLayout(report.pageLayout());
            printer.newPage();
        }
        // The paper is read again for each page, since the layout may have just changed.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        report.paintPage(painter, page, QRectF(QPointF(0, 0), paper.size()));
    }
}

} // namespace lumiro::ui::report
