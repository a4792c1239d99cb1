#include "Zip.h"

#include "core/PrivateFiles.h"
#include "core/db/LivePair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <limits>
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

// An entry's time and Unix mode (a regular file's bits, as Unix keeps them).
zip_fileinfo entryInfo(const QDateTime& modified, uLong mode)
{
    zip_fileinfo zi{};
    const QDateTime t = modified.toLocalTime();
    zi.tmz_date.tm_sec = uInt(t.time().second());
    zi.tmz_date.tm_min = uInt(t.time().minute());
    zi.tmz_date.tm_hour = uInt(t.time().hour());
    zi.tmz_date.tm_mday = uInt(t.date().day());
    zi.tmz_date.tm_mon = uInt(t.date().month() - 1);
    zi.tmz_date.tm_year = uInt(t.date().year());
    zi.external_fa = (mode << 16);
    return zi;
}

// The sizes and offset an entry keeps in its ZIP64 extra field when the
// 32-bit ones read 0xffffffff. The system's minizip (1.1) compares them
// with (unsigned long)-1, which on 64-bit Unix is not 0xffffffff, and so
// keeps the placeholder: they are read here.
void readZip64Sizes(const QByteArray& extra, unz_file_info64& info)
{
    auto u16 = [&](qsizetype at) { return uint(uchar(extra[at])) | uint(uchar(extra[at + 1])) << 8; };
    auto u64 = [&](qsizetype at) {
        ZPOS64_T v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | uchar(extra[at + i]);
        return v;
    };
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const uint id = u16(at);
        const qsizetype size = u16(at + 2);
        const qsizetype end = at + 4 + size;
        if (end > extra.size())
            return;
        if (id == 0x0001) {
            qsizetype field = at + 4;
            for (ZPOS64_T* value : {&info.uncompressed_size, &info.compressed_size}) {
                if (*value != ZPOS64_T(kZip32Limit))
                    continue;
                if (field + 8 > end)
                    return;
                *value = u64(field);
                field += 8;
            }
            return;
        }
        at = end;
    }
}

// The current entry of an open archive: its information and its name, read
// as UTF-8 when flagged so and as Latin-1 otherwise; nullopt when it cannot
// be read.
std::optional<QString> currentEntry(unzFile u, unz_file_info64& info)
{
    std::vector<char> name(65536);
    std::vector<char> extra(65536);
    if (unzGetCurrentFileInfo64(u, &info, name.data(), uLong(name.size()), extra.data(), uLong(extra.size()), nullptr, 0)
        != UNZ_OK)
        return std::nullopt;
    readZip64Sizes(QByteArray(extra.data(), qsizetype(std::min<uLong>(info.size_file_extra, uLong(extra.size())))), info);
    const QByteArray raw(name.data(), qsizetype(std::min<uLong>(info.size_filename, uLong(name.size()) - 1)));
    return (info.flag & kUtf8Names) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

// Reads the current entry to its end, handing its bytes to `sink` in
// blocks: the entry's raw bytes inflated here, so that the size and
// checksum checked are those of the directory as read above (minizip's own
// reading stops at 4 GiB). False when it cannot be read, inflates to other
// bytes than the directory says, passes `limit` or the sink refuses. An
// entry whose compressed bytes reach 4 GiB cannot be reached through the
// system's minizip and is refused.
bool readCurrent(unzFile u, const unz_file_info64& info, qint64 limit,
                 const std::function<bool(const char*, qint64)>& sink)
{
    if (info.compressed_size >= ZPOS64_T(kZip32Limit) || qint64(info.uncompressed_size) > limit)
        return false;
    const bool stored = info.compression_method == 0;
    if (!stored && info.compression_method != Z_DEFLATED)
        return false;
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(u, &method, &level, 1) != UNZ_OK)
        return false;
    z_stream z{};
    if (!stored && inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        unzCloseCurrentFile(u);
        return false;
    }
    QByteArray in(int(kBlock), Qt::Uninitialized);
    QByteArray out(int(kBlock), Qt::Uninitialized);
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    bool ok = true;
    bool ended = stored;
    auto give = [&](const char* bytes, qint64 n) {
        total += n;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), z_size_t(n));
        return total <= limit && sink(bytes, n);
    };
    while (ok) {
        const int n = unzReadCurrentFile(u, in.data(), unsigned(in.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (stored) {
            ok = give(in.constData(), n);
            continue;
        }
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(n);
        while (ok && z.avail_in > 0 && !ended) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                ok = false;
                break;
            }
            const qint64 made = out.size() - qint64(z.avail_out);
            if (made > 0)
                ok = give(out.constData(), made);
            ended = rc == Z_STREAM_END;
        }
    }
    if (!stored)
        inflateEnd(&z);
    unzCloseCurrentFile(u);
    return ok && ended && total == qint64(info.uncompressed_size) && crc == info.crc;
}

