#include "ReportSheets.h"

#include "core/report/BodyParts.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>

namespace lumiro::ui::report {

namespace {

// Rows of a table whose heading fixes its columns are laid out in runs of
// this size: small enough to share the work among the cores, large enough
// that the heading laid out with each run costs little.
constexpr int kRunRows = 32;
constexpr int kRunChars = 16000;

const QString kRowMarkPrefix = QStringLiteral("lumiro-linha-");

// Text documents measure lengths given in pixels (CSS) at 96 to the inch.
double cssScale(const QImage& device)
{
    return device.logicalDpiY() / 96.0;
}

QTextTable* onlyTable(QTextDocument& doc)
{
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

// The top of the content of the cell's first line.
double contentTop(QAbstractTextDocumentLayout* layout, const QTextTableCell& cell)
{
    const QTextBlock block = layout->document()->findBlock(cell.firstPosition());
    double y = layout->blockBoundingRect(block).top();
    if (const QTextLayout* tl = block.layout(); tl && tl->lineCount() > 0)
        y += tl->lineAt(0).y();
    return y;
}

// Where row `r` begins: the top of its cells, above their padding and top
// border. Cells aligned to the middle or the bottom say nothing of it unless
// every cell of the row is.
double rowTop(QTextTable* table, int r, QAbstractTextDocumentLayout* layout, double scale)
{
    const QTextTableFormat tf = table->format();
    double best = 0;
    bool found = false;
    for (int pass = 0; pass < 2 && !found; ++pass) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            const auto align = f.verticalAlignment();
            const bool top = align != QTextCharFormat::AlignMiddle && align != QTextCharFormat::AlignBottom;
            if (pass == 0 && !top)
                continue;
            const double padding = f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() * scale
                                                                                    : tf.cellPadding() * scale;
            const double y = contentTop(layout, cell) - padding - f.topBorder() * scale;
            best = found ? std::min(best, y) : y;
            found = true;
        }
    }
    return best;
}

bool plainBlock(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    return block.isVisible() && !block.textList() && f.background().style() == Qt::NoBrush
           && !f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) && block.layout();
}

// A cell the page may draw line by line: text only, at the top of the cell,
// no decoration of its own.
bool plainCell(const QTextTableCell& cell)
{
    if (cell.rowSpan() != 1)
        return false;
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const auto align = f.verticalAlignment();
    if (align == QTextCharFormat::AlignMiddle || align == QTextCharFormat::AlignBottom)
        return false;
    if (f.background().style() != Qt::NoBrush)
        return false;
    for (const int property : {QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                               QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder})
        if (f.hasProperty(property) && f.doubleProperty(property) > 0)
            return false;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (it.currentFrame() || !plainBlock(it.currentBlock()))
            return false;
    return true;
}

// Text the page may draw from its glyphs alone: black in the painter's pen,
// without decoration, background, anchor (a link or a row mark) or object.
bool bareText(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.foreground().style() != Qt::NoBrush || f.background().style() != Qt::NoBrush || f.isAnchor()
            || f.fontUnderline() || f.fontOverline() || f.fontStrikeOut()
            || f.underlineStyle() != QTextCharFormat::NoUnderline || f.textOutline().style() != Qt::NoPen
            || f.objectType() != QTextFormat::NoObject || f.verticalAlignment() != QTextCharFormat::AlignNormal)
            return false;
    }
    return true;
}

// The glyphs of a row's blocks at their places in the sheet, one run a
// font; empty when a block's text is not bare.
std::vector<QGlyphRun> rowGlyphs(const Sheet& sheet, int row)
{
    std::vector<QGlyphRun> runs;
    std::vector<QList<quint32>> glyphs;
    std::vector<QList<QPointF>> positions;
    int n = sheet.rowBlocks[std::size_t(row)];
    for (QTextBlock b = sheet.document().findBlockByNumber(n); b.isValid() && n < sheet.rowBlocks[std::size_t(row) + 1];
         b = b.next(), ++n) {
        if (!bareText(b))
            return {};
        const QPointF at = sheet.blockOffsets[std::size_t(n)] + b.layout()->position();
        // The range is given: a block's layout does not know its own text.
        for (const QGlyphRun& run : b.layout()->glyphRuns(0, b.length())) {
            std::size_t k = 0;
            while (k < runs.size() && runs[k].rawFont() != run.rawFont())
                ++k;
            if (k == runs.size()) {
                runs.emplace_back().setRawFont(run.rawFont());
                glyphs.emplace_back();
                positions.emplace_back();
            }
            glyphs[k] += run.glyphIndexes();
            for (const QPointF& p : run.positions())
                positions[k].append(at + p);
        }
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        runs[k].setGlyphIndexes(glyphs[k]);
        runs[k].setPositions(positions[k]);
    }
    return runs;
}

