// ZIP archives: the entries written and how other tools read them, the files
// skipped, the reader that never writes outside its folder, and buffers.
#include "core/Zip.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

class ZipTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Parent folders are created first, so names like "BDados/Lumiro.db" can be written.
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
        // A missing file reads as "missing", so comparing it with expected bytes fails visibly
        // instead of matching an empty array.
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
            // Each entry gets zeroed file info and the one byte "x", deflated at level 9.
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
    // 750000 bytes of one repeated phrase, so the archive should come out under a tenth of that.
    const QByteArray main = QByteArray("SQLite format 3").repeated(50000);
    const QString lumiro = write(QStringLiteral("BDados/Lumiro.db"), main);
    const QString contas = write(QStringLiteral("BDados/Contas.db"), QByteArray("contas").repeated(1000));
    const QString cedilha = write(QStringLiteral("Condomínio-ç.txt"), "Edifício Sol");
    const QString archive = path(QStringLiteral("LM.zip"));
    // By default an entry takes the file's name without its folders.
    ASSERT_TRUE(zip::writeArchive({lumiro, contas, cedilha}, archive));
    EXPECT_EQ(zip::entryNames(archive),
              (QStringList{QStringLiteral("Lumiro.db"), QStringLiteral("Contas.db"), QStringLiteral("Condomínio-ç.txt")}));
    // An exit code of 0 from "unzip -t" means the external tool finds every entry's checksum good.
    EXPECT_EQ(tool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive}).first, 0);
    EXPECT_TRUE(zip::testArchive(archive));
    EXPECT_TRUE(tool(QStringLiteral("unzip"), {QStringLiteral("-l"), archive}).second.contains(QStringLiteral("Condomínio-ç.txt")));
    EXPECT_LT(QFileInfo(archive).size(), main.size() / 10);
    // The archive is built under a ".part" name, and none remains after a success.
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".part")));

    // Back out, byte for byte.
    const QString out = path(QStringLiteral("fora"));
    int told = 0;
    // The third argument caps an entry's size, here 1 GiB, and the callback gets the running count
    // of entries, so its last call gives 3.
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
        // XOR with 0x55 changes the byte for certain, whatever its value.
        f.seek(100);
        const char c = f.read(1).at(0);
        f.seek(100);
        f.write(QByteArray(1, char(c ^ 0x55)));
    }
    EXPECT_FALSE(zip::testArchive(spoilt));

    // A second archive of the same name replaces the first.
    ASSERT_TRUE(zip::writeArchive({contas}, archive));
    // Writing again to the same path replaces the archive rather than adding to it.
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("Contas.db")});
}

TEST_F(ZipTest, MissingAndEmptyFilesAddNoEntryButCountAsHandled)
{
    const QString full = write(QStringLiteral("a.db"), "dados");
    const QString empty = write(QStringLiteral("vazio.db"), QByteArray());
    std::vector<int> told;
    const QString archive = path(QStringLiteral("x.zip"));
    // A missing file, an empty one and a full one: each is reported to the callback, but only the
    // full one becomes an entry.
    ASSERT_TRUE(zip::writeArchive({path(QStringLiteral("falta.db")), empty, full}, archive, {},
                                  [&](int n) { told.push_back(n); }));
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("a.db")});
}

TEST_F(ZipTest, EntryNamesKeepTheFoldersWhenAsked)
{
    const QString file = write(QStringLiteral("um/dois/c.txt"), "c");
    const QString archive = path(QStringLiteral("p.zip"));
    // With keepFolders and a prefix, the file's folders are replaced by "copia".
    ASSERT_TRUE(zip::writeArchive({file}, archive, {.keepFolders = true, .folderPrefix = QStringLiteral("copia")}));
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("copia/c.txt")});
    ASSERT_TRUE(zip::writeArchive({file}, archive, {.keepFolders = true}));
    // Without a prefix, the absolute folder path is kept minus its leading "/", e.g.
    // "/tmp/x/um/dois" becomes "tmp/x/um/dois".
    const QString folders = QDir::cleanPath(QFileInfo(file).absolutePath()).mid(1);
    EXPECT_EQ(zip::entryNames(archive), QStringList{folders + QStringLiteral("/c.txt")});
}

