// ZIP archives: what is written reads back entry by entry, other tools read
// it (accented names included), a damaged or oversized entry is refused, and
// a write that fails leaves the file that was there as it was.
#include "core/Zip.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// The output of a tool run on an archive, and whether it ended well.
std::pair<bool, QString> runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(-1))
        return {false, p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

QByteArray bigText()
{
    QByteArray out;
    for (int i = 0; i < 20000; ++i)
        out += "linha " + QByteArray::number(i) + " do documento\n";
    return out;
}

} // namespace

TEST(Zip, EntriesReadBackInOrderWithTheirMethodAndOtherToolsReadThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    zip::Writer w(path);
    ASSERT_TRUE(w.add(QStringLiteral("mimetype"), "application/x-test", zip::Method::Stored));
    ASSERT_TRUE(w.add(QStringLiteral("Pasta/Cobrança.txt"), bigText()));
    ASSERT_TRUE(w.add(QStringLiteral("vazio"), QByteArray()));
    ASSERT_TRUE(w.commit()) << w.error().toStdString();

    const zip::Reader r(path);
    ASSERT_TRUE(r.isOpen());
    ASSERT_EQ(r.entries().size(), 3u);
    EXPECT_EQ(r.entries()[0].name, QStringLiteral("mimetype"));
    EXPECT_EQ(r.entries()[0].method, zip::Method::Stored);
    EXPECT_EQ(r.entries()[1].name, QStringLiteral("Pasta/Cobrança.txt"));
    EXPECT_EQ(r.entries()[1].method, zip::Method::Deflated);
    EXPECT_EQ(r.read(QStringLiteral("mimetype")), QByteArray("application/x-test"));
    EXPECT_EQ(r.read(QStringLiteral("Pasta/Cobrança.txt")), bigText());
    EXPECT_EQ(r.read(QStringLiteral("vazio")), QByteArray());
    EXPECT_FALSE(r.read(QStringLiteral("outro")).has_value());
    // The stored entry's bytes lie right after its local header, as readers
    // that sniff the type of a file expect.
    EXPECT_EQ(test::firstBytes(path, 38 + 18).mid(38), QByteArray("application/x-test"));
    // Compressed, not stored: the text is highly repetitive.
    EXPECT_LT(QFileInfo(path).size(), bigText().size() / 4);

    const auto [tested, testOutput] = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    EXPECT_TRUE(tested) << testOutput.toStdString();
    const auto [listed, listing] = runTool(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
    EXPECT_TRUE(listed);
    EXPECT_TRUE(listing.contains(QStringLiteral("Pasta/Cobrança.txt"))) << listing.toStdString();
}

TEST(Zip, DamagedOversizedOrForeignContentIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    {
        zip::Writer w(path);
        ASSERT_TRUE(w.add(QStringLiteral("dados"), bigText()));
        ASSERT_TRUE(w.commit());
    }
    // Over the caller's limit, whatever the archive declares.
    EXPECT_FALSE(zip::Reader(path).read(QStringLiteral("dados"), 1000).has_value());
    EXPECT_TRUE(zip::Reader(path).read(QStringLiteral("dados"), bigText().size()).has_value());

    // A byte of the compressed data changed: the check of the entry fails.
    QByteArray bytes = test::fileBytes(path);
    bytes[30 + 5 + 40] = char(bytes[30 + 5 + 40] ^ 0x55);
    const QString damaged = dir.filePath(QStringLiteral("damaged.zip"));
    test::writeTextFile(damaged, QString());
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const zip::Reader r(damaged);
    ASSERT_TRUE(r.isOpen());
    EXPECT_FALSE(r.read(QStringLiteral("dados")).has_value());

    const QString text = dir.filePath(QStringLiteral("texto.zip"));
    test::writeTextFile(text, QStringLiteral("não é um arquivo"));
    EXPECT_FALSE(zip::Reader(text).isOpen());
    EXPECT_FALSE(zip::Reader(dir.filePath(QStringLiteral("nenhum.zip"))).isOpen());
}

TEST(Zip, AFailedWriteLeavesTheFileThatWasThereAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    test::writeTextFile(path, QStringLiteral("anterior"));
    {
        const test::FileSizeLimit full(4096);
        zip::Writer w(path);
        const bool added = w.add(QStringLiteral("dados"), bigText(), zip::Method::Stored);
        EXPECT_FALSE(added && w.commit());
        EXPECT_FALSE(w.error().isEmpty());
    }
    EXPECT_EQ(test::fileBytes(path), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zip")});

    // Dropped without commit: nothing written.
    {
        zip::Writer w(dir.filePath(QStringLiteral("b.zip")));
        ASSERT_TRUE(w.add(QStringLiteral("x"), "y"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zip")});

    // A folder that does not exist.
    zip::Writer w(dir.filePath(QStringLiteral("nenhuma/c.zip")));
    EXPECT_FALSE(w.add(QStringLiteral("x"), "y"));
    EXPECT_FALSE(w.commit());
}

TEST(Zip, OwnerOnlyArchivesAreMadeSoWhateverTheUmask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zip"));
    zip::Writer w(path, zip::Writer::Readers::OwnerOnly);
    ASSERT_TRUE(w.add(QStringLiteral("x"), "y"));
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}