void addMarks(Sheet& sheet, const QTextBlock& block, QAbstractTextDocumentLayout* layout)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        for (const QString& name : f.charFormat().anchorNames()) {
            if (!name.startsWith(kRowMarkPrefix))
                continue;
            bool ok = false;
            const int linha = name.mid(kRowMarkPrefix.size()).toInt(&ok);
            if (!ok || linha < 1)
                continue;
            double y = layout->blockBoundingRect(block).top();
            if (const QTextLayout* tl = block.layout()) {
                const QTextLine line = tl->lineForTextPosition(f.position() - block.position());
                if (line.isValid())
                    y += line.y();
            }
            sheet.marks.push_back({linha, y});
        }
    }
}

// Flowing content: a unit per line of the top-level blocks; a nested frame
// goes with the line before it. A block's top margin goes with its first
// line.
void measureFlow(Sheet& sheet)
{
    QTextDocument& doc = sheet.document();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const double height = doc.size().height();
    const double scale = cssScale(*sheet.laidOut.device); // block margins are given in pixels
    std::vector<Sheet::Unit> units;
    bool breakPending = false;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            continue;
        const QTextBlock block = it.currentBlock();
        const QTextLayout* tl = block.layout();
        if (!tl || tl->lineCount() == 0)
            continue;
        const QTextBlockFormat bf = block.blockFormat();
        const QRectF rect = layout->blockBoundingRect(block);
        for (int i = 0; i < tl->lineCount(); ++i) {
            double top = rect.top() + tl->lineAt(i).y();
            if (i == 0)
                top -= bf.topMargin() * scale;
            Sheet::Unit u;
            u.top = units.empty() ? 0.0 : std::max(units.back().top, top);
            if (i == 0) {
                u.breakBefore = breakPending || (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
                breakPending = false;
            }
            units.push_back(u);
        }
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breakPending = true;
    }
    if (units.empty())
        units.push_back({});
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i].bottom = i + 1 < units.size() ? units[i + 1].top : std::max(height, units[i].top);
    units.back().breakAfter = breakPending;
    // Lines that share a place (an empty block) are one unit.
    std::vector<Sheet::Unit> kept;
    for (const Sheet::Unit& u : units) {
        if (!kept.empty() && u.bottom <= u.top && !u.breakBefore) {
            kept.back().breakAfter = kept.back().breakAfter || u.breakAfter;
            continue;
        }
        kept.push_back(u);
    }
    sheet.units = std::move(kept);
    if (sheet.hasMarks)
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            addMarks(sheet, b, layout);
    QTextFrame::iterator first = doc.rootFrame()->begin();
    if (!first.atEnd() && !first.currentFrame())
        sheet.topGap = first.currentBlock().blockFormat().topMargin() * scale;
    QTextFrame::iterator last = doc.rootFrame()->end();
    if (last != first) {
        --last;
        if (!last.currentFrame())
            sheet.bottomGap = last.currentBlock().blockFormat().bottomMargin() * scale;
    }
}