TEST_F(ZipTest, AnArchiveThatCannotBeWrittenLeavesTheOlderOneAsItWas)
{
    const QString archive = write(QStringLiteral("velho.zip"), "antigo");
    const QString file = write(QStringLiteral("a.db"), "dados");
    // The new archive cannot be made beside the old one.
    ASSERT_TRUE(QDir().mkpath(archive + QStringLiteral(".part")));
    // A folder already at the ".part" path blocks the new archive, and the old one keeps its
    // bytes.
    EXPECT_FALSE(zip::writeArchive({file}, archive));
    EXPECT_EQ(read(archive), QByteArray("antigo"));
    // A missing folder is not created for the archive.
    EXPECT_FALSE(zip::writeArchive({file}, path(QStringLiteral("nao/existe/a.zip"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nao"))));
}

TEST_F(ZipTest, TheReaderRefusesNamesThatLeadOutsideItsFolderAndWritesNothing)
{
    const QString out = path(QStringLiteral("destino/dentro"));
    // A parent step, an absolute path, a drive path, and parent steps nested under a folder with
    // either slash.
    for (const QString& bad : {QStringLiteral("../x"), QStringLiteral("/etc/x"), QStringLiteral("C:\\x"),
                               QStringLiteral("a/../../x"), QStringLiteral("a\\..\\..\\x")}) {
        SCOPED_TRACE(bad.toStdString());
        const QString archive = hostile({QStringLiteral("bom.txt"), bad});
        // The whole archive is refused, so even "bom.txt" is not written and nothing appears next
        // to "dentro" or above it.
        EXPECT_FALSE(zip::extractArchive(archive, out, 1 << 20));
        EXPECT_TRUE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(QDir(path(QStringLiteral("destino"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("dentro")});
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("x"))));
    }
    // Folders named inside the archive are made; an entry over the limit
    // refuses the archive.
    ASSERT_TRUE(zip::extractArchive(hostile({QStringLiteral("a/b/c.txt")}), out, 1 << 20));
    // The folders named by the entry were created under out.
    EXPECT_EQ(read(QDir(out).filePath(QStringLiteral("a/b/c.txt"))), QByteArray("x"));
    const QString big = write(QStringLiteral("grande.db"), QByteArray(4096, 'g'));
    const QString archive = path(QStringLiteral("grande.zip"));
    ASSERT_TRUE(zip::writeArchive({big}, archive));
    // The entry holds 4096 bytes against a limit of 4095, so the archive is refused and the file
    // is not left behind.
    EXPECT_FALSE(zip::extractArchive(archive, path(QStringLiteral("limite")), 4095));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("limite/grande.db"))));
}

TEST_F(ZipTest, BuffersComeBackAsTheyWere)
{
    const QByteArray text = QByteArray("Quota de condomínio - 1ª mensalidade; ").repeated(200);
    const std::optional<QByteArray> packed = zip::compress(text);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), text.size() / 10);
    // uncompress takes the expected size, and bytes that are not compressed data, or too small a
    // size, give nullopt.
    EXPECT_EQ(zip::uncompress(*packed, text.size()), text);
    EXPECT_EQ(zip::uncompress(QByteArray("não comprimido"), 100), std::nullopt);
    EXPECT_EQ(zip::uncompress(*packed, text.size() / 2), std::nullopt);
    // An empty buffer round-trips to an empty buffer.
    EXPECT_EQ(zip::uncompress(*zip::compress(QByteArray()), 0), QByteArray());
}

