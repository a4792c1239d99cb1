#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// ZIP archives over minizip, in process. Entries are written as made on Unix
// with their names flagged as UTF-8, so that other tools list accented names
// right.
namespace lumiro::zip {

enum class Method { Stored, Deflated };

// A new archive at `path`, written entry by entry to a new file beside it
// that replaces any file of that name only once commit() closes it whole;
// dropped without commit (or on a failure) nothing is left behind. The file
// is owner-only when asked (archives of personal data).
class Writer {
public:
    enum class Readers { AsUmask, OwnerOnly };
    explicit Writer(const QString& path, Readers readers = Readers::AsUmask);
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
