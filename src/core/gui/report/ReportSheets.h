#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QImage;
class QTextDocument;
class QTextTable;

namespace lumiro::ui::report {

// How every document of a report is set up: the text width of a page, the
// font and the report's style sheet.
struct SheetStyle {
    double width = 0;           // points
    QFont font;
    QString styleSheet;
};

// A document laid out at 72 dots per inch (one unit is one point) on a
// device of its own, without pages.
struct LaidOutDocument {
    std::unique_ptr<QImage> device;
    std::unique_ptr<QTextDocument> document;
    LaidOutDocument();
    ~LaidOutDocument();
    LaidOutDocument(LaidOutDocument&&) noexcept;
    LaidOutDocument& operator=(LaidOutDocument&&) noexcept;
};
LaidOutDocument layOut(const QString& html, const SheetStyle& style);

// A piece of the report body laid out on its own: a run of flowing content,
// or a run of rows of a top-level table under the table's heading. What the
// pages take of it are its units, in order, each from `top` to `bottom`
// (points from the sheet's top): the lines of flowing content (a nested
// table or frame is one unit), or the table's row units (a row, or the rows
// a cell spans).
struct Sheet {
    enum class Kind { Flow, Rows };
    struct Unit {
        double top = 0;
        double bottom = 0;
        bool breakBefore = false;   // page-break-before: always
        bool breakAfter = false;    // page-break-after: always
    };

    Kind kind = Kind::Flow;
    LaidOutDocument laidOut;
    std::vector<Unit> units;

    // Rows: the table (its index among the body's top-level tables), whether
    // this sheet holds its first rows, and its heading (the table's top and
    // <thead> rows): drawn above the first rows and again at the top of
    // every further page the table goes on to. Every sheet of a table lays
    // its rows out under the heading, so that all get the same columns; only
    // the first one's heading is the table's own text.
    int table = -1;
    bool firstOfTable = false;
    double headingTop = 0;
    double headingBottom = 0;
    int headingRows = 0;

    // Rows: the laid-out table, where each of its rows begins (and its end),
    // and which rows are plain: text in cells without borders, backgrounds,
    // lists or nested frames, which the page draws line by line instead of
    // through the document's own drawing (much the slower of the two).
    QTextTable* rowsTable = nullptr;
    std::vector<double> rowTops;
    std::vector<bool> plainRows;
    // The number of each row's first block (and, last, of the block after
    // the table), and where the layout of each block of a plain row is drawn
    // from (by block number; measured when the sheet is laid out, since the
    // document finds a cell's place only slowly).
    std::vector<int> rowBlocks;
    std::vector<QPointF> blockOffsets;
    // The glyphs of each plain row whose text has no format of its own
    // (colour, decoration, anchor, object): one run a font, at their places
    // in the sheet, which the page draws as few text items rather than one a
    // cell. Empty for the other rows, which are drawn block by block.
    std::vector<std::vector<QGlyphRun>> rowGlyphs;

    // The margins a document leaves out at its top and bottom (the first
    // paragraph's top margin, the last one's bottom margin, a table's own
    // margins), in points: between two sheets the larger of the two is
    // kept, as in one document; at the top of a page, none.
    double topGap = 0;
    double bottomGap = 0;

    int textStart = 0;              // first position of the sheet's own text
    // The numbered row marks (Tabulation's "marca") found, with their place.
    bool hasMarks = false;
    struct Mark {
        int linha = 0;
        double y = 0;
    };
    std::vector<Mark> marks;

    QTextDocument& document() const { return *laidOut.document; }
};

// What a sheet is made from.
struct SheetSource {
    Sheet::Kind kind = Sheet::Kind::Flow;
    QString html;
    int table = -1;
    bool firstOfTable = false;
};

// Cuts a filled-in body into sheet sources: flowing content as it comes, and
// each top-level table in runs of rows (a table whose heading gives every
// column a width is cut into runs of a few dozen rows, any other is one run,
// since its columns depend on all its rows).
std::vector<SheetSource> sheetSources(const QString& bodyHtml);

// The laid-out sheets of a report. A document keeps the fonts of the thread
// that laid it out (each thread has fonts of its own), and only that thread
// may release them: a sheet is freed by the thread that made it.
class SheetSet {
public:
    SheetSet() = default;
    SheetSet(SheetSet&& other) noexcept;
    SheetSet& operator=(SheetSet&& other) noexcept;
    ~SheetSet();

    std::size_t size() const { return sheets_.size(); }
    bool empty() const { return sheets_.empty(); }
    const Sheet& operator[](std::size_t i) const { return sheets_[i]; }
    std::vector<Sheet>::const_iterator begin() const { return sheets_.begin(); }
    std::vector<Sheet>::const_iterator end() const { return sheets_.end(); }

private:
    friend SheetSet buildSheets(const std::vector<SheetSource>& sources, const SheetStyle& style);
    void release();
    std::vector<Sheet> sheets_;
    std::vector<int> makers_;       // the layout thread of each sheet; -1 for the thread that asked
};

// Lays the sheets out, several at a time: on the layout threads (one fewer
// than the machine's cores, living as long as the application) and on the
// calling thread. Qt's text documents are reentrant: each is built, measured
// and freed by one thread, and only read (drawn, searched) by the caller in
// between, while the layout threads wait.
SheetSet buildSheets(const std::vector<SheetSource>& sources, const SheetStyle& style);

} // namespace lumiro::ui::report
