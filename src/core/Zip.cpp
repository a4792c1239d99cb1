#include "Zip.h"

#include "core/PrivateFiles.h"
#include "core/db/LivePair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <vector>

namespace lumiro::zip {

namespace {

constexpr qint64 kBlock = 1 << 20;
// Made on Unix (the high byte of "version made by"), ZIP 6.3.
constexpr uLong kMadeOnUnix = (3UL << 8) | 63UL;
// General purpose flag: the name and comment are UTF-8.
constexpr uLong kUtf8Names = 1UL << 11;
// The largest size or offset without the ZIP64 extension.
constexpr qint64 kZip32Limit = 0xffffffffLL;

QString entryName(const QString& path, const WriteOptions& options)
{
    const QFileInfo info(path);
    if (!options.keepFolders)
        return info.fileName();
    QString folders;
    if (!options.folderPrefix.isEmpty()) {
        folders = QDir::fromNativeSeparators(options.folderPrefix);
        if (!folders.endsWith(QLatin1Char('/')))
            folders += QLatin1Char('/');
    } else {
        folders = QDir::cleanPath(info.absolutePath());
        while (folders.startsWith(QLatin1Char('/')))
            folders.remove(0, 1);
        if (!folders.isEmpty())
            folders += QLatin1Char('/');
    }
    return folders + info.fileName();
}

zip_fileinfo fileInfo(const QFileInfo& file)
{
    zip_fileinfo zi{};
    const QDateTime t = file.lastModified().toLocalTime();
    zi.tmz_date.tm_sec = uInt(t.time().second());
    zi.tmz_date.tm_min = uInt(t.time().minute());
    zi.tmz_date.tm_hour = uInt(t.time().hour());
    zi.tmz_date.tm_mday = uInt(t.date().day());
    zi.tmz_date.tm_mon = uInt(t.date().month() - 1);
    zi.tmz_date.tm_year = uInt(t.date().year());
    // A regular file readable by its owner, as Unix keeps it.
    zi.external_fa = (0100600UL << 16);
    return zi;
}

// Copies one file into the open archive as an entry, block by block.
bool addEntry(zipFile z, const QString& path, const QString& name)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const zip_fileinfo zi = fileInfo(QFileInfo(path));
    const QByteArray n = name.toUtf8();
    const int zip64 = in.size() >= kZip32Limit ? 1 : 0;
    if (zipOpenNewFileInZip4_64(z, n.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnUnix, kUtf8Names, zip64)
        != ZIP_OK)
        return false;
    bool ok = true;
    QByteArray block;
    while (ok && !in.atEnd()) {
        block = in.read(kBlock);
        ok = !block.isEmpty() && zipWriteInFileInZip(z, block.constData(), unsigned(block.size())) == ZIP_OK;
    }
    ok = ok && in.error() == QFileDevice::NoError;
    return zipCloseFileInZip(z) == ZIP_OK && ok;
}

// Whether an entry's name may be written under the destination: relative,
// no drive, no "..".
std::optional<QString> safeName(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return std::nullopt;
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return std::nullopt;
    return name;
}

// Whether `path` is `folder` or lies below it.
bool within(const QString& folder, const QString& path)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

struct Entry {
    QString name;
    qint64 size = 0;
    bool folder = false;
};

// Every entry of an open archive, in order; nullopt when the directory
// cannot be read.
std::optional<std::vector<Entry>> entries(unzFile u)
{
    std::vector<Entry> out;
    int rc = unzGoToFirstFile(u);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        std::vector<char> name(65536);
        if (unzGetCurrentFileInfo64(u, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            return std::nullopt;
        Entry e;
        e.name = (info.flag & kUtf8Names) ? QString::fromUtf8(name.data()) : QString::fromLatin1(name.data());
        e.size = qint64(info.uncompressed_size);
        e.folder = e.name.endsWith(QLatin1Char('/')) || e.name.endsWith(QLatin1Char('\\'));
        out.push_back(e);
        rc = unzGoToNextFile(u);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE)
        return std::nullopt;
    return out;
}

class Unzip {
public:
    explicit Unzip(const QString& path) : u_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Unzip()
    {
        if (u_)
            unzClose(u_);
    }
    Unzip(const Unzip&) = delete;
    Unzip& operator=(const Unzip&) = delete;
    unzFile get() const { return u_; }

private:
    unzFile u_;
};

// Writes the current entry to `target` (through a temporary name), at most
// `limit` bytes; false when it cannot or the entry is longer.
bool extractCurrent(unzFile u, const QString& target, qint64 limit)
{
    if (unzOpenCurrentFile(u) != UNZ_OK)
        return false;
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block(int(kBlock), Qt::Uninitialized);
    qint64 written = 0;
    while (ok) {
        const int n = unzReadCurrentFile(u, block.data(), unsigned(block.size()));
        if (n < 0) {
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            written += n;
            ok = written <= limit && out.write(block.constData(), n) == n;
        }
    }
    // The check of the entry's CRC comes with its closing.
    ok = unzCloseCurrentFile(u) == UNZ_OK && ok && out.flush();
    out.close();
    if (ok)
        ok = db::livepair::renameOver(part, target);
    if (!ok)
        QFile::remove(part);
    return ok;
}

} // namespace

bool writeArchive(const QStringList& files, const QString& archive, const WriteOptions& options, const Progress& progress)
{
    const QString part = archive + QStringLiteral(".part");
    QFile::remove(part);
    zipFile z = zipOpen64(QFile::encodeName(part).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    bool ok = true;
    int handled = 0;
    for (const QString& path : files) {
        const QFileInfo info(path);
        if (ok && info.isFile() && info.size() > 0)
            ok = addEntry(z, path, entryName(path, options));
        if (!ok)
            break;
        ++handled;
        if (progress)
            progress(handled);
    }
    ok = zipClose(z, nullptr) == ZIP_OK && ok;
    if (ok) {
        QFile written(part);
        ok = written.open(QIODevice::ReadWrite) && files::makeOwnerOnly(written);
    }
    if (ok)
        ok = db::livepair::renameOver(part, archive);
    if (!ok)
        QFile::remove(part);
    return ok;
}

bool extractArchive(const QString& archive, const QString& folder, qint64 maxEntryBytes, const Progress& progress)
{
    if (!QFileInfo(archive).isFile() || !QDir().mkpath(folder))
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    Unzip u(archive);
    if (!u.get() || root.isEmpty())
        return false;
    const std::optional<std::vector<Entry>> all = entries(u.get());
    if (!all)
        return false;
    // Every name and size is checked before anything is written.
    std::vector<QString> targets;
    for (const Entry& e : *all) {
        const std::optional<QString> name = safeName(e.name);
        if (!name || e.size > maxEntryBytes)
            return false;
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + *name);
        if (target == root || !within(root, target))
            return false;
        targets.push_back(target);
    }
    QStringList written;
    auto fail = [&written] {
        for (const QString& f : written)
            QFile::remove(f);
        return false;
    };
    int rc = unzGoToFirstFile(u.get());
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (rc != UNZ_OK)
            return fail();
        const Entry& e = (*all)[i];
        if (!e.folder && e.size > 0) {
            const QString parent = QFileInfo(targets[i]).absolutePath();
            // A folder made through a link could lead outside.
            if (!QDir().mkpath(parent) || !within(root, QFileInfo(parent).canonicalFilePath())
                || QFileInfo(targets[i]).isSymLink())
                return fail();
            if (!extractCurrent(u.get(), targets[i], maxEntryBytes))
                return fail();
            written << targets[i];
        }
        if (progress)
            progress(int(i) + 1);
        rc = unzGoToNextFile(u.get());
    }
    return rc == UNZ_END_OF_LIST_OF_FILE || fail();
}

