/*
 * Merges an OpenDocument text template with address records into one document. The "content.xml"
 * tree is parsed, and the children of office:text are split into declarations, kept once, and the
 * letter, which is copied per record. In each copy the «Name» fields of every paragraph are
 * replaced. Each copy after the first loses its xml:id attributes, and its first paragraph gets a
 * page-break style from PageBreaks. PageBreaks appends to the automatic styles, so that element
 * must exist before it is built. The tree is serialized back, and every other archive entry is
 * copied after a stored "mimetype".
 */
#include "OdtMerge.h"

#include "correspondence/OdtDocument.h"

#include "core/Zip.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace lumiro::correspondence {

using odt::Node;

namespace {

// The children of the body that a document declares once, before its text.
bool isDeclaration(const Node& n)
{
    if (n.kind != Node::Kind::Element)
        return false;
    static const QSet<QString> once{QStringLiteral("office:forms"), QStringLiteral("table:calculation-settings"),
                                    QStringLiteral("table:content-validations"), QStringLiteral("table:label-ranges"),
                                    QStringLiteral("text:tracked-changes"),
                                    QStringLiteral("text:alphabetical-index-auto-mark-file")};
    // Any element whose name ends in "-decls" (for example "text:variable-decls") also counts as a
    // declaration.
    return n.name.endsWith(QLatin1String("-decls")) || once.contains(n.name);
}

// A value as document content: a line break, a tab and the second and
// further blanks of a run are elements of their own (the format reads a run
// of blanks in the text as one).
std::vector<Node> valueNodes(const QString& value)
{
    // Worked example: "a  b\nc" gives text "a ", an empty text:s, text "b", a text:line-break and
    // text "c". The first blank joins the text, and only the second blank of the run becomes a
    // text:s.
    std::vector<Node> out;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            out.push_back(Node::textNode(std::exchange(text, QString())));
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break, and a lone CR is a line break too.
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
            flush();
            out.push_back(Node::element(QStringLiteral("text:line-break")));
        } else if (c == u'\t') {
            flush();
            out.push_back(Node::element(QStringLiteral("text:tab")));
        } else if (c == u' ' && (text.isEmpty() || text.back() == u' ')) {
            // A blank that begins the value or follows another: the
            // document's text around the value may end in one.
            qsizetype n = 0;
            while (i < value.size() && value[i] == u' ') {
                ++n;
                ++i;
            }
            // The while loop leaves i on the first non-blank. Stepping back one lets the for
            // loop's increment land on it.
            --i;
            flush();
            Node s = Node::element(QStringLiteral("text:s"));
            // A single blank carries no text:c, which the format reads as a count of one.
            if (n > 1)
                s.setAttribute(QStringLiteral("text:c"), QString::number(n));
            out.push_back(std::move(s));
        } else {
            text += c;
        }
    }
    flush();
    return out;
}

// One piece of a paragraph's text: a text node (by its path of child
// indices under the paragraph) or a mark that no field crosses.
struct Piece {
    std::vector<std::size_t> path; // empty: a mark
    qsizetype start = 0;
    qsizetype length = 0;
};

// The text of a paragraph as its pieces. Elements that are not text (line
// breaks, tabs, frames, notes, nested paragraphs) are marks.
void collect(const Node& n, std::vector<std::size_t>& path, QString& text, std::vector<Piece>& pieces)
{
    for (std::size_t i = 0; i < n.children.size(); ++i) {
        const Node& c = n.children[i];
        path.push_back(i);
        if (c.kind == Node::Kind::Text) {
            // start is this text's offset in the paragraph's concatenated string, so pieces cover
            // that string in order with no gaps.
            pieces.push_back({path, text.size(), c.text.size()});
            text += c.text;
        } else if (c.is(u"text:span") || c.is(u"text:a")) {
            collect(c, path, text, pieces);
        } else if (c.kind == Node::Kind::Element) {
            // The element stands in the text as one U+FFFC character. The field pattern allows
            // only letters between the guillemets, so no match can include a mark.
            pieces.push_back({{}, text.size(), 1});
            text += QChar(0xFFFC);
        }
        path.pop_back();
    }
}

