// The folder of the correspondence's text documents: the program's plain
// documents copied in once and never over the user's, what may be listed,
// opened and deleted (nothing outside the folder, never the program's three
// documents, never the last one), and the adoption of an edited document
// as a kind's, whole or not at all.
#include "correspondence/DocumentTemplates.h"

#include "core/TextIds.h"
#include "correspondence/OdtDocument.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Each test gets a fresh temporary directory whose "Textos" folder does not exist until seed()
// creates it.
class DocumentTemplatesTest : public ::testing::Test {
protected:
    QString folder() const { return dir_.filePath(QStringLiteral("Textos")); }
    QString in(const QString& name) const { return QDir(folder()).filePath(name); }
    QTemporaryDir dir_;
    // Members are built in declaration order, so dir_ must stay above: this initializer calls
    // dir_.filePath, and it must name the same folder as folder().
    DocumentTemplates templates_{dir_.filePath(QStringLiteral("Textos"))};
};

} // namespace

TEST_F(DocumentTemplatesTest, TheProgramsDocumentsAreSeededOnceAndNeverOverTheUsers)
{
    // A folder not yet made reads as absent and as listing nothing, not as an error.
    EXPECT_FALSE(templates_.exists());
    EXPECT_TRUE(templates_.documents().isEmpty());
    ASSERT_TRUE(templates_.seed());
    // The list is in name order ignoring case: later "dentro.odt" precedes "Outra carta.odt"
    // although 'O' comes before 'd' in code order.
    EXPECT_EQ(templates_.documents(),
              (QStringList{QStringLiteral("Cobranca.odt"), QStringLiteral("Convocat.odt"), QStringLiteral("Declarac.odt")}));
    // Each kind resolves to one of the three seeded files, which must parse as a document holding
    // the «Nome» field.
    for (const DocumentKind kind : {DocumentKind::Circular, DocumentKind::Declaracao, DocumentKind::Cobranca}) {
        const std::optional<QString> text = odt::plainText(templates_.path(kind));
        ASSERT_TRUE(text.has_value()) << documentName(kind).toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("«Nome»"))) << text->toStdString();
        // The user may edit the copy (a resource's copy would be read-only).
        EXPECT_TRUE(QFileInfo(templates_.path(kind)).isWritable());
    }

    // The user edits one and removes another; the next start puts back only
    // the missing one. A document named in other capitals is the user's.
    test::writeTextFile(in(QStringLiteral("Convocat.odt")), QStringLiteral("editado"));
    ASSERT_TRUE(QFile::remove(in(QStringLiteral("Declarac.odt"))));
    ASSERT_TRUE(QFile::rename(in(QStringLiteral("Cobranca.odt")), in(QStringLiteral("COBRANCA.ODT"))));
    const QByteArray cobranca = test::fileBytes(in(QStringLiteral("COBRANCA.ODT")));
    // The reseed restores only the deleted Declarac.odt, keeps the edited bytes, and takes
    // COBRANCA.ODT as the Cobranca document already present.
    ASSERT_TRUE(templates_.seed());
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), QByteArray("editado"));
    EXPECT_TRUE(odt::plainText(in(QStringLiteral("Declarac.odt"))).has_value());
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("Cobranca.odt"))));
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("COBRANCA.ODT"))), cobranca);
}

TEST_F(DocumentTemplatesTest, OnlyDocumentsOfTheFolderAreListedAndOpened)
{
    ASSERT_TRUE(templates_.seed());
    test::writeTextFile(in(QStringLiteral("Outra carta.odt")), QStringLiteral("x"));
    test::writeTextFile(in(QStringLiteral("notas.txt")), QStringLiteral("x"));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("pasta.odt")));
    test::writeTextFile(dir_.filePath(QStringLiteral("fora.odt")), QStringLiteral("x"));
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("fora.odt")), in(QStringLiteral("atalho.odt"))));
    ASSERT_TRUE(QFile::link(in(QStringLiteral("Outra carta.odt")), in(QStringLiteral("dentro.odt"))));

    // Only .odt files count, and a link counts only while its target stays inside: dentro.odt is
    // listed, while atalho.odt, the directory pasta.odt and notas.txt are not.
    EXPECT_EQ(templates_.documents(),
              (QStringList{QStringLiteral("Cobranca.odt"), QStringLiteral("Convocat.odt"), QStringLiteral("Declarac.odt"),
                           QStringLiteral("dentro.odt"), QStringLiteral("Outra carta.odt")}));
    // Each refusal is a way out of the folder or a non-document: parent references, "." and "..",
    // either separator, an absolute path, an outward link, a directory, an absent file, an empty
    // name.
    const struct {
        QString name;
        bool opened;
    } cases[] = {
        {QStringLiteral("Outra carta.odt"), true},
        {QStringLiteral("../fora.odt"), false},
        {QStringLiteral("..") , false},
        {QStringLiteral("."), false},
        {QStringLiteral("Textos/Convocat.odt"), false},
        {dir_.filePath(QStringLiteral("fora.odt")), false},
        {QStringLiteral("..\\fora.odt"), false},
        {QStringLiteral("atalho.odt"), false},
        {QStringLiteral("pasta.odt"), false},
        {QStringLiteral("nenhum.odt"), false},
        {QString(), false},
    };
    // path() answers a refusal with an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(!templates_.path(c.name).isEmpty(), c.opened) << c.name.toStdString();
}

