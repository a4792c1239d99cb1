/*
 * Builds small OpenDocument text packages for the tests and reads their content back with plain
 * XML parsing. writeDocument puts a body and its automatic styles into content.xml, adds a
 * styles.xml with one Standard style and a manifest, and zips them with the mimetype first.
 * paragraphs and paragraphProperties each take a content.xml's bytes and return what the checks
 * compare. A failed ASSERT inside a helper returns from that helper only, while the running test
 * still records the failure.
 */
#pragma once

#include "core/Zip.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Text documents made for the tests and read back without an office suite.
namespace lumiro::test::odt {

// These prefixes are declared on both root elements, so bodies and styles passed in may use
// office, style, text and fo without declaring them.
inline const char* const kNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";

// A document whose body is `body` (the XML inside office:text), with the
// automatic styles given, as a suite writes it: the mimetype first and
// stored, the content, the styles and the manifest.
inline void writeDocument(const QString& path, const QString& body, const QString& automaticStyles = {})
{
    // The three values fill %1 to %3 in one pass, so a percent sign inside the body or the styles
    // is never taken as a placeholder.
    const QByteArray content = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                              "<office:document-content %1 office:version=\"1.2\">"
                                              "<office:automatic-styles>%2</office:automatic-styles>"
                                              "<office:body><office:text>%3</office:text></office:body>"
                                              "</office:document-content>")
                                   .arg(QString::fromLatin1(kNamespaces), automaticStyles, body)
                                   .toUtf8();
    const QByteArray styles = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                             "<office:document-styles %1 office:version=\"1.2\"><office:styles>"
                                             "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
                                             "</office:styles></office:document-styles>")
                                  .arg(QString::fromLatin1(kNamespaces))
                                  .toUtf8();
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    zip::Writer w(path);
    // The mimetype goes first and uncompressed, as the package format requires for it to be
    // recognised; the other parts use the writer's default method.
    ASSERT_TRUE(w.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", zip::Method::Stored));
    ASSERT_TRUE(w.add(QStringLiteral("content.xml"), content));
    ASSERT_TRUE(w.add(QStringLiteral("styles.xml"), styles));
    ASSERT_TRUE(w.add(QStringLiteral("META-INF/manifest.xml"), manifest));
    ASSERT_TRUE(w.commit());
}

// A paragraph of a document's body: its style and its text as written, a
// line break read as "\n" and a marked run of blanks as its blanks.
struct Paragraph {
    // The value of text:style-name, empty when the paragraph names none.
    QString style;
    QString text;
};

// The paragraphs directly under the body, in order.
inline std::vector<Paragraph> paragraphs(const QByteArray& contentXml)
{
    std::vector<Paragraph> out;
    QXmlStreamReader r(contentXml);
    // depth counts the open text:p or text:h elements and inText keeps them to office:text, so a
    // nested paragraph's text joins the outer entry. For example, <text:p
    // text:style-name="P1">a<text:s text:c="3"/>b<text:line-break/>c</text:p> gives {"P1", "a
    // b\nc"}.
    int depth = 0;
    bool inText = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QStringView name = r.qualifiedName();
            if (name == u"office:text")
                inText = true;
            else if (inText && (name == u"text:p" || name == u"text:h") && depth++ == 0)
                out.push_back({r.attributes().value(QStringLiteral("text:style-name")).toString(), {}});
            else if (depth > 0 && name == u"text:line-break")
                out.back().text += QLatin1Char('\n');
            else if (depth > 0 && name == u"text:s")
                out.back().text += QString(qMax(1, r.attributes().value(QStringLiteral("text:c")).toInt()), u' ');
        } else if (t == QXmlStreamReader::EndElement) {
            // Closing a paragraph undoes its increment, so the next top-level paragraph opens a
            // new entry.
            const QStringView name = r.qualifiedName();
            if (name == u"office:text")
                inText = false;
            else if (inText && (name == u"text:p" || name == u"text:h"))
                --depth;
        } else if (t == QXmlStreamReader::Characters && depth > 0) {
            out.back().text += r.text();
        }
    }
    // A parse error fails the test, but the paragraphs read before it are still returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// The paragraph properties of the automatic styles, by style name:
// attribute name to value.
inline std::map<QString, std::map<QString, QString>> paragraphProperties(const QByteArray& contentXml)
{
    std::map<QString, std::map<QString, QString>> out;
    QXmlStreamReader r(contentXml);
    // style holds the last style:style name seen. Paragraph and text properties that follow share
    // its one map, keyed by qualified name such as fo:margin-left, and a repeated attribute keeps
    // the later value.
    QString style;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.qualifiedName() == u"style:style") {
            style = r.attributes().value(QStringLiteral("style:name")).toString();
            // The entry is made even when no properties follow, so such a style still appears,
            // holding only its parent or nothing.
            auto& props = out[style];
            const QString parent = r.attributes().value(QStringLiteral("style:parent-style-name")).toString();
            if (!parent.isEmpty())
                props[QStringLiteral("parent")] = parent;
        } else if (r.qualifiedName() == u"style:paragraph-properties" || r.qualifiedName() == u"style:text-properties") {
            for (const QXmlStreamAttribute& a : r.attributes())
                out[style][a.qualifiedName().toString()] = a.value().toString();
        }
    }
    return out;
}

} // namespace lumiro::test::odt
