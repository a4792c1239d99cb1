/*
 * Lays a report document's body HTML out as fixed-height pages on a 72 dpi image device, so every
 * layout unit is one point, and paints any page onto a painter scaled to a target rectangle. The
 * constructor runs layout(), which fixes the header, footer and body heights, the page count, the
 * page of each numbered row and each page's header and footer HTML; painting, search, PDF and
 * printing all read those fields. The body is one QTextDocument whose page i is the band starting
 * at i × bodyHeight_, and paintPage shifts and clips to that band. Plain text and semicolon CSV
 * are taken from the same body document.
 */
#include "PagedReport.h"

#include "core/report/ReportError.h"
#include "core/report/Tabulation.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace lumiro::ui::report {

using lumiro::report::ReportError;
using lumiro::report::Values;

namespace {

// 28 points is 28/72 inch, about 9.9 mm.
constexpr double kMargin = 28.0;   // points, about 10 mm on every side
constexpr double kGap = 6.0;       // between header, body and footer
constexpr double kMinBodyHeight = 72.0;
// Body anchors named with this prefix and a 1-based row number mark rows whose page layout()
// records for the page totals.
const QString kRowMark = QStringLiteral("lumiro-linha-");

QString cellText(const QTextTableCell& cell)
{
    // Selects the whole cell and turns paragraph, line and non-breaking separators into spaces;
    // simplified() then trims and collapses runs, so a cell holding paragraphs "A" and "B" gives
    // "A B".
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
    // A position covered by a span reports the span's origin, so only the origin adds text: a row
    // whose first cell spans two of three columns gives two strings.
    std::vector<QStringList> rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            cells << cellText(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Depth first; a table found is taken whole and not searched for nested tables.
void collectTables(QTextFrame* frame, std::vector<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            out.push_back(table);
        else
            collectTables(child, out);
    }
}

void appendText(QTextFrame* frame, QStringList& lines)
{
    // Walks the frame in document order: each table row becomes one tab-joined line, other frames
    // recurse, and each block becomes one line with its soft breaks turned into newlines.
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
            t.replace(QChar::LineSeparator, QLatin1Char('\n'));
            t.replace(QChar::Nbsp, QLatin1Char(' '));
            lines << t;
        }
    }
}

// Quotes only when the field holds ';', '"' or a newline, doubling inner quotes: a"b;c becomes
// "a""b;c".
QString csvField(const QString& s)
{
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

PagedReport::PagedReport(lumiro::report::ReportDocument document)
    : document_(std::move(document)), device_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32))
{
    // 72 dots per inch: one layout unit is one point, whatever the screen.
    device_->setDotsPerMeterX(2835);
    device_->setDotsPerMeterY(2835);
    // A4 in points; landscape swaps it to 842 × 595.
    const QSizeF a4(595.0, 842.0);
    pageSize_ = document_.orientation() == lumiro::report::Orientation::Landscape ? a4.transposed() : a4;
    margins_ = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    // Must run after pageSize_ and margins_ are set, since it reads both.
    layout();
}

PagedReport::~PagedReport() = default;

