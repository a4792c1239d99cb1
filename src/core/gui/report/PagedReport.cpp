/*
 * Turns a report document into pages and renders, searches and exports them. The constructor
 * either places form fields on a single page of the form's paper or calls layout(), which cuts the
 * body into sheets, measures header and footer, and reruns paginate() until the reserved header
 * and footer heights cover what the real page values produce. paginate() assigns each sheet's
 * units to pages as Placement bands and records the page of every numbered row for the page
 * totals. paintPage() draws a page from those bands between its header and footer, and
 * pageImage(), find() and writePdf() build on it; plainText(), isTable() and csv() read the
 * sheets' documents rather than the pages.
 */
#include "PagedReport.h"

#include "core/CsvFile.h"
#include "core/PrivateFiles.h"
#include "core/report/ReportError.h"
#include "core/report/Tabulation.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace lumiro::ui::report {

using lumiro::report::ReportError;
using lumiro::report::Values;

namespace {

constexpr double kMargin = 28.0;   // points, about 10 mm on every side
constexpr double kGap = 6.0;       // between header, body and footer
constexpr double kMinBodyHeight = 72.0;
constexpr double kBandEpsilon = 0.01;   // points: a band that ends on a row's top ends between rows
const QColor kHighlight(255, 230, 0);   // a found text

QString cellText(const QTextTableCell& cell)
{
    // Selecting from the cell's first to its last cursor position takes every paragraph of the
    // cell; selectedText() marks paragraph breaks with U+2029, which become spaces here.
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString t = c.selectedText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    t.replace(QChar::LineSeparator, QLatin1Char(' '));
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return t.simplified();
}

// Every row of a table as its cells, spanned positions left out.
std::vector<QStringList> tableRows(QTextTable* table)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for a covered position; only the position at the
            // cell's own row and column adds it, so a cell spanning two columns appears once.
            if (cell.row() != r || cell.column() != c)
                continue;
            cells << cellText(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Recurses through nested frames but not into tables, so a table inside a table's cell is not
// collected.
void collectTables(QTextFrame* frame, std::vector<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            out.push_back(table);
        else
            collectTables(child, out);
    }
}

// Walks the frame in document order, giving one line per block and one tab-joined line per table
// row, so text around a table keeps its place.
void appendText(QTextFrame* frame, QStringList& lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                for (const QStringList& row : tableRows(table))
                    lines << row.join(QLatin1Char('\t'));
            } else {
                appendText(child, lines);
            }
        } else {
            QString t = it.currentBlock().text();
            // A line break inside a paragraph becomes a newline within the same entry.
            t.replace(QChar::LineSeparator, QLatin1Char('\n'));
            t.replace(QChar::Nbsp, QLatin1Char(' '));
            lines << t;
        }
    }
}