Node& at(Node& root, const std::vector<std::size_t>& path)
{
    // Each index in path must be valid for the node it is applied to.
    Node* n = &root;
    for (const std::size_t i : path)
        n = &n->children[i];
    return *n;
}

Node& parentOf(Node& root, const std::vector<std::size_t>& path)
{
    // path must not be empty; a text piece always has at least one index.
    return at(root, std::vector<std::size_t>(path.begin(), path.end() - 1));
}

// Replaces the fields of one paragraph; nested paragraphs are done apart.
void mergeParagraph(Node& paragraph, const QHash<QString, QString>& values)
{
    // Only ASCII letters may appear between the guillemets: «Nome» is a field, «Nome 1» is not.
    static const QRegularExpression field(QStringLiteral("«([A-Za-z]+)»"));
    QString text;
    std::vector<Piece> pieces;
    std::vector<std::size_t> path;
    collect(paragraph, path, text, pieces);
    struct Match {
        qsizetype start;
        qsizetype end;
        QString value;
    };
    std::vector<Match> matches;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto value = values.constFind(m.captured(1));
        // A field name missing from the values is left in the text as written.
        if (value != values.constEnd())
            matches.push_back({m.capturedStart(), m.capturedEnd(), *value});
    }
    // From the last field back, so that the paths of the earlier ones hold.
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        std::size_t first = 0;
        // The first piece is the one holding the opening guillemet. Since "«" is not U+FFFC, it is
        // a text piece, and likewise the last piece holds "»".
        while (pieces[first].start + pieces[first].length <= m->start)
            ++first;
        std::size_t last = first;
        while (pieces[last].start + pieces[last].length < m->end)
            ++last;
        // The text after the field in the last piece stays; the pieces
        // between lose their text; the first keeps what comes before it.
        for (std::size_t p = last; p > first; --p) {
            Node& node = at(paragraph, pieces[p].path);
            node.text = node.text.mid(m->end - pieces[p].start > pieces[p].length ? pieces[p].length
                                                                                    : m->end - pieces[p].start);
        }
        Node& node = at(paragraph, pieces[first].path);
        const qsizetype from = m->start - pieces[first].start;
        // When the field lies in one piece, `to` is its end in that piece, and the remaining text
        // is re-inserted after the value.
        const qsizetype to = first == last ? m->end - pieces[first].start : node.text.size();
        const QString after = node.text.mid(to);
        // If the field began the piece, an empty text node stays in its place.
        node.text.truncate(from);
        std::vector<Node> inserted = valueNodes(m->value);
        if (!after.isEmpty())
            inserted.push_back(Node::textNode(after));
        // The value goes right after the first piece, in the same parent (for example the span
        // where the field began), so it takes that span's formatting.
        Node& parent = parentOf(paragraph, pieces[first].path);
        const std::size_t index = pieces[first].path.back();
        parent.children.insert(parent.children.begin() + std::ptrdiff_t(index) + 1,
                               std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
    }
}

void mergeFields(Node& n, const QHash<QString, QString>& values)
{
    // The paragraph is merged first, then its children are visited. Nested paragraphs are marks to
    // collect, so each is merged exactly once, on its own.
    if (n.isParagraph())
        mergeParagraph(n, values);
    for (Node& c : n.children)
        if (c.kind == Node::Kind::Element)
            mergeFields(c, values);
}

// Copies of one text carry no identifiers of the original.
void dropIdentifiers(Node& n)
{
    // xml:id values must be unique in an XML document, and repeated copies would duplicate them.
    n.removeAttribute(u"xml:id");
    for (Node& c : n.children)
        if (c.kind == Node::Kind::Element)
            dropIdentifiers(c);
}

