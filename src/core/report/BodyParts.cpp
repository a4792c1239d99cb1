/*
 * Splits a report body's HTML into flowing pieces and top-level tables, using a small tolerant tag
 * scanner rather than a full parser. splitBody walks the tags and keeps a stack of open element
 * names, so it can tell whether a table sits directly under html or body. Such a table is handed
 * to readTable, which cuts it into its open tag, a heading and row units that keep row-spanned
 * rows together; scanning then resumes after the table's end. Text between tables becomes Flow
 * pieces unless it holds only blanks and comments, and unitRuns groups a table's units into runs
 * by count and size.
 */
#include "BodyParts.h"

#include <QRegularExpression>

namespace lumiro::report {

namespace {

// One tag of the text: [start, end), its lower-case name, closing or not.
struct Tag {
    // Offsets into the scanned string; start stays -1 when no tag was found, and that is how
    // callers end their loops.
    qsizetype start = -1;
    qsizetype end = -1;
    QString name;
    bool closing = false;
    // Set for "<!--" comments, whose name stays empty and whose closing flag stays false.
    bool comment = false;
};

// ASCII letters and digits only, so a tag name ends at the first space, "/", ">" or any other
// character.
bool nameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The next tag or comment at or after `from`; start -1 when none. A "<" that
// starts no tag is text.
Tag nextTag(const QString& s, qsizetype from)
{
    Tag t;
    // Each "<" is tried in turn; one that starts neither a comment nor a named tag is passed over,
    // and the search goes on from the next character.
    for (qsizetype i = s.indexOf(u'<', from); i >= 0; i = s.indexOf(u'<', i + 1)) {
        if (s.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype close = s.indexOf(QLatin1String("-->"), i + 4);
            t.start = i;
            // A comment with no end swallows the rest of the string.
            t.end = close < 0 ? s.size() : close + 3;
            t.comment = true;
            return t;
        }
        qsizetype p = i + 1;
        const bool closing = p < s.size() && s[p] == u'/';
        if (closing)
            ++p;
        const qsizetype nameStart = p;
        while (p < s.size() && nameChar(s[p]))
            ++p;
        if (p == nameStart)
            continue; // "<" of text, or "<!doctype"-like declarations kept as text
        // The tag ends at the first ">" outside quotes.
        QChar quote;
        qsizetype e = p;
        for (; e < s.size(); ++e) {
            const QChar c = s[e];
            // Inside quotes only the same quote mark ends the run, so a ">" in an attribute value
            // does not end the tag.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        t.start = i;
        // With no ">" at all the tag runs to the end of the string, so callers always move
        // forward.
        t.end = e < s.size() ? e + 1 : s.size();
        // Lower-cased so that comparisons with the fixed lower-case names below ignore case.
        t.name = s.mid(nameStart, p - nameStart).toLower();
        t.closing = closing;
        return t;
    }
    return t;
}

bool isVoid(const QString& name)
{
    // Elements without content; splitBody never pushes them on its open stack, so their missing
    // end tags leave nothing open.
    static const QStringList names = {QStringLiteral("br"),    QStringLiteral("hr"),   QStringLiteral("img"),
                                      QStringLiteral("meta"),  QStringLiteral("link"), QStringLiteral("input"),
                                      QStringLiteral("col"),   QStringLiteral("area"), QStringLiteral("base"),
                                      QStringLiteral("wbr"),   QStringLiteral("param"), QStringLiteral("source")};
    return names.contains(name);
}

// Start tags before which an open <p> ends, as HTML has it.
bool closesParagraph(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("table"), QStringLiteral("div"), QStringLiteral("p"),  QStringLiteral("h1"),
        QStringLiteral("h2"),    QStringLiteral("h3"),  QStringLiteral("h4"), QStringLiteral("h5"),
        QStringLiteral("h6"),    QStringLiteral("ul"),  QStringLiteral("ol"), QStringLiteral("dl"),
        QStringLiteral("pre"),   QStringLiteral("blockquote"), QStringLiteral("hr"), QStringLiteral("center"),
        QStringLiteral("address")};
    return names.contains(name);
}

// The whole-document wrappers: a table inside them is still at the top.
bool isWrapper(const QString& name)
{
    return name == QLatin1String("html") || name == QLatin1String("body");
}

int rowSpanOf(const QString& tag)
{
    // Takes the first rowspan number in the tag, quoted or not; 0, or a value toInt cannot read,
    // becomes 1 through std::max.
    static const QRegularExpression re(QStringLiteral("\\browspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? std::max(1, m.captured(1).toInt()) : 1;
}

int colSpanOf(const QString& tag)
{
    static const QRegularExpression re(QStringLiteral("\\bcolspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? std::max(1, m.captured(1).toInt()) : 1;
}

bool hasWidth(const QString& tag)
{
    // Only the presence of a width attribute counts, not its value.
    static const QRegularExpression re(QStringLiteral("\\bwidth\\s*="), QRegularExpression::CaseInsensitiveOption);
    return re.match(tag).hasMatch();
}

// Strips comments and checks that only whitespace remains; other tags are kept, so a piece holding
// just "<br>" is not blank.
bool blank(const QString& html)
{
    QString text;
    qsizetype from = 0;
    for (Tag t = nextTag(html, 0); t.start >= 0; t = nextTag(html, t.end)) {
        if (!t.comment)
            continue;
        text += html.mid(from, t.start - from);
        from = t.end;
    }
    text += html.mid(from);
    return text.trimmed().isEmpty();
}

// Reads the top-level table whose open tag is `open`; returns the position
// after its end.
qsizetype readTable(const QString& s, const Tag& open, BodyTable& table)
{
    table.openTag = s.mid(open.start, open.end - open.start);
    // Nesting depth of table tags; only tags at depth 1 belong to this table, and those of nested
    // tables are passed over.
    int depth = 1;
    qsizetype rowStart = -1;     // the open row of the body, if any
    qsizetype unitStart = -1;    // the first row of the unit being read
    int row = 0;                 // index of the open row
    int cover = 0;               // the last row the unit must take (row spans)
    int rowSpan = 1;             // the open row's longest row span
    qsizetype headStart = -1;
    bool inHead = false;
    bool headRowSeen = false;
    int headColumns = 0;
    bool headWidths = true;
    qsizetype pos = open.end;

    // Ends the open row at `at`. A unit starts at the first row not yet in a unit and is emitted
    // once the row index reaches cover, the furthest row any of its cells spans. Example: row 0
    // has rowspan="2", so cover becomes 1 and nothing is emitted; row 1 reaches cover, and the
    // unit holds both rows.
    auto endRow = [&](qsizetype at) {
        // Does nothing when no row is open, so the callers below may call it freely.
        if (rowStart < 0)
            return;
        if (unitStart < 0) {
            unitStart = rowStart;
            cover = row;
        }
        cover = std::max(cover, row + rowSpan - 1);
        if (row >= cover) {
            table.units << s.mid(unitStart, at - unitStart);
            unitStart = -1;
        }
        ++row;
        rowStart = -1;
        rowSpan = 1;
    };
    // `written` tells whether the text up to `at` already holds "</thead>"; when it does not, one
    // is appended so the heading is a closed element.
    auto endHead = [&](qsizetype at, bool written) {
        if (!inHead)
            return;
        table.heading = s.mid(headStart, at - headStart);
        if (!written)
            table.heading += QStringLiteral("</thead>");
        inHead = false;
    };

    for (Tag t = nextTag(s, pos); t.start >= 0; t = nextTag(s, t.end)) {
        pos = t.end;
        if (t.comment)
            continue;
        if (t.name == QLatin1String("table")) {
            // Nested tables only change the depth; their rows and cells are not read.
            depth += t.closing ? -1 : 1;
            if (depth == 0) {
                // The heading and the open row end where </table> starts, so no unit holds the
                // table's end tag.
                endHead(t.start, false);
                endRow(t.start);
                if (unitStart >= 0) // a row span that runs past the last row
                    table.units << s.mid(unitStart, t.start - unitStart);
                // Columns count as fixed only when a heading row with cells was found and each
                // heading cell counted had a width attribute.
                table.fixedColumns = headRowSeen && headColumns > 0 && headWidths;
                return t.end;
            }
            continue;
        }
        if (depth != 1)
            continue;
        if (t.name == QLatin1String("thead")) {
            if (!t.closing) {
                // A row left open before <thead> is ended first.
                endRow(t.start);
                inHead = true;
                headStart = t.start;
            } else {
                endHead(t.end, true);
            }
        } else if (t.name == QLatin1String("tbody") || t.name == QLatin1String("tfoot")) {
            endHead(t.start, false);
            endRow(t.start);
        } else if (t.name == QLatin1String("tr")) {
            // Heading rows stay inside the heading text and never become units.
            if (inHead)
                continue;
            if (!t.closing) {
                // A new <tr> ends an open row whose </tr> was left out, at the start of this tag.
                endRow(t.start);
                rowStart = t.start;
            } else {
                endRow(t.end);
            }
        } else if ((t.name == QLatin1String("td") || t.name == QLatin1String("th")) && !t.closing) {
            const QString tag = s.mid(t.start, t.end - t.start);
            if (inHead) {
                // The first heading row with cells gives the columns.
                if (!headRowSeen || headColumns > 0) {
                    headRowSeen = true;
                    headColumns += colSpanOf(tag);
                    headWidths = headWidths && hasWidth(tag);
                }
            } else if (rowStart >= 0) {
                // A row's unit is sized by its longest row span; cells outside any open row are
                // ignored.
                rowSpan = std::max(rowSpan, rowSpanOf(tag));
            }
        }
    }
    // No end: the table runs to the end of the body.
    endHead(s.size(), false);
    endRow(s.size());
    // A row span that reaches past the last row still yields its unit.
    if (unitStart >= 0)
        table.units << s.mid(unitStart);
    table.fixedColumns = headRowSeen && headColumns > 0 && headWidths;
    return s.size();
}

} // namespace

std::vector<BodyPart> splitBody(const QString& html)
{
    std::vector<BodyPart> pieces;
    // Flow pieces are cut only between tables; empty ranges and blank text are dropped.
    auto addFlow = [&](qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        const QString part = html.mid(from, to - from);
        if (blank(part))
            return;
        BodyPart p;
        p.kind = BodyPart::Kind::Flow;
        p.html = part;
        pieces.push_back(std::move(p));
    };

    // Stack of element names: a closing tag pops back through its nearest match, and one with no
    // match is ignored.
    QStringList open; // elements open around the current place
    qsizetype flowStart = 0;
    qsizetype pos = 0;
    for (Tag t = nextTag(html, pos); t.start >= 0; t = nextTag(html, pos)) {
        pos = t.end;
        if (t.comment || isVoid(t.name))
            continue;
        if (t.closing) {
            const qsizetype at = open.lastIndexOf(t.name);
            if (at >= 0)
                open.erase(open.begin() + at, open.end());
            continue;
        }
        // HTML's implied end tags: a block start ends an open <p>, and a new <li> ends a previous
        // <li>. This way a table after an unclosed paragraph still counts as top level.
        if (!open.isEmpty() && open.last() == QLatin1String("p") && closesParagraph(t.name))
            open.removeLast();
        if (t.name == QLatin1String("li") && !open.isEmpty() && open.last() == QLatin1String("li"))
            open.removeLast();
        // Top level means every open element is html or body; an empty stack counts too.
        const bool top = std::all_of(open.begin(), open.end(), isWrapper);
        if (t.name == QLatin1String("table") && top) {
            addFlow(flowStart, t.start);
            BodyPart p;
            p.kind = BodyPart::Kind::Table;
            // readTable returns the place after </table>, or the end of the string, and scanning
            // resumes there.
            pos = readTable(html, t, p.table);
            pieces.push_back(std::move(p));
            flowStart = pos;
            continue;
        }
        if (t.name == QLatin1String("table")) {
            // A table inside another element flows with it: skip to its end.
            int depth = 1;
            // Only table tags move the depth; pos ends after the matching </table>, so the nested
            // table's own tags never reach the open stack.
            for (Tag n = nextTag(html, pos); n.start >= 0 && depth > 0; n = nextTag(html, pos)) {
                pos = n.end;
                if (n.name == QLatin1String("table"))
                    depth += n.closing ? -1 : 1;
            }
            continue;
        }
        open << t.name;
    }
    // Whatever follows the last table, or the whole body when there is no table.
    addFlow(flowStart, html.size());
    return pieces;
}

// Example with maxUnits 3 and maxChars 100, and unit sizes 40, 40, 40, 10: units 0 and 1 share a
// run (80 characters). Unit 2 would make 120, so it starts a new run, and unit 3 joins it; the
// result is {0, 2}.
std::vector<int> unitRuns(const QStringList& units, int maxUnits, int maxChars)
{
    std::vector<int> starts;
    int count = 0;
    qsizetype chars = 0;
    for (int i = 0; i < int(units.size()); ++i) {
        // A run's first unit is taken whatever its size, since chars is zero after the reset; an
        // empty list gives no runs.
        if (i == 0 || count >= maxUnits || chars + units[i].size() > maxChars) {
            starts.push_back(i);
            count = 0;
            chars = 0;
        }
        ++count;
        chars += units[i].size();
    }
    return starts;
}

} // namespace lumiro::report