QString csvField(const QString& s)
{
    // A field is quoted only when it holds the ';' separator, a quote or a newline; inner quotes
    // are doubled, so a"b is written as "a""b".
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

PagedReport::PagedReport(lumiro::report::ReportDocument document)
    : document_(std::move(document))
    , title_(document_.name())
{
    // A4 in points (210 × 297 mm at 72 points per inch); landscape swaps the sides.
    const QSizeF a4(595.0, 842.0);
    pageSize_ = document_.orientation() == lumiro::report::Orientation::Landscape ? a4.transposed() : a4;
    margins_ = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    // Body, header and footer are laid out to the page width less the side margins: 595 − 28 − 28
    // = 539 points on portrait A4.
    style_.width = pageSize_.width() - margins_.left() - margins_.right();
    style_.font = QFont(QStringLiteral("DejaVu Sans"), 8);
    style_.styleSheet = document_.styleSheet();
    // A form report gets one page of its own paper size and no sheets, header or footer; layout()
    // is not run, so the paged members stay empty.
    if (const lumiro::report::FieldLayout* form = document_.fieldPage()) {
        pageSize_ = QSizeF(lumiro::report::mmToPoints(form->paperMm.width()),
                           lumiro::report::mmToPoints(form->paperMm.height()));
        fields_ = placeFields(*form);
        pageCount_ = 1;
        return;
    }
    layout();
}

PagedReport::~PagedReport() = default;

QPageLayout PagedReport::pageLayout() const
{
    // ExactMatch keeps the form's own paper size instead of a close standard size; the margins are
    // zero because paintPage places everything itself.
    if (const lumiro::report::FieldLayout* form = document_.fieldPage())
        return QPageLayout(QPageSize(form->paperMm, QPageSize::Millimeter, document_.name(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    return QPageLayout(QPageSize(QPageSize::A4),
                       document_.orientation() == lumiro::report::Orientation::Landscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void PagedReport::layout()
{
    // The body keeps its row marks only when page totals need them; rowPages_ is built from the
    // sheets' marks.
    sheets_ = buildSheets(sheetSources(document_.pageTotals().empty() ? lumiro::report::withoutRowMarks(document_.bodyHtml())
                                                                      : document_.bodyHtml()),
                          style_);
    int start = 0;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        // sheetStarts_ gives each sheet's first position in one numbering that lays the sheets'
        // documents end to end; sheetOf and find translate between the two.
        sheetStarts_.push_back(start);
        start += sheets_[i].document().characterCount();
        const Sheet& sheet = sheets_[i];
        // tableFirstSheet_ maps a table number to the sheet holding its first rows, -1 for numbers
        // not seen; paginate reads each table's heading from it.
        if (sheet.kind == Sheet::Kind::Rows && sheet.firstOfTable) {
            if (tableFirstSheet_.size() <= std::size_t(sheet.table))
                tableFirstSheet_.resize(std::size_t(sheet.table) + 1, -1);
            tableFirstSheet_[std::size_t(sheet.table)] = int(i);
        }
    }
    header_ = std::make_unique<PageMarginal>(document_, PageMarginal::Part::Header, style_);
    footer_ = std::make_unique<PageMarginal>(document_, PageMarginal::Part::Footer, style_);

    // The header and footer are measured on a first page; when the real
    // pages turn out taller (page totals, longer page numbers) the pages are
    // filled again with the room they leave.
    const double inner = pageSize_.height() - margins_.top() - margins_.bottom();
    Values probe;
    // The probe stands for a one-page report: page 1 of 1, both first and last.
    probe.set(QStringLiteral("pagina"), 1).set(QStringLiteral("paginas"), 1);
    probe.set(QStringLiteral("primeiraPagina"), true).set(QStringLiteral("ultimaPagina"), true);
    double header = header_->height(probe);
    double footer = footer_->height(probe);

    // At most three passes: each pass only grows header and footer to the tallest seen, and the
    // loop stops once no page needs more than half a point beyond what was reserved.
    for (int pass = 0; pass < 3; ++pass) {
        headerHeight_ = header;
        footerHeight_ = footer;
        // Portrait A4 with a 20-point header and no footer leaves 842 − 56 − 20 − 6 = 760 points;
        // the body never gets less than kMinBodyHeight.
        const double room =
            std::max(kMinBodyHeight, inner - header - footer - (header > 0 ? kGap : 0) - (footer > 0 ? kGap : 0));
        // The text engine measures in 1/64 of a point.
        bodyHeight_ = std::round(room * 64.0) / 64.0;
        paginate(bodyHeight_);

        // Totals depend on the page each numbered row landed on, so they are recomputed after each
        // pagination.
        const std::vector<Values> totals = lumiro::report::pageTotalValues(document_.pageTotals(), rowPages_, pageCount_);
        pageValues_.clear();
        double tallestHeader = 0;
        double tallestFooter = 0;
        for (int p = 0; p < pageCount_; ++p) {
            // Each page's values hold its totals, if any, plus the page number, page count and
            // first and last page flags under the names the templates use.
            Values v = totals.empty() ? Values() : totals[std::size_t(p)];
            v.set(QStringLiteral("pagina"), p + 1).set(QStringLiteral("paginas"), pageCount_);
            v.set(QStringLiteral("primeiraPagina"), p == 0).set(QStringLiteral("ultimaPagina"), p == pageCount_ - 1);
            tallestHeader = std::max(tallestHeader, header_->height(v));
            tallestFooter = std::max(tallestFooter, footer_->height(v));
            pageValues_.push_back(std::move(v));
        }
        // The half-point tolerance keeps rounding differences from forcing another pass.
        if (tallestHeader <= header + 0.5 && tallestFooter <= footer + 0.5)
            break;
        header = std::max(header, tallestHeader);
        footer = std::max(footer, tallestFooter);
    }
}

void PagedReport::paginate(double bodyHeight)
{
    constexpr double kEpsilon = 1e-6;
    // pages_ starts with one empty page, so an empty body still gives a page count of 1.
    pages_.assign(1, {});
    double y = 0;
    bool content = false;      // the page holds more than a repeated heading
    bool breakPending = false;
    int table = -1;            // the table whose rows are being placed

    // A table's repeated heading comes from its first sheet, between headingTop and headingBottom;
    // a table with no heading rows or no recorded first sheet has none.
    auto headingOf = [this](int t) -> const Sheet* {
        if (t < 0 || std::size_t(t) >= tableFirstSheet_.size() || tableFirstSheet_[std::size_t(t)] < 0)
            return nullptr;
        const Sheet& s = sheets_[std::size_t(tableFirstSheet_[std::size_t(t)])];
        return s.headingRows > 0 ? &s : nullptr;
    };
    // Each placement records the page, the sheet, the band from top to bottom in sheet coordinates
    // and the page y where it goes; y then moves down by the band's height.
    auto place = [&](int sheet, double top, double bottom) {
        pages_.back().push_back({int(pages_.size()) - 1, sheet, top, bottom, y});
        y += bottom - top;
    };
    auto placeHeading = [&](int t) {
        if (const Sheet* s = headingOf(t))
            place(tableFirstSheet_[std::size_t(t)], s->headingTop, s->headingBottom);
    };
    // A page started here begins with the current table's heading, so continuing rows appear under
    // it; table is -1 outside tables, which gives no heading.
    auto newPage = [&] {
        pages_.emplace_back();
        y = 0;
        content = false;
        placeHeading(table); // a table that goes on begins with its heading
    };

    double gapAbove = 0;       // the bottom margin of what the page holds last
    for (int i = 0; i < int(sheets_.size()); ++i) {
        const Sheet& sheet = sheets_[std::size_t(i)];
        const bool rows = sheet.kind == Sheet::Kind::Rows;
        // Leaving the current table's rows, or entering another table's rows, stops the heading
        // from repeating.
        if (!rows || sheet.table != table)
            table = -1;
        // The space between two pieces of the body, as in one document: a
        // table keeps only its own top margin (the bottom margin of the
        // paragraph before it is dropped), a paragraph after a table the
        // larger of the two margins; a table that goes on takes none.
        const double gap = rows ? (sheet.firstOfTable ? sheet.topGap : 0.0) : std::max(gapAbove, sheet.topGap);
        for (std::size_t k = 0; k < sheet.units.size(); ++k) {
            const Sheet::Unit& u = sheet.units[k];
            // A table's heading goes on the page of its first rows.
            const bool startsTable = rows && sheet.firstOfTable && k == 0;
            const Sheet* heading = startsTable ? headingOf(sheet.table) : nullptr;
            const double headingHeight = heading ? heading->headingBottom - heading->headingTop : 0.0;
            const double height = u.bottom - u.top;
            // A break before a unit, or after the previous one, opens a page only when the page
            // already holds content, so a break at a page's top adds no empty page.
            if ((u.breakBefore || breakPending) && content)
                newPage();
            breakPending = false;
            // The gap goes only before a sheet's first unit and never at the top of a page.
            const double before = k == 0 && content ? gap : 0.0;
            // A unit that does not fit with its gap and heading moves to a new page, unless the
            // page is still empty; then it stays and is cut below.
            if (y + before + headingHeight + height > bodyHeight + kEpsilon && content)
                newPage();
            else
                y += before;
            if (heading)
                place(i, heading->headingTop, heading->headingBottom);
            if (startsTable)
                table = sheet.table;
            // After a page change y may already hold a repeated heading, so the fit is checked
            // again.
            if (y + height <= bodyHeight + kEpsilon) {
                place(i, u.top, u.bottom);
            } else {
                // Taller than a page: cut where the pages end.
                double top = u.top;
                while (top < u.bottom - kEpsilon) {
                    double room = bodyHeight - y;
                    if (room < 1.0) { // a heading that fills the page leaves no room: go without it
                        pages_.emplace_back();
                        y = 0;
                        room = bodyHeight;
                    }
                    // With a 760-point body and no repeated heading, a 2000-point unit starting at
                    // y = 100 is cut into bands of 660, 760 and 580 points on three pages.
                    const double bottom = std::min(u.bottom, top + room);
                    place(i, top, bottom);
                    top = bottom;
                    // A page is opened only while part of the unit remains, so y after the last
                    // piece is where the next unit continues.
                    if (top < u.bottom - kEpsilon)
                        newPage();
                }
            }
            content = true;
            // A break after this unit is held until the next unit, where it counts only if the
            // page has content.
            breakPending = u.breakAfter;
        }
        // Carried into the next sheet's gap.
        gapAbove = sheet.bottomGap;
    }
    pageCount_ = int(pages_.size());
    // sheetPlacements_ holds pointers into pages_, so it is rebuilt once pages_ is final and holds
    // only until the next paginate.
    sheetPlacements_.assign(sheets_.size(), {});
    for (const std::vector<Placement>& page : pages_)
        for (const Placement& p : page)
            sheetPlacements_[std::size_t(p.sheet)].push_back(&p);

    // Pages of the numbered rows, for the page totals.
    rowPages_.clear();
    for (int i = 0; i < int(sheets_.size()); ++i) {
        for (const Sheet::Mark& mark : sheets_[std::size_t(i)].marks) {
            // A mark outside every band is skipped; one in a heading shown on several pages
            // resolves to the first of them.
            const Placement* p = placementOf(i, mark.y);
            if (!p)
                continue;
            // linha counts from 1: a mark with linha 5 grows rowPages_ to 5 entries and sets index
            // 4; rows with no mark stay -1.
            if (rowPages_.size() < std::size_t(mark.linha))
                rowPages_.resize(std::size_t(mark.linha), -1);
            rowPages_[std::size_t(mark.linha - 1)] = p->page;
        }
    }
}

const PagedReport::Placement* PagedReport::placementOf(int sheet, double y) const
{
    // The first page that shows the place (a heading shows again on later pages).
    const Placement* last = nullptr;
    // A sheet's placements are in page order, so the first band holding y wins; when none holds
    // it, the last band starting at or above y is returned, e.g. for a y in a gap between bands
    // the band before it.
    for (const Placement* p : sheetPlacements_[std::size_t(sheet)]) {
        if (y >= p->top && y < p->bottom)
            return p;
        if (y >= p->top)
            last = p;
    }
    return last;
}

int PagedReport::sheetOf(int position) const
{
    // upper_bound finds the first sheet starting after position, so the one before holds it: with
    // starts 0, 120 and 300, position 120 gives sheet 1, 119 gives sheet 0 and a negative position
    // gives -1.
    const auto it = std::upper_bound(sheetStarts_.begin(), sheetStarts_.end(), position);
    return it == sheetStarts_.begin() ? -1 : int(it - sheetStarts_.begin()) - 1;
}

double PagedReport::bodyTop() const
{
    // The body starts below the top margin and the reserved header height, plus a gap only when
    // there is a header.
    return margins_.top() + headerHeight_ + (headerHeight_ > 0 ? kGap : 0);
}

void PagedReport::paintMarginal(QPainter& painter, const PageMarginal& marginal, int index, const QPointF& at) const
{
    // pageValues_ has one entry per page of the last pagination, so index must be one of those
    // pages.
    QTextDocument* doc = marginal.page(pageValues_[std::size_t(index)]);
    if (!doc)
        return;
    painter.save();
    painter.translate(at);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    // Clipped to the document's own size; the piece is drawn at its natural height, which layout()
    // reserved room for.
    ctx.clip = QRectF(QPointF(0, 0), doc->size());
    doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void PagedReport::drawBand(QPainter& painter, const Sheet& sheet, const QPointF& at, double top, double bottom,
                           int highlight, int length) const
{
    const double height = bottom - top;
    painter.save();
    // The origin moves to the band's top for the clip, which is the band's height at the body
    // width, then back by top, so the document draws in its own coordinates with at as the sheet's
    // top.
    painter.translate(at.x(), at.y() + top);
    painter.setClipRect(QRectF(0, 0, style_.width, height), Qt::IntersectClip);
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    // The document draws every line that touches its clip: a line that
    // ends where the band begins (or begins where it ends) belongs to the
    // page before (or after) and must not be drawn here, not even clipped,
    // or it is found again in the page's text.
    constexpr double kTouch = 0.5;
    // Half a point comes off each end of the clip; a band under one point tall gets an empty clip.
    ctx.clip = QRectF(0, top + kTouch, style_.width, std::max(0.0, height - 2 * kTouch));
    if (highlight >= 0) {
        QAbstractTextDocumentLayout::Selection sel;
        // The highlight is a position in this sheet's own document, drawn as a selection with a
        // yellow background.
        sel.cursor = QTextCursor(&sheet.document());
        sel.cursor.setPosition(highlight);
        sel.cursor.setPosition(highlight + length, QTextCursor::KeepAnchor);
        sel.format.setBackground(kHighlight);
        sel.format.setForeground(Qt::black);
        ctx.selections.append(sel);
    }
    sheet.document().documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void PagedReport::drawPlainRows(QPainter& painter, const Sheet& sheet, const QPointF& at, int firstRow, int endRow,
                                int highlight, int length) const
{
    painter.save();
    painter.translate(at);
    painter.setPen(Qt::black);
    // A row of bare text as its glyphs, unless it holds the found text (a
    // found text lies in one block).
    const int marked = highlight >= 0 ? sheet.document().findBlock(highlight).blockNumber() : -1;
    for (int r = firstRow; r < endRow; ++r) {
        const std::vector<QGlyphRun>& glyphs = sheet.rowGlyphs[std::size_t(r)];
        // Row r owns the blocks from rowBlocks[r] up to, not including, rowBlocks[r + 1], so
        // rowBlocks needs one entry more than the rows drawn.
        const bool found = marked >= sheet.rowBlocks[std::size_t(r)] && marked < sheet.rowBlocks[std::size_t(r) + 1];
        // Rows with stored glyph runs are drawn from them; a row without glyphs, or holding the
        // match, goes through its text layouts so the highlight can be drawn.
        if (!glyphs.empty() && !found) {
            for (const QGlyphRun& run : glyphs)
                painter.drawGlyphRun(QPointF(0, 0), run);
            continue;
        }
        drawRowBlocks(painter, sheet, r, highlight, length);
    }
    painter.restore();
}

void PagedReport::drawRowBlocks(QPainter& painter, const Sheet& sheet, int row, int highlight, int length) const
{
    // The row's blocks follow each other in the document.
    int n = sheet.rowBlocks[std::size_t(row)];
    const int end = sheet.rowBlocks[std::size_t(row) + 1];
    for (QTextBlock block = sheet.document().findBlockByNumber(n); block.isValid() && n < end;
         block = block.next(), ++n) {
        QTextLayout* tl = block.layout();
        // blockOffsets gives each block's place in sheet coordinates, indexed by block number.
        const QPointF offset = sheet.blockOffsets[std::size_t(n)];
        QList<QTextLayout::FormatRange> marks;
        // Only a block overlapping the match gets a format range, clipped to the block: a match at
        // 95 of length 10 over a block at 90 of length 8 marks characters 5 to 7 of the block, 3
        // in all.
        if (highlight >= 0 && highlight < block.position() + block.length() && highlight + length > block.position()) {
            QTextLayout::FormatRange range;
            range.start = std::max(0, highlight - block.position());
            range.length = std::min(block.length(), highlight + length - block.position()) - range.start;
            range.format.setBackground(kHighlight);
            range.format.setForeground(Qt::black);
            marks << range;
        }
        tl->draw(&painter, offset, marks);
    }
}

void PagedReport::paintPage(QPainter& painter, int index, const QRectF& target, const TextMatch* highlight) const
{
    if (index < 0 || index >= pageCount_)
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Scaling maps points to the target, so all drawing below is in points: pageImage at 2 pixels
    // per point gives an A4 target of 1190 × 1684.
    painter.scale(target.width() / pageSize_.width(), target.height() / pageSize_.height());
    if (document_.fieldPage()) {
        paintFields(painter, fields_);
        painter.restore();
        return;
    }

    paintMarginal(painter, *header_, index, QPointF(margins_.left(), margins_.top()));

    // The match's sheet is found from its global position; only bands of that sheet get a local
    // highlight.
    const int marked = highlight && highlight->valid() ? sheetOf(highlight->position) : -1;
    const std::vector<Placement>& placed = pages_[std::size_t(index)];
    for (std::size_t i = 0; i < placed.size();) {
        // The places of one sheet that follow each other on the page are
        // drawn as one band: the painter's state is set once for them.
        const Placement& p = placed[i];
        double bottom = p.bottom;
        // Placements join while they belong to the same sheet, start where the previous one ended
        // and keep the same offset between sheet and page coordinates.
        for (++i; i < placed.size() && placed[i].sheet == p.sheet && std::abs(placed[i].top - bottom) < kBandEpsilon
                  && std::abs(placed[i].at - placed[i].top - (p.at - p.top)) < kBandEpsilon;
             ++i)
            bottom = placed[i].bottom;
        const Sheet& sheet = sheets_[std::size_t(p.sheet)];
        const int local = marked == p.sheet ? highlight->position - sheetStarts_[std::size_t(p.sheet)] : -1;
        const int length = local >= 0 ? highlight->length : 0;
        const QPointF at(margins_.left(), bodyTop() + p.at - p.top); // where the sheet's top goes
        // Rows: runs of plain rows line by line, the others as the document
        // draws them. A band that does not start and end between rows (a
        // row taller than a page) is drawn by the document.
        const std::vector<double>& tops = sheet.rowTops;
        // first and last are the row tops at the band's ends; both must lie on a row top within
        // kBandEpsilon for rows to be drawn one by one.
        const auto first = std::lower_bound(tops.begin(), tops.end(), p.top - kBandEpsilon);
        const auto last = std::lower_bound(tops.begin(), tops.end(), bottom - kBandEpsilon);
        // last must be a real entry, so a band ending at the table's end draws row by row only
        // when rowTops holds the bottom of the final row.
        const bool aligned = sheet.rowsTable && first != tops.end() && last != tops.end()
                             && std::abs(*first - p.top) < kBandEpsilon && std::abs(*last - bottom) < kBandEpsilon;
        if (!aligned) {
            drawBand(painter, sheet, at, p.top, bottom, local, length);
            continue;
        }
        int r = int(first - tops.begin());
        const int end = int(last - tops.begin());
        // Runs of rows with equal plainness are drawn together: plain runs from their glyphs,
        // other runs as a band from the run's first row top to the next run's top.
        while (r < end) {
            const bool plain = sheet.plainRows[std::size_t(r)];
            int next = r;
            while (next < end && sheet.plainRows[std::size_t(next)] == plain)
                ++next;
            if (plain)
                drawPlainRows(painter, sheet, at, r, next, local, length);
            else
                drawBand(painter, sheet, at, tops[std::size_t(r)], tops[std::size_t(next)], local, length);
            r = next;
        }
    }

    paintMarginal(painter, *footer_, index, QPointF(margins_.left(), pageSize_.height() - margins_.bottom() - footerHeight_));
    painter.restore();
}

QImage PagedReport::pageImage(int index, double pixelsPerPoint, const TextMatch* highlight) const
{
    // Rounded to whole pixels with at least 1: 595 points at 1.5 pixels per point gives 893
    // pixels.
    const QSize size(std::max(1, int(pageSize_.width() * pixelsPerPoint + 0.5)),
                     std::max(1, int(pageSize_.height() * pixelsPerPoint + 0.5)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Filled white first, since painting a page draws no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, index, QRectF(QPointF(0, 0), QSizeF(size)), highlight);
    return image;
}

TextMatch PagedReport::find(const QString& text, const TextMatch& after) const
{
    if (text.isEmpty() || sheets_.empty())
        return {};
    // The search resumes past the previous match, at least one character on, so a zero-length
    // match cannot return itself.
    int from = after.valid() ? after.position + std::max(1, after.length) : 0;
    // Starts at the sheet holding from and goes through the later sheets.
    for (int s = std::max(0, sheetOf(from)); s < int(sheets_.size()); ++s) {
        const Sheet& sheet = sheets_[std::size_t(s)];
        const int start = sheetStarts_[std::size_t(s)];
        // No sheet is searched before its textStart; only the first searched sheet can start
        // further in, at from.
        const int local = std::max(from - start, sheet.textStart);
        const QTextCursor c = sheet.document().find(text, local);
        if (c.isNull())
            continue;
        TextMatch m;
        m.position = start + c.selectionStart();
        m.length = c.selectionEnd() - c.selectionStart();
        const QTextBlock block = c.block();
        // The match's y is its block's top plus the top of the line holding it, in sheet
        // coordinates, which placementOf maps to a page.
        double y = sheet.document().documentLayout()->blockBoundingRect(block).top();
        if (const QTextLayout* tl = block.layout()) {
            const QTextLine line = tl->lineForTextPosition(c.selectionStart() - block.position());
            if (line.isValid())
                y += line.y();
        }
        const Placement* p = placementOf(s, y);
        m.page = p ? p->page : 0;
        // top is the match's page y in points: its offset into the band, plus the band's place on
        // the page, plus the body's top; a match outside every band reports page 0.
        m.top = (p ? p->at + y - p->top : 0.0) + bodyTop();
        return m;
    }
    return {};
}

namespace {

QTextTable* sheetTable(const Sheet& sheet)
{
    // Only direct children of the root frame are checked, and the first table found is returned.
    for (QTextFrame* f : sheet.document().rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

} // namespace

QString PagedReport::plainText() const
{
    QStringList lines;
    for (const PlacedField& f : fields_)
        if (!f.text.isEmpty())
            lines << f.text;
    for (const Sheet& sheet : sheets_) {
        // A row sheet gives its table's rows; any other sheet, or a row sheet with no table, gives
        // its text in document order.
        QTextTable* table = sheet.kind == Sheet::Kind::Rows ? sheetTable(sheet) : nullptr;
        if (!table) {
            appendText(sheet.document().rootFrame(), lines);
            continue;
        }
        const std::vector<QStringList> rows = tableRows(table);
        // A continuing sheet skips its heading rows, so a table cut into sheets lists its heading
        // once.
        for (std::size_t r = sheet.firstOfTable ? 0 : std::size_t(sheet.headingRows); r < rows.size(); ++r)
            lines << rows[r].join(QLatin1Char('\t'));
    }
    // The text always ends with a newline, even with no lines.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool PagedReport::isTable() const
{
    // A row sheet counts, and so does a table nested anywhere in another sheet.
    for (const Sheet& sheet : sheets_) {
        if (sheet.kind == Sheet::Kind::Rows)
            return true;
        std::vector<QTextTable*> tables;
        collectTables(sheet.document().rootFrame(), tables);
        if (!tables.empty())
            return true;
    }
    return false;
}

QByteArray PagedReport::csv() const
{
    // Every table of the body with its rows: a table cut into sheets is one.
    struct Rows {
        std::vector<QStringList> rows;
        int headerRows = 0;
    };
    std::vector<Rows> tables;
    for (const Sheet& sheet : sheets_) {
        QTextTable* table = sheet.kind == Sheet::Kind::Rows ? sheetTable(sheet) : nullptr;
        if (!table) {
            std::vector<QTextTable*> found;
            collectTables(sheet.document().rootFrame(), found);
            for (QTextTable* t : found)
                tables.push_back({tableRows(t), t->format().headerRowCount()});
            continue;
        }
        std::vector<QStringList> rows = tableRows(table);
        // A continuing sheet joins the last table without its heading rows; the min keeps the skip
        // within the rows there are.
        if (sheet.firstOfTable || tables.empty()) {
            tables.push_back({std::move(rows), sheet.headingRows});
        } else {
            auto& into = tables.back().rows;
            into.insert(into.end(), rows.begin() + std::min<std::ptrdiff_t>(sheet.headingRows, std::ptrdiff_t(rows.size())),
                        rows.end());
        }
    }
    QStringList lines;
    QStringList heading;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::vector<QStringList>& rows = tables[t].rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The first heading row written is kept as the one compared; a later table's heading
            // rows equal to it are left out.
            if (int(r) < tables[t].headerRows) {
                // The heading is written once; tables that repeat it skip it.
                if (t > 0 && rows[r] == heading)
                    continue;
                if (heading.isEmpty())
                    heading = rows[r];
            }
            // A report's cells are shown texts: a cell that reads as a
            // number or amount is a value, any other a text kept from being
            // read as a formula.
            QStringList fields;
            for (const QString& cell : rows[r])
                fields << csvField(csv::inert(cell, csv::kindShown(cell)));
            lines << fields.join(QLatin1Char(';'));
        }
    }
    // Output starts with the UTF-8 byte order mark, separates fields with ';' and lines with CRLF,
    // and ends with a CRLF after the last line.
    QByteArray out("\xEF\xBB\xBF");
    out += lines.join(QStringLiteral("\r\n")).toUtf8();
    if (!lines.isEmpty())
        out += "\r\n";
    return out;
}

void PagedReport::writePdf(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves
    // any existing file as it was.
    QSaveFile file(path);
    // A report holds names and amounts of people: for its owner only.
    if (!file.open(QIODevice::WriteOnly) || !files::makeOwnerOnly(file))
        throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1: %2").arg(path, file.errorString()));
    {
        // The writer and painter live in this block so the painting is ended and the writer gone
        // before the file is committed.
        QPdfWriter writer(&file);
        // writer.width() and height() are in device pixels at this resolution; paintPage scales
        // the page's points to that target.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Lumiro"));
        writer.setTitle(title_);
        writer.setPageLayout(pageLayout());
        QPainter painter;
        // cancelWriting discards the temporary file so nothing replaces path.
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1.").arg(path));
        }
        const QRectF target(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        for (int i = 0; i < pageCount_; ++i) {
            // newPage comes before every page except the first, so N pages give N − 1 page breaks.
            if (i > 0)
                writer.newPage();
            paintPage(painter, i, target);
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1: %2").arg(path, file.errorString()));
}

} // namespace lumiro::ui::report