// Rows of a table: a unit per row, or per run of rows that a cell spans.
void measureRows(Sheet& sheet, QTextTable* table, double scale)
{
    QTextDocument& doc = sheet.document();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const int rows = table->rows();
    const double height = doc.size().height();
    sheet.headingRows = std::clamp(table->format().headerRowCount(), 0, rows);
    std::vector<double> tops(std::size_t(rows) + 1);
    for (int r = 0; r < rows; ++r)
        tops[std::size_t(r)] = r == 0 ? 0.0 : rowTop(table, r, layout, scale);
    tops[std::size_t(rows)] = height;

    sheet.headingTop = 0;
    sheet.headingBottom = tops[std::size_t(sheet.headingRows)];
    sheet.rowsTable = table;
    sheet.rowTops = tops;
    // A table with borders or a background of its own draws them around
    // every cell: none of its rows is plain.
    const QTextTableFormat tf = table->format();
    const bool decorated = tf.border() > 0 || tf.background().style() != Qt::NoBrush || tf.borderCollapse();
    sheet.plainRows.assign(std::size_t(rows), !decorated);
    for (int r = 0; r < rows && !decorated; ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || (cell.column() == c && !plainCell(cell))) {
                sheet.plainRows[std::size_t(r)] = false;
                break;
            }
        }
    sheet.rowBlocks.resize(std::size_t(rows) + 1);
    for (int r = 0; r < rows; ++r)
        sheet.rowBlocks[std::size_t(r)] = doc.findBlock(table->cellAt(r, 0).firstPosition()).blockNumber();
    sheet.rowBlocks[std::size_t(rows)] = doc.findBlock(table->lastPosition() + 1).blockNumber();
    sheet.blockOffsets.assign(std::size_t(doc.blockCount()), QPointF());
    for (int r = 0; r < rows; ++r) {
        if (!sheet.plainRows[std::size_t(r)])
            continue;
        int n = sheet.rowBlocks[std::size_t(r)];
        for (QTextBlock b = doc.findBlockByNumber(n); b.isValid() && n < sheet.rowBlocks[std::size_t(r) + 1];
             b = b.next(), ++n)
            sheet.blockOffsets[std::size_t(n)] = layout->blockBoundingRect(b).topLeft() - b.layout()->position();
    }
    sheet.rowGlyphs.assign(std::size_t(rows), {});
    for (int r = 0; r < rows; ++r)
        if (sheet.plainRows[std::size_t(r)])
            sheet.rowGlyphs[std::size_t(r)] = rowGlyphs(sheet, r);
    const QTextFormat::PageBreakFlags policy = table->format().pageBreakPolicy();
    for (int r = sheet.headingRows; r < rows;) {
        // The unit runs to the last row that a cell of its rows spans.
        int last = r;
        for (int k = r; k <= last; ++k)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(k, c);
                if (cell.isValid())
                    last = std::max(last, std::min(rows - 1, cell.row() + cell.rowSpan() - 1));
            }
        Sheet::Unit u;
        u.top = tops[std::size_t(r)];
        u.bottom = tops[std::size_t(last + 1)];
        sheet.units.push_back(u);
        r = last + 1;
    }
    if (sheet.units.empty()) // a table of nothing but its heading
        sheet.units.push_back({0.0, height, false, false});
    if (sheet.firstOfTable) {
        sheet.units.front().breakBefore = policy & QTextFormat::PageBreak_AlwaysBefore;
        sheet.topGap = table->format().topMargin();
    }
    sheet.bottomGap = table->format().bottomMargin();
    sheet.units.back().breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;

    if (!sheet.firstOfTable && sheet.headingRows < rows)
        sheet.textStart = table->cellAt(sheet.headingRows, 0).firstPosition();
    if (sheet.hasMarks)
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            addMarks(sheet, b, layout);
}

Sheet buildSheet(const SheetSource& source, const SheetStyle& style)
{
    Sheet sheet;
    sheet.kind = source.kind;
    sheet.table = source.table;
    sheet.firstOfTable = source.firstOfTable;
    sheet.hasMarks = source.html.contains(kRowMarkPrefix);
    sheet.laidOut = layOut(source.html, style);
    QTextTable* table = source.kind == Sheet::Kind::Rows ? onlyTable(sheet.document()) : nullptr;
    if (table && table->rows() > 0) {
        measureRows(sheet, table, cssScale(*sheet.laidOut.device));
    } else {
        sheet.kind = Sheet::Kind::Flow;
        measureFlow(sheet);
    }
    return sheet;
}