bool testArchive(const QString& archive)
{
    Unzip u(archive);
    if (!u.get())
        return false;
    QByteArray block(int(kBlock), Qt::Uninitialized);
    int rc = unzGoToFirstFile(u.get());
    while (rc == UNZ_OK) {
        if (unzOpenCurrentFile(u.get()) != UNZ_OK)
            return false;
        int n = 0;
        while ((n = unzReadCurrentFile(u.get(), block.data(), unsigned(block.size()))) > 0) {
        }
        // The checksum is checked when the entry is closed.
        if (unzCloseCurrentFile(u.get()) != UNZ_OK || n < 0)
            return false;
        rc = unzGoToNextFile(u.get());
    }
    return rc == UNZ_END_OF_LIST_OF_FILE;
}

std::optional<QStringList> entryNames(const QString& archive)
{
    Unzip u(archive);
    if (!u.get())
        return std::nullopt;
    const std::optional<std::vector<Entry>> all = entries(u.get());
    if (!all)
        return std::nullopt;
    QStringList names;
    for (const Entry& e : *all)
        names << e.name;
    return names;
}

std::optional<QByteArray> compress(const QByteArray& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (::compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                    uLong(bytes.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    out.truncate(qsizetype(size));
    return out;
}

std::optional<QByteArray> uncompress(const QByteArray& compressed, qint64 expectedSize)
{
    if (expectedSize < 0)
        return std::nullopt;
    uLongf size = uLongf(expectedSize);
    QByteArray out(qsizetype(expectedSize), Qt::Uninitialized);
    if (::uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.constData()),
                     uLong(compressed.size()))
        != Z_OK)
        return std::nullopt;
    out.truncate(qsizetype(size));
    return out;
}

} // namespace lumiro::zip
