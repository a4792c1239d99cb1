// Letters merged from a text document and the records of an address file,
// read back without an office suite: the body once per record in order,
// each field replaced and escaped, the line breaks of an address, a field
// the suite split over two spans, each letter after the first on a new page,
// and the archive's own rules; the refusals that leave no document.
#include "correspondence/OdtMerge.h"

#include "core/Zip.h"
#include "correspondence/AddressFiles.h"
#include "correspondence/OdtFixtures.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// A letter whose name field the suite split: "«No" in an italic span, "me»"
// after it. The body opens with the declarations a suite writes once.
const QString kBody = QStringLiteral(
    "<text:sequence-decls><text:sequence-decl text:display-outline-level=\"0\" text:name=\"Figura\"/></text:sequence-decls>"
    "<text:p text:style-name=\"P1\">Carta para <text:span text:style-name=\"T1\">«No</text:span>me»</text:p>"
    "<text:p text:style-name=\"Standard\">«Morada»</text:p>"
    "<text:p text:style-name=\"Standard\">Fracção «CodFraccao», «Permilagem» ‰ («FormaTratamento»)</text:p>");
const QString kStyles = QStringLiteral(
    "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Standard\">"
    "<style:text-properties fo:font-weight=\"bold\"/></style:style>"
    "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>");

QStringList record(const QString& forma, const QString& nome, const QString& morada, const QString& fraccao,
                   const QString& permilagem)
{
    return {forma, nome, morada, QString(), fraccao, permilagem, QString()};
}

std::pair<bool, QString> unzipTest(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, QString::fromUtf8(p.readAllStandardOutput())};
}

