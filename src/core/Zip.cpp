#include "Zip.h"

#include "core/PrivateFiles.h"

#include <QFile>
#include <QSaveFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>

namespace lumiro::zip {

namespace {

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

// "Made by" Unix (3), specification 2.0; bit 11: the name is UTF-8.
constexpr uLong kMadeByUnix = (3u << 8) | 20u;
constexpr uLong kUtf8Name = 1u << 11;

} // namespace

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
    zip_fileinfo info{};
    const QDateTime at = modified.isValid() ? modified : QDateTime::currentDateTime();
    info.tmz_date.tm_sec = uInt(at.time().second());
    info.tmz_date.tm_min = uInt(at.time().minute());
    info.tmz_date.tm_hour = uInt(at.time().hour());
    info.tmz_date.tm_mday = uInt(at.date().day());
    info.tmz_date.tm_mon = uInt(at.date().month() - 1);
    info.tmz_date.tm_year = uInt(at.date().year());
    info.external_fa = (0100644u << 16); // a regular file, rw-r--r--
    const QByteArray entry = name.toUtf8();
    const bool stored = method == Method::Stored;
    const bool large = bytes.size() >= qsizetype(0xffffffffLL);
    int rc = zipOpenNewFileInZip4_64(d_->zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     stored ? 0 : Z_DEFLATED, stored ? 0 : 9, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                     Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, kUtf8Name, large ? 1 : 0);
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
        char name[1024];
        if (unzGetCurrentFileInfo64(d_->zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const QByteArray raw(name, qsizetype(qMin<uLong>(info.size_filename, sizeof name - 1)));
        EntryInfo e;
        e.name = (info.flag & kUtf8Name) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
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
        char raw[1024];
        if (unzGetCurrentFileInfo64(d_->zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK)
            return std::nullopt;
        const QByteArray bytes(raw, qsizetype(qMin<uLong>(info.size_filename, sizeof raw - 1)));
        const QString entry = (info.flag & kUtf8Name) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        if (entry != name)
            continue;
        if (qint64(info.uncompressed_size) > limit || unzOpenCurrentFile(d_->zip) != UNZ_OK)
            return std::nullopt;
        QByteArray out;
        char buffer[64 * 1024];
        int n = 0;
        // The declared size is not trusted: the limit holds for what the
        // data really inflates to.
        while ((n = unzReadCurrentFile(d_->zip, buffer, sizeof buffer)) > 0) {
            if (out.size() + n > limit) {
                unzCloseCurrentFile(d_->zip);
                return std::nullopt;
            }
            out.append(buffer, n);
        }
        // Closing checks the CRC of an entry read to its end.
        const int closed = unzCloseCurrentFile(d_->zip);
        if (n < 0 || closed != UNZ_OK)
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

} // namespace lumiro::zip
