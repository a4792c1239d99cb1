#pragma once

#include "core/report/ReportTemplate.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;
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
// a PDF file or to a printer.
class PagedReport {
public:
    explicit PagedReport(lumiro::report::ReportDocument document);
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    const lumiro::report::ReportDocument& document() const { return document_; }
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
    // Prints the pages (the printer's page range when it has one). Throws
    // lumiro::report::ReportError when the printer cannot be used.
    void print(QPrinter& printer) const;

    // The page (0-based) of each numbered row of the body (row marks), -1
    // for rows not found. Used for the page totals.
    const std::vector<int>& rowPages() const { return rowPages_; }

private:
    struct Piece;
    std::unique_ptr<QTextDocument> makeDocument(const QString& html, double pageHeight = -1) const;
    void layout();
    int pageOfPosition(int position) const;
    void paintPiece(QPainter& painter, const QString& html, const QPointF& at) const;

    lumiro::report::ReportDocument document_;
    std::unique_ptr<QImage> device_;      // fixes the layout resolution at 72 dpi
    std::unique_ptr<QTextDocument> body_;
    QSizeF pageSize_;
    QMarginsF margins_;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    double bodyHeight_ = 0;
    int pageCount_ = 0;
    std::vector<int> rowPages_;
    std::vector<QString> headers_;        // per page
    std::vector<QString> footers_;
};

} // namespace lumiro::ui::report