class OdtMergeTest : public ::testing::Test {
protected:
    void SetUp() override { test::odt::writeDocument(templ(), kBody, kStyles); }
    QString templ() const { return dir_.filePath(QStringLiteral("Modelo.odt")); }
    QString target() const { return dir_.filePath(QStringLiteral("Cartas.odt")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(OdtMergeTest, EachRecordGetsTheBodyWithItsValuesInOrder)
{
    const std::vector<QStringList> records{
        record(QStringLiteral("Exmº. Sr. Dr."), QStringLiteral("Silva & Filhos <Lda>"),
               QStringLiteral("Rua do Sol, 3\r\n1000-100 Lisboa"), QStringLiteral("A"), QStringLiteral("125,5")),
        record(QString(), QStringLiteral("Ana \"Maria\" d'Eça"), QStringLiteral("Apartado 5"), QStringLiteral("B"),
               QStringLiteral("80")),
        record(QString(), QStringLiteral("Zé"), QStringLiteral("Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga"),
               QStringLiteral("C"), QStringLiteral("0")),
    };
    const OdtMerge::Result result = OdtMerge(addressFileFields(), records).write(templ(), target());
    ASSERT_EQ(result.outcome, OdtMerge::Outcome::Written) << result.detail.toStdString();

    const zip::Reader merged(target());
    ASSERT_TRUE(merged.isOpen());
    const QByteArray content = merged.read(QStringLiteral("content.xml")).value_or(QByteArray());
    const std::vector<test::odt::Paragraph> ps = test::odt::paragraphs(content);
    ASSERT_EQ(ps.size(), 9u);
    const QString expected[][3] = {
        {QStringLiteral("Carta para Silva & Filhos <Lda>"), QStringLiteral("Rua do Sol, 3\n1000-100 Lisboa"),
         QStringLiteral("Fracção A, 125,5 ‰ (Exmº. Sr. Dr.)")},
        {QStringLiteral("Carta para Ana \"Maria\" d'Eça"), QStringLiteral("Apartado 5"),
         QStringLiteral("Fracção B, 80 ‰ ()")},
        {QStringLiteral("Carta para Zé"), QStringLiteral("Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga"),
         QStringLiteral("Fracção C, 0 ‰ ()")},
    };
    for (std::size_t letter = 0; letter < 3; ++letter)
        for (std::size_t line = 0; line < 3; ++line)
            EXPECT_EQ(ps[letter * 3 + line].text, expected[letter][line]) << "letter " << letter << ", line " << line;
    EXPECT_FALSE(content.contains("«")) << content.toStdString();
    EXPECT_FALSE(content.contains("»"));
    // Escaped in the XML, equal once read.
    EXPECT_TRUE(content.contains("Silva &amp; Filhos &lt;Lda&gt;"));
    // The split field took the italic span's formatting.
    EXPECT_TRUE(content.contains("<text:span text:style-name=\"T1\">Silva &amp; Filhos &lt;Lda&gt;</text:span>"))
        << content.toStdString();
    // The declarations once, before the letters.
    EXPECT_EQ(content.count("<text:sequence-decls>"), 1);

    // The first letter keeps its style; the others begin on a new page with
    // a style that keeps the first paragraph's formatting.
    const auto props = test::odt::paragraphProperties(content);
    EXPECT_EQ(ps[0].style, QStringLiteral("P1"));
    for (const std::size_t first : {3u, 6u}) {
        ASSERT_NE(ps[first].style, QStringLiteral("P1"));
        const auto& p = props.at(ps[first].style);
        EXPECT_EQ(p.at(QStringLiteral("fo:break-before")), QStringLiteral("page"));
        EXPECT_EQ(p.at(QStringLiteral("fo:font-weight")), QStringLiteral("bold"));
        EXPECT_EQ(p.at(QStringLiteral("parent")), QStringLiteral("Standard"));
    }
    EXPECT_EQ(props.at(QStringLiteral("P1")).count(QStringLiteral("fo:break-before")), 0u);

    // The archive's rules: the mimetype first and stored, the manifest and
    // styles copied, other tools find it sound.
    ASSERT_FALSE(merged.entries().empty());
    EXPECT_EQ(merged.entries().front().name, QStringLiteral("mimetype"));
    EXPECT_EQ(merged.entries().front().method, zip::Method::Stored);
    EXPECT_EQ(merged.read(QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    const zip::Reader source(templ());
    EXPECT_EQ(merged.read(QStringLiteral("META-INF/manifest.xml")), source.read(QStringLiteral("META-INF/manifest.xml")));
    EXPECT_TRUE(merged.read(QStringLiteral("META-INF/manifest.xml"))->contains("manifest:full-path=\"content.xml\""));
    EXPECT_EQ(merged.read(QStringLiteral("styles.xml")), source.read(QStringLiteral("styles.xml")));
    const auto [sound, output] = unzipTest(target());
    EXPECT_TRUE(sound) << output.toStdString();
    // Names and addresses: for the user only.
    EXPECT_EQ(QFile::permissions(target()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(OdtMergeTest, BlanksTabsAndFieldsSharingAPieceOfTextKeepTheirPlace)
{
    test::odt::writeDocument(templ(), QStringLiteral("<text:p>«Nome»<text:tab/>«CodFraccao»-«Permilagem» fim</text:p>"
                                                     "<text:p><text:span>«Nome</text:span><text:line-break/>»</text:p>"));
    const std::vector<QStringList> records{record(QString(), QStringLiteral("Rui  Lima"), QString(),
                                                  QStringLiteral("   A"), QStringLiteral("9"))};
    ASSERT_EQ(OdtMerge(addressFileFields(), records).write(templ(), target()).outcome, OdtMerge::Outcome::Written);
    const std::vector<test::odt::Paragraph> ps =
        test::odt::paragraphs(zip::Reader(target()).read(QStringLiteral("content.xml")).value_or(QByteArray()));
    ASSERT_EQ(ps.size(), 2u);
    // A run of blanks is marked so that no reader collapses it; the tab of
    // the document stays between the two values.
    EXPECT_EQ(ps[0].text, QStringLiteral("Rui  Lima   A-9 fim"));
    EXPECT_TRUE(zip::Reader(target()).read(QStringLiteral("content.xml"))->contains("<text:tab/>"));
    // A line break inside the brackets is not a field.
    EXPECT_EQ(ps[1].text, QStringLiteral("«Nome\n»"));
}

TEST_F(OdtMergeTest, WithoutAReadableTemplateOrRecordsNoDocumentIsMade)
{
    const std::vector<QStringList> one{record(QString(), QStringLiteral("Zé"), QString(), QString(), QString())};
    const QString notZip = dir_.filePath(QStringLiteral("texto.odt"));
    test::writeTextFile(notZip, QStringLiteral("não é um documento"));
    const QString noContent = dir_.filePath(QStringLiteral("vazio.odt"));
    {
        zip::Writer w(noContent);
        ASSERT_TRUE(w.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", zip::Method::Stored));
        ASSERT_TRUE(w.commit());
    }
    const QString spreadsheet = dir_.filePath(QStringLiteral("folha.odt"));
    {
        zip::Writer w(spreadsheet);
        ASSERT_TRUE(w.add(QStringLiteral("content.xml"),
                          QStringLiteral("<office:document-content %1><office:body><office:spreadsheet/></office:body>"
                                         "</office:document-content>")
                              .arg(QString::fromLatin1(test::odt::kNamespaces))
                              .toUtf8()));
        ASSERT_TRUE(w.commit());
    }
    const QString badXml = dir_.filePath(QStringLiteral("partido.odt"));
    {
        zip::Writer w(badXml);
        ASSERT_TRUE(w.add(QStringLiteral("content.xml"), "<office:document-content><office:body>"));
        ASSERT_TRUE(w.commit());
    }
    struct Case {
        const char* what;
        QString templ;
        std::vector<QStringList> records;
        OdtMerge::Outcome outcome;
    } cases[] = {
        {"missing", dir_.filePath(QStringLiteral("nenhum.odt")), one, OdtMerge::Outcome::TemplateMissing},
        {"a folder", dir_.path(), one, OdtMerge::Outcome::TemplateMissing},
        {"not an archive", notZip, one, OdtMerge::Outcome::TemplateUnreadable},
        {"no content", noContent, one, OdtMerge::Outcome::TemplateUnreadable},
        {"not a text", spreadsheet, one, OdtMerge::Outcome::TemplateUnreadable},
        {"broken XML", badXml, one, OdtMerge::Outcome::TemplateUnreadable},
        {"no records", templ(), {}, OdtMerge::Outcome::NoRecords},
    };
    test::writeTextFile(target(), QStringLiteral("anterior"));
    for (const Case& c : cases) {
        EXPECT_EQ(OdtMerge(addressFileFields(), c.records).write(c.templ, target()).outcome, c.outcome) << c.what;
        EXPECT_EQ(test::fileBytes(target()), QByteArray("anterior")) << c.what;
    }

    // A disk that fills up: the document that was there stays, nothing is
    // left beside it.
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    {
        // Names that do not compress: the document outgrows the disk.
        std::vector<QStringList> many;
        for (int i = 0; i < 2000; ++i)
            many.push_back(record(QString(), QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(i),
                                                                                          QCryptographicHash::Sha256)
                                                                     .toHex()),
                                  QString(), QString(), QString()));
        const test::FileSizeLimit full(8192);
        EXPECT_EQ(OdtMerge(addressFileFields(), many).write(templ(), target()).outcome, OdtMerge::Outcome::WriteFailed);
    }
    EXPECT_EQ(test::fileBytes(target()), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), before);
}
