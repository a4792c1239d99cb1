/*
 * Reads an XML text into a tree of Node values, writes such a tree back as XML, and extracts a
 * reader's plain text from the "content.xml" of a ZIP archive. parse walks the reader's tokens
 * with a stack of open elements: a start tag pushes, an end tag pops and attaches the element to
 * the new top, or makes it the root when the stack empties. write recurses over the tree and drops
 * characters XML 1.0 cannot carry. plainText streams the XML without building a tree and counts
 * open paragraphs to decide which text belongs to the body.
 */
#include "OdtDocument.h"

#include "core/Zip.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace lumiro::correspondence::odt {

QString Node::attribute(QStringView qualifiedName) const
{
    // Linear scan in stored order, where the first matching pair wins. A missing attribute gives a
    // null string, which callers cannot tell from an empty value.
    for (const auto& a : attributes)
        if (a.first == qualifiedName)
            return a.second;
    return {};
}

void Node::setAttribute(const QString& qualifiedName, const QString& value)
{
    // An existing pair is overwritten where it stands, so attribute order survives a round trip.
    // Only a new name goes to the end.
    for (auto& a : attributes)
        if (a.first == qualifiedName) {
            a.second = value;
            return;
        }
    attributes.append({qualifiedName, value});
}

void Node::removeAttribute(QStringView qualifiedName)
{
    // Removes every pair with that name, not only the first.
    attributes.removeIf([qualifiedName](const QPair<QString, QString>& a) { return a.first == qualifiedName; });
}

bool isParagraphName(QStringView qualifiedName)
{
    return qualifiedName == u"text:p" || qualifiedName == u"text:h";
}

bool Node::isParagraph() const
{
    return kind == Kind::Element && isParagraphName(name);
}

Node* Node::child(QStringView qualifiedName)
{
    // Searches direct children only. The pointer points into the children vector and dangles once
    // that vector is resized.
    for (Node& c : children)
        if (c.is(qualifiedName))
            return &c;
    return nullptr;
}

Node Node::element(const QString& name)
{
    Node n;
    n.name = name;
    return n;
}

Node Node::textNode(const QString& text)
{
    Node n;
    n.kind = Kind::Text;
    n.text = text;
    return n;
}

std::optional<Node> parse(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    // Names stay as written, prefixes and namespace declarations included,
    // so that the document is written back as the suite wrote it.
    reader.setNamespaceProcessing(false);
    // Stack of elements started and not yet ended; the top is the parent of whatever token comes
    // next.
    std::vector<Node> open;
    std::optional<Node> root;
    // Comments and instructions outside the document element have no open parent and are dropped.
    const auto append = [&open](Node n) {
        if (!open.empty())
            open.back().children.push_back(std::move(n));
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node n = Node::element(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                n.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            open.push_back(std::move(n));
            break;
        }
        case QXmlStreamReader::EndElement: {
            Node n = std::move(open.back());
            open.pop_back();
            // The stack empties only when the outermost element closes, and that element becomes
            // the root.
            if (open.empty())
                root = std::move(n);
            else
                open.back().children.push_back(std::move(n));
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty()) {
                std::vector<Node>& siblings = open.back().children;
                // Consecutive character tokens are merged into one text node, so the text between
                // two tags stays a single node even when the reader reports it in several tokens.
                if (!siblings.empty() && siblings.back().kind == Node::Kind::Text)
                    siblings.back().text += reader.text();
                else
                    siblings.push_back(Node::textNode(reader.text().toString()));
            }
            break;
        case QXmlStreamReader::Comment: {
            Node n;
            n.kind = Node::Kind::Comment;
            n.text = reader.text().toString();
            append(std::move(n));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            Node n;
            n.kind = Node::Kind::Instruction;
            n.name = reader.processingInstructionTarget().toString();
            n.text = reader.processingInstructionData().toString();
            append(std::move(n));
            break;
        }
        // The declaration and other tokens are not kept; write emits its own declaration.
        default: break;
        }
    }
    // Input that contains no element at all also gives nullopt.
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}

namespace {

// What XML 1.0 may carry: tab, line feed, carriage return and the
// characters from the blank on (surrogate pairs stay together).
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // For example, a NUL or a form feed (0x0C) is dropped. Surrogate code units are above
        // 0x20, so both halves of a pair pass.
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF))
            out += c;
    }
    return out;
}

void writeNode(QXmlStreamWriter& w, const Node& n)
{
    switch (n.kind) {
    case Node::Kind::Element:
        w.writeStartElement(n.name);
        for (const auto& a : n.attributes)
            w.writeAttribute(a.first, xmlSafe(a.second));
        for (const Node& c : n.children)
            writeNode(w, c);
        w.writeEndElement();
        break;
    case Node::Kind::Text: w.writeCharacters(xmlSafe(n.text)); break;
    case Node::Kind::Comment: w.writeComment(xmlSafe(n.text)); break;
    // Instruction data is written without filtering.
    case Node::Kind::Instruction: w.writeProcessingInstruction(n.name, n.text); break;
    }
}

} // namespace

QByteArray write(const Node& root)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // No indentation is added, because whitespace between elements would become text inside
    // paragraphs.
    w.setAutoFormatting(false);
    w.writeStartDocument();
    writeNode(w, root);
    w.writeEndDocument();
    return out;
}

std::optional<QString> plainText(const QString& path)
{
    const zip::Reader archive(path);
    const std::optional<QByteArray> content = archive.read(QStringLiteral("content.xml"));
    if (!content)
        return std::nullopt;
    QXmlStreamReader reader(*content);
    reader.setNamespaceProcessing(false);
    QString out;
    int depth = 0; // open paragraphs
    bool blank = false; // a run of blanks is one
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType t = reader.readNext();
        const QStringView name = reader.qualifiedName();
        if (t == QXmlStreamReader::StartElement) {
            // Paragraphs can nest, for example inside frames or notes. Text is kept while any
            // paragraph is open and is ignored between paragraphs.
            if (isParagraphName(name)) {
                ++depth;
                blank = false;
            } else if (depth > 0 && name == u"text:line-break") {
                out += QLatin1Char('\n');
            } else if (depth > 0 && name == u"text:tab") {
                out += QLatin1Char('\t');
            } else if (depth > 0 && name == u"text:s") {
                // text:c gives the number of spaces. toInt returns 0 for a missing or unreadable
                // count, and qMax turns that into one space; text:c="3" gives three spaces.
                const int n = reader.attributes().value(QStringLiteral("text:c")).toInt();
                out += QString(qMax(1, n), QLatin1Char(' '));
            }
        } else if (t == QXmlStreamReader::EndElement && isParagraphName(name)) {
            // Each closing paragraph ends a line, so a nested paragraph also ends its own line
            // inside the outer one's text.
            --depth;
            out += QLatin1Char('\n');
        } else if (t == QXmlStreamReader::Characters && depth > 0) {
            for (const QChar c : reader.text()) {
                // Whitespace in the XML collapses to one space: "a \n  b" reads as "a b". The
                // blank flag is cleared at each paragraph start.
                if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                    if (!blank)
                        out += QLatin1Char(' ');
                    blank = true;
                } else {
                    out += c;
                    blank = false;
                }
            }
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

} // namespace lumiro::correspondence::odt