TEST_F(DocumentTemplatesTest, DeletionRefusesTheProgramsDocumentsAndTheLastOne)
{
    ASSERT_TRUE(templates_.seed());
    test::writeTextFile(in(QStringLiteral("Outra.odt")), QStringLiteral("x"));
    // Atalho.odt links to Convocat.odt, so its refusal shows the protection follows a link to its
    // target.
    ASSERT_TRUE(QFile::link(in(QStringLiteral("Convocat.odt")), in(QStringLiteral("Atalho.odt"))));
    // refusal is the text id expected from deletionRefusal, 0 meaning allowed; program names match
    // in any capitals.
    const struct {
        QString name;
        int refusal;
    } cases[] = {
        {QStringLiteral("Convocat.odt"), txt::NaoDeveraEliminarEsteDocumento},
        {QStringLiteral("CONVOCAT.ODT"), txt::NaoDeveraEliminarEsteDocumento},
        {QStringLiteral("declarac.odt"), txt::NaoDeveraEliminarEsteDocumento},
        {QStringLiteral("Cobranca.odt"), txt::NaoDeveraEliminarEsteDocumento},
        {QStringLiteral("Atalho.odt"), txt::NaoDeveraEliminarEsteDocumento},
        {QStringLiteral("Outra.odt"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(templates_.deletionRefusal(c.name), c.refusal) << c.name.toStdString();
    EXPECT_FALSE(templates_.remove(QStringLiteral("CONVOCAT.ODT")));
    EXPECT_TRUE(QFileInfo::exists(in(QStringLiteral("Convocat.odt"))));
    // A name that leaves the folder and comes back is refused even though it reaches Outra.odt.
    EXPECT_FALSE(templates_.remove(QStringLiteral("../Textos/Outra.odt")));
    EXPECT_TRUE(templates_.remove(QStringLiteral("Outra.odt")));
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("Outra.odt"))));

    // A folder of the user's with one document left.
    QTemporaryDir other;
    test::writeTextFile(QDir(other.path()).filePath(QStringLiteral("Unica.odt")), QStringLiteral("x"));
    // An unseeded folder with one document of the user's, so the only refusal left is that it is
    // the last.
    const DocumentTemplates alone(other.path());
    EXPECT_EQ(alone.deletionRefusal(QStringLiteral("Unica.odt")), txt::EOUnicoDocumentoDisponivel);
    EXPECT_FALSE(alone.remove(QStringLiteral("Unica.odt")));
    EXPECT_TRUE(QFileInfo::exists(QDir(other.path()).filePath(QStringLiteral("Unica.odt"))));
}

TEST_F(DocumentTemplatesTest, AnAdoptedDocumentReplacesTheKindsWholeOrNotAtAll)
{
    ASSERT_TRUE(templates_.seed());
    // "documento editado " is 18 bytes, so the source is 36000 bytes, far above the 1024 of the
    // limit below.
    const QByteArray edited = QByteArray("documento editado ").repeated(2000);
    {
        QFile f(in(QStringLiteral("Nova circular.odt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(edited);
    }
    const QByteArray original = test::fileBytes(in(QStringLiteral("Convocat.odt")));

    // The disk fills up while the copy is written: the circular stays as it
    // was, the reason is told, nothing is left beside it.
    QString error;
    {
        // The limit ends with this block, before the files are read back.
        const test::FileSizeLimit full(1024);
        EXPECT_FALSE(templates_.adopt(QStringLiteral("Nova circular.odt"), DocumentKind::Circular, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), original);
    // Three seeded documents plus Nova circular.odt: the failed copy left no extra document.
    EXPECT_EQ(templates_.documents().size(), 4);

    // Outside the folder: refused.
    test::writeTextFile(dir_.filePath(QStringLiteral("fora.odt")), QStringLiteral("fora"));
    // The source name passes the same folder check as path(), so a parent reference is refused
    // before any copy.
    EXPECT_FALSE(templates_.adopt(QStringLiteral("../fora.odt"), DocumentKind::Circular, &error));
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), original);

    ASSERT_TRUE(templates_.adopt(QStringLiteral("Nova circular.odt"), DocumentKind::Circular, &error))
        << error.toStdString();
    // Convocat.odt, the Circular kind's file, now holds the edited bytes; the source stays, and
    // another kind's file is untouched.
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), edited);
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Nova circular.odt"))), edited);
    EXPECT_NE(test::fileBytes(in(QStringLiteral("Declarac.odt"))), edited);
}