// Copies one file into the open archive as an entry, block by block.
bool addEntry(zipFile z, const QString& path, const QString& name)
{
    QFile in(path);
    // Read straight into one block: Qt's buffer would only copy the bytes once more.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // A regular file readable by its owner: these are archives of personal data.
    const zip_fileinfo zi = entryInfo(QFileInfo(path).lastModified(), 0100600UL);
    const QByteArray n = name.toUtf8();
    const int zip64 = in.size() >= kZip32Limit ? 1 : 0;
    if (zipOpenNewFileInZip4_64(z, n.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnUnix, kUtf8Names, zip64)
        != ZIP_OK)
        return false;
    bool ok = true;
    QByteArray block(qsizetype(kBlock), Qt::Uninitialized);
    qint64 got = 0;
    while (ok && (got = in.read(block.data(), kBlock)) > 0)
        ok = zipWriteInFileInZip(z, block.constData(), unsigned(got)) == ZIP_OK;
    ok = ok && got == 0 && in.error() == QFileDevice::NoError;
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
    unz_file_info64 info{};
};

// Every entry of an open archive, in order; nullopt when the directory
// cannot be read.
std::optional<std::vector<Entry>> entries(unzFile u)
{
    std::vector<Entry> out;
    int rc = unzGoToFirstFile(u);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        const std::optional<QString> name = currentEntry(u, info);
        if (!name)
            return std::nullopt;
        Entry e;
        e.name = *name;
        e.size = qint64(info.uncompressed_size);
        e.info = info;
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
bool extractCurrent(unzFile u, const unz_file_info64& info, const QString& target, qint64 limit)
{
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && files::makeOwnerOnly(out)
              && readCurrent(u, info, limit, [&out](const char* bytes, qint64 n) { return out.write(bytes, n) == n; })
              && out.flush();
    out.close();
    if (ok)
        ok = db::livepair::renameOver(part, target);
    if (!ok)
        QFile::remove(part);
    return ok;
}

// minizip's file functions over a Qt device, so that the archive is written
// through a QSaveFile (beside the target, renamed when whole) and read
// through a QFile. The device is the opaque pointer; minizip's own "open"
// and "close" only hand it over.
voidpf deviceOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong deviceRead(voidpf, voidpf stream, void* buf, uLong size)
{
    const qint64 n = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

uLong deviceWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    const qint64 n = static_cast<QIODevice*>(stream)->write(static_cast<const char*>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

ZPOS64_T deviceTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice*>(stream)->pos());
}

long deviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* device = static_cast<QIODevice*>(stream);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += device->size();
    return device->seek(to) ? 0 : -1;
}

int deviceClose(voidpf, voidpf)
{
    return 0;
}

int deviceError(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc64_def deviceFunctions(QIODevice* device)
{
    zlib_filefunc64_def f{};
    f.zopen64_file = deviceOpen;
    f.zread_file = deviceRead;
    f.zwrite_file = deviceWrite;
    f.ztell64_file = deviceTell;
    f.zseek64_file = deviceSeek;
    f.zclose_file = deviceClose;
    f.zerror_file = deviceError;
    f.opaque = device;
    return f;
}

} // namespace