// Lets a layout thread's pending events go off (the timer a finished layout
// arms to announce the document's size), so that nothing of its documents
// waits on it afterwards.
void flushEvents()
{
    if (QAbstractEventDispatcher* events = QThread::currentThread()->eventDispatcher())
        events->processEvents(QEventLoop::AllEvents);
}

// Counts tasks down; wait() returns when all are done.
class Latch {
public:
    explicit Latch(int count) : count_(count) {}
    void countDown()
    {
        std::lock_guard lock(mutex_);
        if (--count_ <= 0)
            done_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return count_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int count_;
};

// The layout threads: one fewer than the machine's cores, each running the
// tasks posted to it in order. They live until the application ends, so
// that the fonts of the documents they laid out stay valid, and free those
// documents themselves.
class LayoutThreads {
public:
    // Null without an application or once it is ending; created on first
    // use when `create`.
    static LayoutThreads* instance(bool create = true)
    {
        static std::mutex guard;
        std::lock_guard lock(guard);
        if (!pool() && create && !ended() && QCoreApplication::instance()) {
            pool().reset(new LayoutThreads(std::max(0, QThread::idealThreadCount() - 1)));
            qAddPostRoutine(&LayoutThreads::end);
        }
        return pool().get();
    }

    int count() const { return int(workers_.size()); }

    void post(int worker, std::function<void()> task)
    {
        Worker& w = *workers_[std::size_t(worker)];
        {
            std::lock_guard lock(w.mutex);
            w.tasks.push_back(std::move(task));
        }
        w.wake.notify_one();
    }

    ~LayoutThreads()
    {
        for (auto& w : workers_) {
            {
                std::lock_guard lock(w->mutex);
                w->stop = true;
            }
            w->wake.notify_one();
        }
        for (auto& w : workers_)
            w->wait();
    }

private:
    struct Worker : QThread {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
        bool stop = false;
        void run() override
        {
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock lock(mutex);
                    wake.wait(lock, [this] { return stop || !tasks.empty(); });
                    if (tasks.empty())
                        return;
                    task = std::move(tasks.front());
                    tasks.pop_front();
                }
                task();
            }
        }
    };

    explicit LayoutThreads(int count)
    {
        for (int i = 0; i < count; ++i) {
            workers_.push_back(std::make_unique<Worker>());
            workers_.back()->setObjectName(QStringLiteral("layout %1").arg(i + 1));
            workers_.back()->start();
        }
    }

    static std::unique_ptr<LayoutThreads>& pool()
    {
        static std::unique_ptr<LayoutThreads> p;
        return p;
    }
    static bool& ended()
    {
        static bool e = false;
        return e;
    }
    // Stops the threads as the application ends, while Qt is still whole.
    static void end()
    {
        ended() = true;
        pool().reset();
    }

    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace

LaidOutDocument::LaidOutDocument() = default;
LaidOutDocument::~LaidOutDocument() = default;
LaidOutDocument::LaidOutDocument(LaidOutDocument&&) noexcept = default;
LaidOutDocument& LaidOutDocument::operator=(LaidOutDocument&&) noexcept = default;

LaidOutDocument layOut(const QString& html, const SheetStyle& style)
{
    LaidOutDocument out;
    // 72 dots per inch: one layout unit is one point, whatever the screen.
    out.device = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    out.device->setDotsPerMeterX(2835);
    out.device->setDotsPerMeterY(2835);
    out.document = std::make_unique<QTextDocument>();
    QTextDocument& doc = *out.document;
    doc.setUndoRedoEnabled(false);
    doc.documentLayout()->setPaintDevice(out.device.get());
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(style.font);
    doc.setDefaultStyleSheet(style.styleSheet);
    // No layout while the text goes in; then every block keeps its shaped
    // text from the layout for the drawing, which otherwise shapes it again.
    doc.setPageSize(QSizeF(0, 0));
    doc.setHtml(html);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextLayout* tl = b.layout())
            tl->setCacheEnabled(true);
    doc.setPageSize(QSizeF(style.width, -1)); // no pages: the report cuts them
    doc.size(); // the whole layout, now
    return out;
}