// The paragraph styles that begin a copy on a new page, made once per style
// of a first paragraph: a copy of the template's own automatic style, or a
// style that inherits a named one, with a page break before.
class PageBreaks {
public:
    // Records every existing style name so that the new names never clash with them.
    explicit PageBreaks(Node& automaticStyles) : styles_(automaticStyles)
    {
        for (const Node& s : styles_.children)
            if (s.kind == Node::Kind::Element)
                names_.insert(s.attribute(u"style:name"));
    }

    void breakBefore(std::vector<Node>& body)
    {
        // The first element child; text nodes such as whitespace are skipped.
        auto first = std::find_if(body.begin(), body.end(),
                                  [](const Node& n) { return n.kind == Node::Kind::Element; });
        // When the copy begins with something other than a paragraph or heading (a table, say), or
        // holds no element, an empty paragraph carrying the break is put before it.
        if (first == body.end() || !first->isParagraph()) {
            Node p = Node::element(QStringLiteral("text:p"));
            p.setAttribute(QStringLiteral("text:style-name"), styleFor(QString()));
            body.insert(first, std::move(p));
            return;
        }
        // The paragraph keeps its look through a variant of its own style that adds the break.
        first->setAttribute(QStringLiteral("text:style-name"), styleFor(first->attribute(u"text:style-name")));
    }

private:
    QString styleFor(const QString& original)
    {
        // One break style per original name, shared by every copy whose first paragraph uses that
        // style. The empty name stands for "no style".
        const auto known = made_.find(original);
        if (known != made_.end())
            return known->second;
        Node style;
        const Node* automatic = nullptr;
        // Only automatic styles are searched. A name not found here, such as a named style,
        // becomes the parent of a new style. If a name appears twice, the last one wins.
        for (const Node& s : styles_.children)
            if (s.is(u"style:style") && !original.isEmpty() && s.attribute(u"style:name") == original)
                automatic = &s;
        if (automatic) {
            // The copy keeps the automatic style's family and properties; only its name and break
            // change.
            style = *automatic;
        } else {
            style = Node::element(QStringLiteral("style:style"));
            style.setAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
            if (!original.isEmpty())
                style.setAttribute(QStringLiteral("style:parent-style-name"), original);
        }
        // For example, "P1" gives "P1_Quebra", or "P1_Quebra2" if that is taken; no style gives
        // "QuebraPagina".
        const QString name = freeName(original.isEmpty() ? QStringLiteral("QuebraPagina")
                                                         : original + QStringLiteral("_Quebra"));
        style.setAttribute(QStringLiteral("style:name"), name);
        Node* properties = style.child(u"style:paragraph-properties");
        if (!properties) {
            // A missing properties element is created as the style's first child.
            style.children.insert(style.children.begin(), Node::element(QStringLiteral("style:paragraph-properties")));
            properties = &style.children.front();
        }
        // fo:break-before="page" starts the paragraph on a new page.
        properties->setAttribute(QStringLiteral("fo:break-before"), QStringLiteral("page"));
        styles_.children.push_back(std::move(style));
        made_.emplace(original, name);
        return name;
    }

    QString freeName(const QString& wanted)
    {
        QString name = wanted;
        // Tries wanted, then wanted2, wanted3 and so on until one is unused, then reserves it.
        for (int n = 2; names_.contains(name); ++n)
            name = wanted + QString::number(n);
        names_.insert(name);
        return name;
    }

    // Reference into the content tree. It stays valid only while the vector holding that node is
    // not resized.
    Node& styles_;
    QSet<QString> names_;
    std::map<QString, QString> made_;
};

} // namespace

OdtMerge::OdtMerge(QStringList fields, std::vector<QStringList> records)
    : fields_(std::move(fields))
    , records_(std::move(records))
{
}

