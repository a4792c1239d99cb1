#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// ZIP archives over minizip, in process: files written into a new archive
// or extracted into a folder, archives written and read entry by entry in
// memory, and buffers compressed in memory (zlib's deflate). Entries are
// written as made on Unix with their names flagged as UTF-8, so that other
// tools list accented names right.
namespace lumiro::zip {

// Told after each file or entry, handled or skipped: how many so far.
using Progress = std::function<void(int handled)>;

struct WriteOptions {
    // Entry names with the file's folders (without the root), "/" between
    // them, after `folderPrefix` when one is given; otherwise the file's name.
    bool keepFolders = false;
    QString folderPrefix{};
};

// Writes the files that exist and are not empty, in order, into a new
// archive at `archive` (an older file there replaced once the new one is
// complete): deflate at level 9, each entry with its file's modification
// time, made on Unix with its name in UTF-8 (flagged so), in ZIP64 form
// when a file or the archive needs it; files are read in blocks, never
// whole; the archive is owner-only from its first byte. A missing or empty
// file adds no entry. False, with nothing at
// `archive` changed and nothing left behind, when it cannot be written.
bool writeArchive(const QStringList& files, const QString& archive, const WriteOptions& options = {},
                  const Progress& progress = {});

// Extracts the entries of `archive` that hold bytes into `folder` (made when
// missing), their folders made under it. An entry named with an absolute
// path, a drive letter or a ".." component, or whose target would not lie
// inside `folder`, refuses the whole archive before anything is written, and
// so does an entry larger than `maxEntryBytes`. The files are owner-only. False when the archive
// cannot be read whole; the files written before a failure are removed.
bool extractArchive(const QString& archive, const QString& folder, qint64 maxEntryBytes,
                    const Progress& progress = {});

// Whether every entry of an archive reads back whole, each one's checksum
// checked.
bool testArchive(const QString& archive);

// The names of an archive's entries, in order; nullopt when it cannot be read.
std::optional<QStringList> entryNames(const QString& archive);

// A buffer compressed with zlib (its own format), and back; nullopt on
// failure. `expectedSize` is the size of the uncompressed bytes.
std::optional<QByteArray> compress(const QByteArray& bytes);
std::optional<QByteArray> uncompress(const QByteArray& compressed, qint64 expectedSize);


enum class Method { Stored, Deflated };

// A new archive at `path`, written entry by entry to a new file beside it
// that replaces any file of that name only once commit() closes it whole;
// dropped without commit (or on a failure) nothing is left behind. The file
// is owner-only (archives and documents of personal data), unless a caller
// asks for the umask's mode for a file that holds none.
class Writer {
public:
    enum class Readers { OwnerOnly, AsUmask };
    explicit Writer(const QString& path, Readers readers = Readers::OwnerOnly);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Adds an entry; a name uses "/" between folders. False on a failure,
    // after which nothing more is written.
    bool add(const QString& name, const QByteArray& bytes, Method method = Method::Deflated,
             const QDateTime& modified = QDateTime::currentDateTime());
    // Closes the archive and puts it in place.
    bool commit();
    // Why the last step failed.
    QString error() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

struct EntryInfo {
    QString name;
    Method method = Method::Deflated;
    qint64 size = 0; // uncompressed, as the archive declares it
};

// An archive read in place; entries are read into memory, never extracted
// to paths the archive names.
class Reader {
public:
    explicit Reader(const QString& path);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False when the file is missing or not a ZIP archive.
    bool isOpen() const;
    // The entries in the archive's order.
    const std::vector<EntryInfo>& entries() const;
    bool contains(const QString& name) const;
    // The bytes of an entry; nullopt when it is missing, damaged (its CRC
    // fails) or larger than `limit` bytes once uncompressed.
    std::optional<QByteArray> read(const QString& name, qint64 limit = qint64(64) * 1024 * 1024) const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

} // namespace lumiro::zip