std::vector<SheetSource> sheetSources(const QString& bodyHtml)
{
    using lumiro::report::BodyPart;
    std::vector<SheetSource> sources;
    int tableIndex = 0;
    for (const BodyPart& piece : lumiro::report::splitBody(bodyHtml)) {
        if (piece.kind == BodyPart::Kind::Flow) {
            sources.push_back({Sheet::Kind::Flow, piece.html, -1, false});
            continue;
        }
        const lumiro::report::BodyTable& t = piece.table;
        const QString close = QStringLiteral("</table>");
        std::vector<int> starts{0};
        if (t.fixedColumns && !t.heading.isEmpty())
            starts = lumiro::report::unitRuns(t.units, kRunRows, kRunChars);
        if (starts.empty())
            starts.push_back(0);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const int from = starts[i];
            const int to = i + 1 < starts.size() ? starts[i + 1] : int(t.units.size());
            QString html = t.openTag + t.heading;
            for (int u = from; u < to; ++u)
                html += t.units[u];
            html += close;
            sources.push_back({Sheet::Kind::Rows, html, tableIndex, i == 0});
        }
        ++tableIndex;
    }
    return sources;
}

SheetSet buildSheets(const std::vector<SheetSource>& sources, const SheetStyle& style)
{
    const int n = int(sources.size());
    SheetSet set;
    set.sheets_.resize(std::size_t(n));
    set.makers_.assign(std::size_t(n), -1);
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(n));
    std::atomic<int> next{0};
    auto work = [&](int maker) {
        for (int i; (i = next.fetch_add(1)) < n;) {
            try {
                Sheet sheet = buildSheet(sources[std::size_t(i)], style);
                if (maker >= 0)
                    flushEvents();
                set.sheets_[std::size_t(i)] = std::move(sheet);
                set.makers_[std::size_t(i)] = maker;
            } catch (...) {
                failures[std::size_t(i)] = std::current_exception();
            }
        }
    };

    LayoutThreads* threads = LayoutThreads::instance();
    const int helpers = threads ? std::min(threads->count(), n - 1) : 0;
    Latch done(std::max(helpers, 0));
    for (int h = 0; h < helpers; ++h)
        threads->post(h, [&work, &done, h] {
            work(h);
            done.countDown();
        });
    work(-1);
    done.wait();
    for (const std::exception_ptr& e : failures)
        if (e)
            std::rethrow_exception(e);
    return set;
}

SheetSet::SheetSet(SheetSet&& other) noexcept
    : sheets_(std::move(other.sheets_)), makers_(std::move(other.makers_))
{
    other.sheets_.clear();
    other.makers_.clear();
}

SheetSet& SheetSet::operator=(SheetSet&& other) noexcept
{
    if (this != &other) {
        release();
        sheets_ = std::move(other.sheets_);
        makers_ = std::move(other.makers_);
        other.sheets_.clear();
        other.makers_.clear();
    }
    return *this;
}

SheetSet::~SheetSet()
{
    release();
}

void SheetSet::release()
{
    LayoutThreads* threads = LayoutThreads::instance(false);
    std::map<int, std::shared_ptr<std::vector<Sheet>>> byMaker;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const int maker = threads && makers_[i] < threads->count() ? makers_[i] : -1;
        auto& list = byMaker[maker];
        if (!list)
            list = std::make_shared<std::vector<Sheet>>();
        list->push_back(std::move(sheets_[i]));
    }
    sheets_.clear();
    makers_.clear();
    // Freed while the caller waits: nothing of the fonts is released while
    // it draws.
    Latch done(int(byMaker.size() - byMaker.count(-1)));
    for (auto& [maker, list] : byMaker) {
        if (maker < 0)
            continue;
        std::shared_ptr<std::vector<Sheet>> sheets = list;
        threads->post(maker, [sheets, &done] {
            sheets->clear();
            flushEvents();
            done.countDown();
        });
    }
    if (const auto own = byMaker.find(-1); own != byMaker.end())
        own->second->clear();
    done.wait();
}

} // namespace lumiro::ui::report