QPageLayout PagedReport::pageLayout() const
{
    // Zero device margins: the report paints its own margins, so the sheet is drawn from its
    // top-left corner.
    return QPageLayout(QPageSize(QPageSize::A4),
                       document_.orientation() == lumiro::report::Orientation::Landscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

std::unique_ptr<QTextDocument> PagedReport::makeDocument(const QString& html, double pageHeight) const
{
    auto doc = std::make_unique<QTextDocument>();
    // Every piece shares the 72 dpi device, so its sizes are in points like pageSize_; the width
    // is the content width, 539 points in portrait A4.
    doc->documentLayout()->setPaintDevice(device_.get());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The style sheet is set before the HTML so it applies while the HTML is parsed.
    doc->setDefaultStyleSheet(document_.styleSheet());
    // The page size is set before the text, so that a long body is laid out
    // once.
    doc->setPageSize(QSizeF(pageSize_.width() - margins_.left() - margins_.right(), pageHeight));
    doc->setHtml(html);
    return doc;
}

void PagedReport::layout()
{
    const double width = pageSize_.width() - margins_.left() - margins_.right();
    const double inner = pageSize_.height() - margins_.top() - margins_.bottom();

    // The header and footer are measured on a first page; when the real
    // pages turn out taller (page totals, longer page numbers) the body is
    // laid out again with the room they need.
    Values probe;
    // The first measure takes page 1 of 1, both first and last.
    probe.set(QStringLiteral("pagina"), 1).set(QStringLiteral("paginas"), 1);
    probe.set(QStringLiteral("primeiraPagina"), true).set(QStringLiteral("ultimaPagina"), true);
    // Empty HTML takes no room; otherwise the height of the piece laid out at the content width.
    auto measure = [this](const QString& html) { return html.isEmpty() ? 0.0 : makeDocument(html)->size().height(); };
    double header = measure(document_.headerHtml(probe));
    double footer = measure(document_.footerHtml(probe));

    // At most three passes, each laying the body out again with the room the last pass's real
    // headers and footers needed. Portrait: inner = 842 − 56 = 786; header 40 and footer 20 leave
    // 786 − 40 − 20 − 6 − 6 = 714.
    for (int pass = 0; pass < 3; ++pass) {
        headerHeight_ = header;
        footerHeight_ = footer;
        // The floor keeps a page of body even when the header and footer would fill the sheet.
        bodyHeight_ = std::max(kMinBodyHeight, inner - header - footer - (header > 0 ? kGap : 0) - (footer > 0 ? kGap : 0));
        // The body is parsed once; later passes only change its page height, which lays it out
        // again.
        if (!body_)
            body_ = makeDocument(document_.bodyHtml(), bodyHeight_);
        else
            body_->setPageSize(QSizeF(width, bodyHeight_));
        // An empty body still counts as one page.
        pageCount_ = std::max(1, body_->pageCount());

        // Pages of the numbered rows, for the page totals.
        rowPages_.clear();
        // Every fragment's anchors are read; rowPages_ grows to the highest row number, unseen
        // rows staying −1, so an anchor ending in 3 sets entry 2 to its page.
        for (QTextBlock b = body_->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                for (const QString& name : f.charFormat().anchorNames()) {
                    if (!name.startsWith(kRowMark))
                        continue;
                    bool ok = false;
                    const int linha = name.mid(kRowMark.size()).toInt(&ok);
                    if (!ok || linha < 1)
                        continue;
                    if (rowPages_.size() < std::size_t(linha))
                        rowPages_.resize(std::size_t(linha), -1);
                    rowPages_[std::size_t(linha - 1)] = pageOfPosition(f.position());
                }
            }
        }
        // When not empty, the totals are read below by page index.
        const std::vector<Values> totals = lumiro::report::pageTotalValues(document_.pageTotals(), rowPages_, pageCount_);

        headers_.clear();
        footers_.clear();
        double tallestHeader = 0;
        double tallestFooter = 0;
        for (int p = 0; p < pageCount_; ++p) {
            // Each page's values: its totals plus the page number, page count and first and last
            // flags, which may change the HTML's height.
            Values v = totals.empty() ? Values() : totals[std::size_t(p)];
            v.set(QStringLiteral("pagina"), p + 1).set(QStringLiteral("paginas"), pageCount_);
            v.set(QStringLiteral("primeiraPagina"), p == 0).set(QStringLiteral("ultimaPagina"), p == pageCount_ - 1);
            headers_.push_back(document_.headerHtml(v));
            footers_.push_back(document_.footerHtml(v));
            tallestHeader = std::max(tallestHeader, measure(headers_.back()));
            tallestFooter = std::max(tallestFooter, measure(footers_.back()));
        }
        // A half-point tolerance ends the passes when the heights differ only by rounding.
        if (tallestHeader <= header + 0.5 && tallestFooter <= footer + 0.5)
            break;
        // Heights only grow, so the passes cannot swing back and forth.
        header = std::max(header, tallestHeader);
        footer = std::max(footer, tallestFooter);
    }
}

int PagedReport::pageOfPosition(int position) const
{
    // A position in no block falls on page 0.
    const QTextBlock block = body_->findBlock(position);
    if (!block.isValid())
        return 0;
    // The top of the line holding the position, in body coordinates.
    double y = body_->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* tl = block.layout()) {
        const QTextLine line = tl->lineForTextPosition(position - block.position());
        if (line.isValid())
            y += line.y();
    }
    // y 1500 with a body of 714 gives page 2; the 0.01 puts a line starting exactly on a boundary
    // on the later page despite rounding, and the clamp keeps the result among real pages.
    const int page = int((y + 0.01) / bodyHeight_);
    return std::clamp(page, 0, pageCount_ - 1);
}

void PagedReport::paintPiece(QPainter& painter, const QString& html, const QPointF& at) const
{
    if (html.isEmpty())
        return;
    // A fresh layout of the piece drawn at `at` in black; save and restore keep the translation
    // local.
    const auto doc = makeDocument(html);
    painter.save();
    painter.translate(at);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = QRectF(QPointF(0, 0), doc->size());
    doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void PagedReport::paintPage(QPainter& painter, int index, const QRectF& target, const TextMatch* highlight) const
{
    // An index outside the pages draws nothing.
    if (index < 0 || index >= pageCount_)
        return;
    const double width = pageSize_.width() - margins_.left() - margins_.right();
    painter.save();
    painter.translate(target.topLeft());
    // Scales the page in points onto `target`, so the same drawing serves images, the 300 dpi PDF
    // and printer pixels.
    painter.scale(target.width() / pageSize_.width(), target.height() / pageSize_.height());

    paintPiece(painter, headers_[std::size_t(index)], QPointF(margins_.left(), margins_.top()));

    painter.save();
    // The body starts below the header and its gap; the clip keeps one page's band, and the shift
    // up by index × bodyHeight_ brings that band of the body into it.
    painter.translate(margins_.left(), margins_.top() + headerHeight_ + (headerHeight_ > 0 ? kGap : 0));
    painter.setClipRect(QRectF(0, 0, width, bodyHeight_), Qt::IntersectClip);
    painter.translate(0, -index * bodyHeight_);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = QRectF(0, index * bodyHeight_, width, bodyHeight_);
    // The match is drawn as an extra selection with a yellow background.
    if (highlight && highlight->valid()) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = QTextCursor(body_.get());
        sel.cursor.setPosition(highlight->position);
        sel.cursor.setPosition(highlight->position + highlight->length, QTextCursor::KeepAnchor);
        sel.format.setBackground(QColor(255, 230, 0));
        sel.format.setForeground(Qt::black);
        ctx.selections.append(sel);
    }
    body_->documentLayout()->draw(&painter, ctx);
    painter.restore();

    // The footer's top is the page height less the bottom margin and the tallest footer, so every
    // page's footer starts at the same place.
    paintPiece(painter, footers_[std::size_t(index)],
               QPointF(margins_.left(), pageSize_.height() - margins_.bottom() - footerHeight_));
    painter.restore();
}