OdtMerge::Result OdtMerge::write(const QString& templatePath, const QString& target) const
{
    if (!QFileInfo(templatePath).isFile())
        return {Outcome::TemplateMissing, templatePath};
    const zip::Reader source(templatePath);
    if (!source.isOpen())
        return {Outcome::TemplateUnreadable, QStringLiteral("not a ZIP archive")};
    const std::optional<QByteArray> contentXml = source.read(QStringLiteral("content.xml"));
    if (!contentXml)
        return {Outcome::TemplateUnreadable, QStringLiteral("no readable content.xml")};
    std::optional<Node> content = odt::parse(*contentXml);
    // The root must be office:document-content, and the body must hold office:text.
    if (!content || !content->is(u"office:document-content"))
        return {Outcome::TemplateUnreadable, QStringLiteral("content.xml is not a document's content")};
    Node* body = content->child(u"office:body");
    Node* text = body ? body->child(u"office:text") : nullptr;
    if (!text)
        return {Outcome::TemplateUnreadable, QStringLiteral("not a text document")};
    // Records are checked only after the template, so a broken template is reported even when
    // there is nothing to merge.
    if (records_.empty())
        return {Outcome::NoRecords, {}};

    // Inserting into content's children can reallocate them, which invalidates body and text, so
    // both are looked up again.
    if (!content->child(u"office:automatic-styles")) {
        const auto at = std::find_if(content->children.begin(), content->children.end(),
                                     [](const Node& n) { return n.is(u"office:body"); });
        content->children.insert(at, Node::element(QStringLiteral("office:automatic-styles")));
        body = content->child(u"office:body");
        text = body->child(u"office:text");
    }
    PageBreaks breaks(*content->child(u"office:automatic-styles"));

    std::vector<Node> declarations;
    std::vector<Node> letter;
    // Each body child is moved to one side or the other, keeping its order. The declarations then
    // head the body once.
    for (Node& n : text->children)
        (isDeclaration(n) ? declarations : letter).push_back(std::move(n));
    text->children = std::move(declarations);
    for (std::size_t r = 0; r < records_.size(); ++r) {
        QHash<QString, QString> values;
        // Field i pairs with column i. A short record gives empty values through value(), and a
        // repeated field name keeps the last column.
        for (qsizetype f = 0; f < fields_.size(); ++f)
            values.insert(fields_[f], records_[r].value(f));
        // Each record works on a fresh copy of the letter, so the template's fields are still in
        // place for the next record.
        std::vector<Node> copy = letter;
        for (Node& n : copy)
            if (n.kind == Node::Kind::Element)
                mergeFields(n, values);
        // The first copy keeps its identifiers and starts where the document starts.
        if (r > 0) {
            for (Node& n : copy)
                if (n.kind == Node::Kind::Element)
                    dropIdentifiers(n);
            breaks.breakBefore(copy);
        }
        std::move(copy.begin(), copy.end(), std::back_inserter(text->children));
    }

    // The format's rules: "mimetype" first and stored, then the rest.
    zip::Writer out(target, zip::Writer::Readers::OwnerOnly);
    const std::optional<QByteArray> mime = source.read(QStringLiteral("mimetype"), 1024);
    // A missing or empty "mimetype" entry in the template is replaced by the standard text type.
    bool ok = out.add(QStringLiteral("mimetype"), mime && !mime->isEmpty() ? *mime : QByteArray(odt::kMimeType),
                      zip::Method::Stored);
    for (const zip::EntryInfo& e : source.entries()) {
        if (!ok)
            break;
        // Already written first, so it is skipped here.
        if (e.name == QLatin1String("mimetype"))
            continue;
        if (e.name == QLatin1String("content.xml")) {
            // "content.xml" is replaced by the merged tree, in the archive's original position.
            ok = out.add(e.name, odt::write(*content));
            continue;
        }
        const std::optional<QByteArray> bytes = source.read(e.name);
        // An entry that is listed but cannot be read stops the merge and names that entry.
        if (!bytes)
            return {Outcome::TemplateUnreadable, e.name};
        ok = out.add(e.name, *bytes, e.method);
    }
    // A failed add or commit both report the writer's error.
    if (!ok || !out.commit())
        return {Outcome::WriteFailed, out.error()};
    return {Outcome::Written, {}};
}

} // namespace lumiro::correspondence
