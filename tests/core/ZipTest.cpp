// ZIP archives: the entries written and how other tools read them, the files
// skipped, the reader that never writes outside its folder, and buffers.
#include "core/Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

class ZipTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    static QByteArray read(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
    // Runs a tool on the archive: its exit code and output.
    static std::pair<int, QString> tool(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(-1);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    }
    // An archive whose entries have the names given, written raw.
    QString hostile(const QStringList& names)
    {
        const QString archive = path(QStringLiteral("hostil.zip"));
        zipFile z = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
        for (const QString& n : names) {
            const zip_fileinfo zi{};
            const QByteArray name = n.toUtf8();
            zipOpenNewFileInZip(z, name.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9);
            zipWriteInFileInZip(z, "x", 1);
            zipCloseFileInZip(z);
        }
        zipClose(z, nullptr);
        return archive;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ZipTest, TheFilesBecomeEntriesThatOtherToolsReadWithTheirNames)
{
    const QByteArray main = QByteArray("SQLite format 3").repeated(50000);
    const QString lumiro = write(QStringLiteral("BDados/Lumiro.db"), main);
    const QString contas = write(QStringLiteral("BDados/Contas.db"), QByteArray("contas").repeated(1000));
    const QString cedilha = write(QStringLiteral("Condomínio-ç.txt"), "Edifício Sol");
    const QString archive = path(QStringLiteral("LM.zip"));
    ASSERT_TRUE(zip::writeArchive({lumiro, contas, cedilha}, archive));
    EXPECT_EQ(zip::entryNames(archive),
              (QStringList{QStringLiteral("Lumiro.db"), QStringLiteral("Contas.db"), QStringLiteral("Condomínio-ç.txt")}));
    EXPECT_EQ(tool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive}).first, 0);
    EXPECT_TRUE(zip::testArchive(archive));
    EXPECT_TRUE(tool(QStringLiteral("unzip"), {QStringLiteral("-l"), archive}).second.contains(QStringLiteral("Condomínio-ç.txt")));
    EXPECT_LT(QFileInfo(archive).size(), main.size() / 10);
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".part")));

    // Back out, byte for byte.
    const QString out = path(QStringLiteral("fora"));
    int told = 0;
    ASSERT_TRUE(zip::extractArchive(archive, out, 1 << 30, [&](int n) { told = n; }));
    EXPECT_EQ(told, 3);
    EXPECT_EQ(read(QDir(out).filePath(QStringLiteral("Lumiro.db"))), main);
    EXPECT_EQ(read(QDir(out).filePath(QStringLiteral("Condomínio-ç.txt"))), QByteArray("Edifício Sol"));

    // A spoilt byte is found by the test read.
    const QString spoilt = path(QStringLiteral("estragado.zip"));
    QFile::copy(archive, spoilt);
    {
        QFile f(spoilt);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        const char c = f.read(1).at(0);
        f.seek(100);
        f.write(QByteArray(1, char(c ^ 0x55)));
    }
    EXPECT_FALSE(zip::testArchive(spoilt));

    // A second archive of the same name replaces the first.
    ASSERT_TRUE(zip::writeArchive({contas}, archive));
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("Contas.db")});
}

TEST_F(ZipTest, MissingAndEmptyFilesAddNoEntryButCountAsHandled)
{
    const QString full = write(QStringLiteral("a.db"), "dados");
    const QString empty = write(QStringLiteral("vazio.db"), QByteArray());
    std::vector<int> told;
    const QString archive = path(QStringLiteral("x.zip"));
    ASSERT_TRUE(zip::writeArchive({path(QStringLiteral("falta.db")), empty, full}, archive, {},
                                  [&](int n) { told.push_back(n); }));
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("a.db")});
}

TEST_F(ZipTest, EntryNamesKeepTheFoldersWhenAsked)
{
    const QString file = write(QStringLiteral("um/dois/c.txt"), "c");
    const QString archive = path(QStringLiteral("p.zip"));
    ASSERT_TRUE(zip::writeArchive({file}, archive, {.keepFolders = true, .folderPrefix = QStringLiteral("copia")}));
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("copia/c.txt")});
    ASSERT_TRUE(zip::writeArchive({file}, archive, {.keepFolders = true}));
    const QString folders = QDir::cleanPath(QFileInfo(file).absolutePath()).mid(1);
    EXPECT_EQ(zip::entryNames(archive), QStringList{folders + QStringLiteral("/c.txt")});
}

TEST_F(ZipTest, AnArchiveThatCannotBeWrittenLeavesTheOlderOneAsItWas)
{
    const QString archive = write(QStringLiteral("velho.zip"), "antigo");
    const QString file = write(QStringLiteral("a.db"), "dados");
    // The new archive cannot be made beside the old one.
    ASSERT_TRUE(QDir().mkpath(archive + QStringLiteral(".part")));
    EXPECT_FALSE(zip::writeArchive({file}, archive));
    EXPECT_EQ(read(archive), QByteArray("antigo"));
    EXPECT_FALSE(zip::writeArchive({file}, path(QStringLiteral("nao/existe/a.zip"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nao"))));
}

TEST_F(ZipTest, TheReaderRefusesNamesThatLeadOutsideItsFolderAndWritesNothing)
{
    const QString out = path(QStringLiteral("destino/dentro"));
    for (const QString& bad : {QStringLiteral("../x"), QStringLiteral("/etc/x"), QStringLiteral("C:\\x"),
                               QStringLiteral("a/../../x"), QStringLiteral("a\\..\\..\\x")}) {
        SCOPED_TRACE(bad.toStdString());
        const QString archive = hostile({QStringLiteral("bom.txt"), bad});
        EXPECT_FALSE(zip::extractArchive(archive, out, 1 << 20));
        EXPECT_TRUE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(QDir(path(QStringLiteral("destino"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("dentro")});
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("x"))));
    }
    // Folders named inside the archive are made; an entry over the limit
    // refuses the archive.
    ASSERT_TRUE(zip::extractArchive(hostile({QStringLiteral("a/b/c.txt")}), out, 1 << 20));
    EXPECT_EQ(read(QDir(out).filePath(QStringLiteral("a/b/c.txt"))), QByteArray("x"));
    const QString big = write(QStringLiteral("grande.db"), QByteArray(4096, 'g'));
    const QString archive = path(QStringLiteral("grande.zip"));
    ASSERT_TRUE(zip::writeArchive({big}, archive));
    EXPECT_FALSE(zip::extractArchive(archive, path(QStringLiteral("limite")), 4095));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("limite/grande.db"))));
}

TEST_F(ZipTest, BuffersComeBackAsTheyWere)
{
    const QByteArray text = QByteArray("Quota de condomínio - 1ª mensalidade; ").repeated(200);
    const std::optional<QByteArray> packed = zip::compress(text);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), text.size() / 10);
    EXPECT_EQ(zip::uncompress(*packed, text.size()), text);
    EXPECT_EQ(zip::uncompress(QByteArray("não comprimido"), 100), std::nullopt);
    EXPECT_EQ(zip::uncompress(*packed, text.size() / 2), std::nullopt);
    EXPECT_EQ(zip::uncompress(*zip::compress(QByteArray()), 0), QByteArray());
}