QImage PagedReport::pageImage(int index, double pixelsPerPoint, const TextMatch* highlight) const
{
    // Rounded to whole pixels, at least 1: at 2 pixels per point portrait A4 gives 1190 × 1684.
    const QSize size(std::max(1, int(pageSize_.width() * pixelsPerPoint + 0.5)),
                     std::max(1, int(pageSize_.height() * pixelsPerPoint + 0.5)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, index, QRectF(QPointF(0, 0), QSizeF(size)), highlight);
    return image;
}

TextMatch PagedReport::find(const QString& text, const TextMatch& after) const
{
    if (text.isEmpty())
        return {};
    // A search goes on after the previous match; a length of at least 1 moves on past a
    // zero-length match. Empty text or no further match gives a default TextMatch.
    const int from = after.valid() ? after.position + std::max(1, after.length) : 0;
    const QTextCursor c = body_->find(text, from);
    if (c.isNull())
        return {};
    TextMatch m;
    m.position = c.selectionStart();
    m.length = c.selectionEnd() - c.selectionStart();
    m.page = pageOfPosition(m.position);
    const QTextBlock block = body_->findBlock(m.position);
    double y = body_->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* tl = block.layout()) {
        const QTextLine line = tl->lineForTextPosition(m.position - block.position());
        if (line.isValid())
            y += line.y();
    }
    // The top of the match's line in page points from the sheet's top: its body y within its page
    // plus the top margin, header and gap.
    m.top = y - m.page * bodyHeight_ + margins_.top() + headerHeight_ + (headerHeight_ > 0 ? kGap : 0);
    return m;
}

QString PagedReport::plainText() const
{
    QStringList lines;
    appendText(body_->rootFrame(), lines);
    // Ends with a newline even when there are no lines.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool PagedReport::isTable() const
{
    std::vector<QTextTable*> tables;
    // True when the body holds a table at any depth.
    collectTables(body_->rootFrame(), tables);
    return !tables.empty();
}

QByteArray PagedReport::csv() const
{
    std::vector<QTextTable*> tables;
    collectTables(body_->rootFrame(), tables);
    QStringList lines;
    QStringList heading;
    // Tables in document order; the header rows come from each table's format.
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const int headerRows = tables[t]->format().headerRowCount();
        const std::vector<QStringList> rows = tableRows(tables[t]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (int(r) < headerRows) {
                // The heading is written once; tables that repeat it skip it.
                if (t > 0 && rows[r] == heading)
                    continue;
                if (heading.isEmpty())
                    heading = rows[r];
            }
            QStringList fields;
            for (const QString& cell : rows[r])
                fields << csvField(cell);
            lines << fields.join(QLatin1Char(';'));
        }
    }
    // A UTF-8 byte order mark, then rows joined by CRLF, with a final CRLF when there is any row.
    QByteArray out("\xEF\xBB\xBF");
    out += lines.join(QStringLiteral("\r\n")).toUtf8();
    if (!lines.isEmpty())
        out += "\r\n";
    return out;
}

void PagedReport::writePdf(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit; cancelWriting
    // discards it when painting cannot start.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1: %2").arg(path, file.errorString()));
    {
        // The writer lives in this scope so it finishes the PDF before the commit.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Lumiro"));
        writer.setTitle(document_.name());
        writer.setPageLayout(pageLayout());
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1.").arg(path));
        }
        // The writer's width and height are in its 300 dpi device units, so the page scales onto
        // the whole sheet.
        const QRectF target(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        for (int i = 0; i < pageCount_; ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, i, target);
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível escrever o ficheiro %1: %2").arg(path, file.errorString()));
}

void PagedReport::print(QPrinter& printer) const
{
    // Full page with the report's layout: the report draws its own margins.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(document_.name());
    int first = 1;
    int last = pageCount_;
    // A chosen range is 1-based and clamped to the report's pages; a to-page of 0 runs to the last
    // page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pageCount_, printer.toPage() > 0 ? printer.toPage() : pageCount_);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível imprimir."));
    // The paper rectangle in device pixels gives the whole sheet as the target.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF target(QPointF(0, 0), paper.size());
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        paintPage(painter, page - 1, target);
    }
    painter.end();
}

} // namespace lumiro::ui::report