namespace {

// The output of a tool run on an archive, and whether it ended well.
std::pair<bool, QString> runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Waiting fails when the program does not start, for example, and then the error text is
    // returned instead of output.
    if (!p.waitForFinished(-1))
        return {false, p.errorString()};
    // Success needs both a normal exit and a zero exit code, and the output joins stdout and
    // stderr so failures explain themselves.
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

QByteArray bigText()
{
    QByteArray out;
    // 20000 numbered lines make text that is large but very repetitive.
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
    // Stored keeps "mimetype" uncompressed, while the later entries are compressed by default.
    ASSERT_TRUE(w.add(QStringLiteral("mimetype"), "application/x-test", zip::Method::Stored));
    ASSERT_TRUE(w.add(QStringLiteral("Pasta/Cobrança.txt"), bigText()));
    ASSERT_TRUE(w.add(QStringLiteral("vazio"), QByteArray()));
    ASSERT_TRUE(w.commit()) << w.error().toStdString();

    const zip::Reader r(path);
    ASSERT_TRUE(r.isOpen());
    ASSERT_EQ(r.entries().size(), 3u);
    EXPECT_EQ(r.entries()[0].name, QStringLiteral("mimetype"));
    // Being stored, these 18 bytes lie at offset 38 in the file: the 30-byte fixed local header
    // plus the 8-byte name, with no extra field between.
    EXPECT_EQ(r.entries()[0].method, zip::Method::Stored);
    EXPECT_EQ(r.entries()[1].name, QStringLiteral("Pasta/Cobrança.txt"));
    EXPECT_EQ(r.entries()[1].method, zip::Method::Deflated);
    EXPECT_EQ(r.read(QStringLiteral("mimetype")), QByteArray("application/x-test"));
    EXPECT_EQ(r.read(QStringLiteral("Pasta/Cobrança.txt")), bigText());
    EXPECT_EQ(r.read(QStringLiteral("vazio")), QByteArray());
    // A name not in the archive gives nullopt, unlike an empty entry, which gives an empty array.
    EXPECT_FALSE(r.read(QStringLiteral("outro")).has_value());
    // The stored entry's bytes lie right after its local header, as readers
    // that sniff the type of a file expect.
    EXPECT_EQ(test::firstBytes(path, 38 + 18).mid(38), QByteArray("application/x-test"));
    // Compressed, not stored: the text is highly repetitive.
    EXPECT_LT(QFileInfo(path).size(), bigText().size() / 4);

    // "unzip -t" checks every entry, "unzip -l" lists the names, and the accented name must appear
    // intact.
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
    // A limit equal to the true size is enough.
    EXPECT_TRUE(zip::Reader(path).read(QStringLiteral("dados"), bigText().size()).has_value());

    // A byte of the compressed data changed: the check of the entry fails.
    QByteArray bytes = test::fileBytes(path);
    // 30 bytes of fixed header plus the 5-byte name "dados" reach the data, and 40 bytes further
    // on falls inside the compressed bytes.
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
    // The archive still opens because its directory is intact, but reading the damaged entry fails
    // its check.
    EXPECT_FALSE(r.read(QStringLiteral("dados")).has_value());

    const QString text = dir.filePath(QStringLiteral("texto.zip"));
    test::writeTextFile(text, QStringLiteral("não é um arquivo"));
    // A text file is not opened as an archive, and neither is a missing path.
    EXPECT_FALSE(zip::Reader(text).isOpen());
    EXPECT_FALSE(zip::Reader(dir.filePath(QStringLiteral("nenhum.zip"))).isOpen());
}

TEST(Zip, AFailedWriteLeavesTheFileThatWasThereAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    test::writeTextFile(path, QStringLiteral("anterior"));
    {
        // Under test::FileSizeLimit(4096), the stored bigText cannot be written whole; commit runs
        // only if add succeeded, and one of the two must fail.
        const test::FileSizeLimit full(4096);
        zip::Writer w(path);
        const bool added = w.add(QStringLiteral("dados"), bigText(), zip::Method::Stored);
        EXPECT_FALSE(added && w.commit());
        EXPECT_FALSE(w.error().isEmpty());
    }
    // The earlier content survives and no temporary file is left beside it.
    EXPECT_EQ(test::fileBytes(path), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zip")});

    // Dropped without commit: nothing written.
    {
        // A Writer dropped without commit leaves no file at all.
        zip::Writer w(dir.filePath(QStringLiteral("b.zip")));
        ASSERT_TRUE(w.add(QStringLiteral("x"), "y"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zip")});

    // A folder that does not exist.
    zip::Writer w(dir.filePath(QStringLiteral("nenhuma/c.zip")));
    // With its folder missing, both add and commit fail.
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
    // All group and other read and write bits must be clear.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

namespace {

// The checksum of `n` zero bytes, made from the checksums of runs of zeros
// that double, without reading a byte.
uLong crcOfZeros(qint64 n)
{
    // run holds the checksum of `length` zeros and doubles each step; each set bit of n appends
    // the current run, so n = 5 (binary 101) joins a run of 1 and a run of 4, giving 5 zeros.
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef zero = 0;
    uLong run = crc32(crc32(0L, Z_NULL, 0), &zero, 1);
    for (z_off64_t length = 1; n > 0; n >>= 1, run = crc32_combine64(run, run, length), length <<= 1) {
        if (n & 1)
            crc = crc32_combine64(crc, run, length);
    }
    return crc;
}

} // namespace

// A file just past 4 GiB needs the ZIP64 form. The file is sparse (only its
// few written blocks take room on the disk) and the archive of its zeros is
// small; its checksum is worked out from where its bytes are, so that the
// only reading of the 4 GiB is the archive's streamed check.
TEST_F(ZipTest, AFileOverFourGibibytesGoesThroughZip64AndReadsBackWhole)
{
    const QByteArray mark("Lumiro!");
    // 4 GiB plus 64 KiB, just past the 32-bit size limit.
    const qint64 size = (qint64(4) << 30) + (64 << 10);
    const qint64 marks[] = {0, (qint64(4) << 30) + 4093, size - mark.size()};
    const QString big = path(QStringLiteral("grande.db"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(size));
        for (const qint64 at : marks) {
            ASSERT_TRUE(f.seek(at));
            ASSERT_EQ(f.write(mark), mark.size());
        }
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 at = 0;
    // Each stretch is the zeros up to a mark followed by the 7 mark bytes, so at ends at size once
    // the last mark, placed to end the file, is added.
    for (const qint64 next : marks) {
        crc = crc32_combine64(crc, crcOfZeros(next - at), next - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(mark.constData()), uInt(mark.size()));
        at = next + mark.size();
    }
    ASSERT_EQ(at, size);

    const QString archive = path(QStringLiteral("grande.zip"));
    int handled = 0;
    // One file gives one handled count.
    ASSERT_TRUE(zip::writeArchive({big}, archive, {}, [&](int n) { handled = n; }));
    EXPECT_EQ(handled, 1);
    // Megabytes of zeros compress well, so the archive stays under 64 MiB.
    EXPECT_LT(QFileInfo(archive).size(), qint64(64) << 20);

    const zip::Reader reader(archive);
    ASSERT_TRUE(reader.isOpen());
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, QStringLiteral("grande.db"));
    // The size read here comes from the ZIP64 record and is larger than 32 bits can hold.
    EXPECT_EQ(reader.entries()[0].size, size);

    // The archive declares the file's checksum, and its bytes inflate to it
    // (minizip's own reading of the declared size stops at 4 GiB; the size
    // read above is the ZIP64 one).
    unzFile u = unzOpen64(QFile::encodeName(archive).constData());
    // minizip is used directly only to read the checksum that the archive declares.
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(unzGoToFirstFile(u), UNZ_OK);
    unz_file_info64 info{};
    ASSERT_EQ(unzGetCurrentFileInfo64(u, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    unzClose(u);
    EXPECT_EQ(info.crc, crc);
    // This streamed check is the only pass over all 4 GiB.
    EXPECT_TRUE(zip::testArchive(archive));
}
