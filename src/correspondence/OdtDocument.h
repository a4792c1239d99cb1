#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

// The text documents of the correspondence, in the OpenDocument format that
// any office suite edits: a ZIP archive whose "content.xml" holds the body.
// Its XML is read into a plain tree that keeps every text node as written
// (an office suite splits a paragraph into spans wherever the formatting
// changes, and a blank between two spans is text), and written back.
namespace lumiro::correspondence::odt {

inline constexpr auto kMimeType = "application/vnd.oasis.opendocument.text";

struct Node {
    enum class Kind { Element, Text, Comment, Instruction };
    Kind kind = Kind::Element;
    QString name; // an element's qualified name ("text:p"), an instruction's target
    QList<QPair<QString, QString>> attributes;
    QString text; // a text, a comment, an instruction's data
    std::vector<Node> children;

    bool is(QStringView qualifiedName) const { return kind == Kind::Element && name == qualifiedName; }
    // A paragraph or a heading.
    bool isParagraph() const;
    QString attribute(QStringView qualifiedName) const;
    void setAttribute(const QString& qualifiedName, const QString& value);
    void removeAttribute(QStringView qualifiedName);
    // The first child element of that name, or null.
    Node* child(QStringView qualifiedName);
    static Node element(const QString& name);
    static Node textNode(const QString& text);
};

// "text:p" and "text:h": the elements that hold a line of text.
bool isParagraphName(QStringView qualifiedName);

// The document element of an XML text; nullopt when it is not well formed.
std::optional<Node> parse(const QByteArray& xml);
// The XML text of a document element, UTF-8 with its declaration; values
// are escaped, and characters XML cannot carry are left out.
QByteArray write(const Node& root);

// The text of a document's body as a reader sees it: one line per
// paragraph or heading, the line breaks, tabs and spaces the document marks,
// runs of blanks in the XML read as one. Nullopt when the bytes are not a
// ZIP archive holding a well-formed "content.xml".
std::optional<QString> plainText(const QString& path);

} // namespace lumiro::correspondence::odt