bool writeArchive(const QStringList& files, const QString& archive, const WriteOptions& options, const Progress& progress)
{
    const QString part = archive + QStringLiteral(".part");
    QFile::remove(part);
    // Owner-only before minizip writes a byte; it truncates the file and
    // keeps its mode.
    if (!files::prepareOwnerOnly(part))
        return false;
    zipFile z = zipOpen64(QFile::encodeName(part).constData(), APPEND_STATUS_CREATE);
    if (!z) {
        QFile::remove(part);
        return false;
    }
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
            if (!extractCurrent(u.get(), e.info, targets[i], maxEntryBytes))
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
    int rc = unzGoToFirstFile(u.get());
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        if (!currentEntry(u.get(), info)
            || !readCurrent(u.get(), info, std::numeric_limits<qint64>::max(), [](const char*, qint64) { return true; }))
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

struct Writer::State {
    QSaveFile file;
    zipFile zip = nullptr;
    QString error;
    bool failed = false;
    explicit State(const QString& path) : file(path) {}
};

Writer::Writer(const QString& path, Readers readers) : d_(std::make_unique<State>(path))
{
    // Unbuffered: a write the disk refuses is seen by minizip at once; a
    // buffered one would fail only in the flush of commit(), which Qt then
    // reports as done.
    if (!d_->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        d_->error = d_->file.errorString();
        d_->failed = true;
        return;
    }
    if (readers == Readers::OwnerOnly && !files::makeOwnerOnly(d_->file)) {
        d_->error = d_->file.errorString();
        d_->failed = true;
        d_->file.cancelWriting();
        return;
    }
    zlib_filefunc64_def functions = deviceFunctions(&d_->file);
    d_->zip = zipOpen2_64(path.toUtf8().constData(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!d_->zip) {
        d_->error = QStringLiteral("zipOpen");
        d_->failed = true;
        d_->file.cancelWriting();
    }
}

Writer::~Writer()
{
    if (d_->zip)
        zipClose(d_->zip, nullptr);
    d_->file.cancelWriting();
}

bool Writer::add(const QString& name, const QByteArray& bytes, Method method, const QDateTime& modified)
{
    if (d_->failed)
        return false;
    const zip_fileinfo info =
        entryInfo(modified.isValid() ? modified : QDateTime::currentDateTime(), 0100644UL); // rw-r--r--
    const QByteArray entry = name.toUtf8();
    const bool stored = method == Method::Stored;
    const bool large = bytes.size() >= qsizetype(kZip32Limit);
    int rc = zipOpenNewFileInZip4_64(d_->zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     stored ? 0 : Z_DEFLATED, stored ? 0 : 9, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                     Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnUnix, kUtf8Names, large ? 1 : 0);
    if (rc == ZIP_OK) {
        // minizip takes at most 4 GiB less one byte per call.
        constexpr qsizetype kChunk = qsizetype(1) << 30;
        for (qsizetype at = 0; rc == ZIP_OK && at < bytes.size(); at += kChunk)
            rc = zipWriteInFileInZip(d_->zip, bytes.constData() + at, unsigned(std::min(kChunk, bytes.size() - at)));
        const int closed = zipCloseFileInZip(d_->zip);
        if (rc == ZIP_OK)
            rc = closed;
    }
    if (rc != ZIP_OK) {
        d_->error = QStringLiteral("%1: %2").arg(name, d_->file.error() != QFileDevice::NoError
                                                          ? d_->file.errorString()
                                                          : QStringLiteral("minizip %1").arg(rc));
        d_->failed = true;
    }
    return !d_->failed;
}

bool Writer::commit()
{
    if (d_->failed)
        return false;
    const int rc = zipClose(d_->zip, nullptr);
    d_->zip = nullptr;
    if (rc != ZIP_OK) {
        d_->error = d_->file.errorString();
        d_->failed = true;
        d_->file.cancelWriting();
        return false;
    }
    if (!d_->file.commit()) {
        d_->error = d_->file.errorString();
        d_->failed = true;
        return false;
    }
    return true;
}

QString Writer::error() const
{
    return d_->error;
}

struct Reader::State {
    QFile file;
    unzFile zip = nullptr;
    std::vector<EntryInfo> entries;
    explicit State(const QString& path) : file(path) {}
};

Reader::Reader(const QString& path) : d_(std::make_unique<State>(path))
{
    if (!d_->file.open(QIODevice::ReadOnly))
        return;
    zlib_filefunc64_def functions = deviceFunctions(&d_->file);
    d_->zip = unzOpen2_64(path.toUtf8().constData(), &functions);
    if (!d_->zip)
        return;
    for (int rc = unzGoToFirstFile(d_->zip); rc == UNZ_OK; rc = unzGoToNextFile(d_->zip)) {
        unz_file_info64 info{};
        const std::optional<QString> name = currentEntry(d_->zip, info);
        if (!name)
            break;
        EntryInfo e;
        e.name = *name;
        e.method = info.compression_method == 0 ? Method::Stored : Method::Deflated;
        e.size = qint64(info.uncompressed_size);
        d_->entries.push_back(e);
    }
}

Reader::~Reader()
{
    if (d_->zip)
        unzClose(d_->zip);
}

bool Reader::isOpen() const
{
    return d_->zip != nullptr;
}

const std::vector<EntryInfo>& Reader::entries() const
{
    return d_->entries;
}

bool Reader::contains(const QString& name) const
{
    for (const EntryInfo& e : d_->entries)
        if (e.name == name)
            return true;
    return false;
}

std::optional<QByteArray> Reader::read(const QString& name, qint64 limit) const
{
    if (!d_->zip)
        return std::nullopt;
    // Entries are found by walking the directory, so that names read as
    // UTF-8 or Latin-1 above match the same way here.
    for (int rc = unzGoToFirstFile(d_->zip); rc == UNZ_OK; rc = unzGoToNextFile(d_->zip)) {
        unz_file_info64 info{};
        const std::optional<QString> entry = currentEntry(d_->zip, info);
        if (!entry)
            return std::nullopt;
        if (*entry != name)
            continue;
        // The declared size is not trusted: the limit holds for what the
        // data really inflates to.
        QByteArray out;
        const bool read = readCurrent(d_->zip, info, limit, [&out](const char* bytes, qint64 n) {
            out.append(bytes, qsizetype(n));
            return true;
        });
        if (!read)
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

} // namespace lumiro::zip
