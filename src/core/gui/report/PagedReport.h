#pragma once

#include "core/gui/report/FieldPage.h"
#include "core/gui/report/PageMarginals.h"
#include "core/gui/report/ReportSheets.h"
#include "core/report/ReportTemplate.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace lumiro::ui::report {

// A place in the report body: a found text, its page.
struct TextMatch {
    int position = -1;
    int length = 0;
    int page = -1;
    double top = 0;   // points from the top of its page
    bool valid() const { return position >= 0; }
};

// A filled-in report laid out in A4 pages: the body flows over the pages
// (table headings repeat on each page), and each page gets its header and
// footer with the page number, the page count and the page totals. Pages
// are measured in points (1/72 inch) and drawn at any scale: on screen, to
// a PDF file or to a printer (core/ui/report/ReportPrinter.h).
//
// The body is not laid out as one document: it is cut into sheets (flowing
// content, and runs of rows of its tables, each run under the table's
// heading), which are laid out side by side on the machine's cores, and the
// pages are filled here from the sheets' units (lines, row units): a unit
// that does not fit goes to the next page, which begins with the table's
// heading again. The header and footer are laid out once and take each
// page's values in place.
//
// A form (a document with a field page) is one page of its own paper size
// with its fields drawn at their places.
class PagedReport {
public:
    explicit PagedReport(lumiro::report::ReportDocument document);
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    const lumiro::report::ReportDocument& document() const { return document_; }
    // The document's name, as its print job and a PDF file's title give it
    // ("Avisos 16-12-2026", core/report/PrintedFileName.h); its template's
    // name until one is set.
    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    int pageCount() const { return pageCount_; }
    QSizeF pageSize() const { return pageSize_; }   // points
    QPageLayout pageLayout() const;                 // A4 in the template's orientation

    // Draws page `index` (0-based) into `target`, a rectangle of the
    // painter's device with the page's proportions; `highlight` marks a
    // found text.
    void paintPage(QPainter& painter, int index, const QRectF& target, const TextMatch* highlight = nullptr) const;
    // Page `index` as an image of `pixelsPerPoint` resolution on white.
    QImage pageImage(int index, double pixelsPerPoint, const TextMatch* highlight = nullptr) const;

    // The next place after `after` (from the start when `after` is not
    // valid) where `text` appears in the body, letter case ignored.
    TextMatch find(const QString& text, const TextMatch& after = TextMatch()) const;

    // The body as plain text: tables one row a line, cells separated by tabs.
    QString plainText() const;
    // True when the body holds a table, which can then be exported as CSV.
    bool isTable() const;
    // The body's tables as CSV: ";" between cells, one line a row, the
    // heading once, UTF-8 with a byte-order mark.
    QByteArray csv() const;

    // Writes the pages to a PDF file; the file appears only when complete.
    // Throws lumiro::report::ReportError.
    void writePdf(const QString& path) const;
    // Printing on a QPrinter: core/ui/report/ReportPrinter.h.

    // The page (0-based) of each numbered row of the body (row marks), -1
    // for rows not found: the page totals' rows. Empty for a report without
    // page totals, whose marks are left out before the layout.
    const std::vector<int>& rowPages() const { return rowPages_; }

private:
    // A part of a sheet drawn on a page: the sheet's band [top, bottom) at
    // `at` points below the top of the page's body.
    struct Placement {
        int page = 0;
        int sheet = 0;
        double top = 0;
        double bottom = 0;
        double at = 0;
    };
    void layout();
    void paginate(double bodyHeight);
    const Placement* placementOf(int sheet, double y) const;
    int sheetOf(int position) const;
    void paintMarginal(QPainter& painter, const PageMarginal& marginal, int index, const QPointF& at) const;
    // The band [top, bottom) of a sheet, drawn by its document with the
    // sheet's top at `at`; `highlight` (a position of the sheet, -1 for none)
    // marks a found text.
    void drawBand(QPainter& painter, const Sheet& sheet, const QPointF& at, double top, double bottom, int highlight,
                  int length) const;
    // The plain rows [firstRow, endRow) of a table sheet, line by line.
    void drawPlainRows(QPainter& painter, const Sheet& sheet, const QPointF& at, int firstRow, int endRow, int highlight,
                       int length) const;
    // A plain row's blocks, each as its layout draws it, the painter at the
    // sheet's top.
    void drawRowBlocks(QPainter& painter, const Sheet& sheet, int row, int highlight, int length) const;
    double bodyTop() const;

    lumiro::report::ReportDocument document_;
    QString title_;
    SheetStyle style_;
    SheetSet sheets_;
    std::vector<int> sheetStarts_;        // global text position of each sheet's first position
    std::vector<int> tableFirstSheet_;    // per table: the sheet that holds its heading
    std::unique_ptr<PageMarginal> header_;
    std::unique_ptr<PageMarginal> footer_;
    QSizeF pageSize_;
    QMarginsF margins_;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    double bodyHeight_ = 0;
    int pageCount_ = 0;
    std::vector<std::vector<Placement>> pages_;
    std::vector<std::vector<const Placement*>> sheetPlacements_; // per sheet, in page order
    std::vector<int> rowPages_;
    std::vector<lumiro::report::Values> pageValues_;
    std::vector<PlacedField> fields_;     // a form's fields
};

} // namespace lumiro::ui::report
