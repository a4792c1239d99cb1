#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// ZIP archives: a list of files written into a new archive, an archive
// extracted into a folder, and buffers compressed in memory (zlib's deflate).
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
// whole. A missing or empty file adds no entry. False, with nothing at
// `archive` changed and nothing left behind, when it cannot be written.
bool writeArchive(const QStringList& files, const QString& archive, const WriteOptions& options = {},
                  const Progress& progress = {});

// Extracts the entries of `archive` that hold bytes into `folder` (made when
// missing), their folders made under it. An entry named with an absolute
// path, a drive letter or a ".." component, or whose target would not lie
// inside `folder`, refuses the whole archive before anything is written, and
// so does an entry larger than `maxEntryBytes`. False when the archive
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

} // namespace lumiro::zip
