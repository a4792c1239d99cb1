/*
 * Reads the two legacy database files of a folder through mdbtools and serves their tables and
 * rows through the Source interface. The constructor opens both files with openFile, which checks
 * that the path is a file, sets the text charset, opens the file, reads its table catalog and
 * fixes how dates and booleans are rendered as text. Each Handle owns one open library handle and
 * closes it when destroyed. tables() walks the catalog and maps each column's library type through
 * legacyTypeOf. rows() binds one text buffer per column, fetches rows in order, reads each row's
 * Null flags separately, and passes each row to the callback until the callback returns false.
 */
#include "legacy/MdbSource.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <mdbtools.h>

namespace lumiro::legacy {

namespace {

// Dates and times as the conversion reads them; booleans as 1 and 0.
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";

// Builds the refusal text for a file the library cannot read, with the path filled in and wrapped
// in the general not-imported message of that language.
QString notReadable(const QString& path, int language)
{
    return notImported(texto(txt::OFicheiro1NaoEUma, language).arg(path), language);
}

} // namespace

// BINARY and OLE both map to Binary, and any code not listed here maps to Other.
LegacyType legacyTypeOf(int t)
{
    switch (t) {
    case MDB_BOOL: return LegacyType::Boolean;
    case MDB_BYTE: return LegacyType::Byte;
    case MDB_INT: return LegacyType::Integer;
    case MDB_LONGINT: return LegacyType::Long;
    case MDB_MONEY: return LegacyType::Currency;
    case MDB_FLOAT: return LegacyType::Single;
    case MDB_DOUBLE: return LegacyType::Double;
    case MDB_DATETIME: return LegacyType::DateTime;
    case MDB_TEXT: return LegacyType::Text;
    case MDB_MEMO: return LegacyType::Memo;
    case MDB_BINARY:
    case MDB_OLE: return LegacyType::Binary;
    default: return LegacyType::Other;
    }
}

struct MdbSource::Handle {
    MdbHandle* mdb = nullptr;
    QString path;
    // Closes only a handle that was opened, so a Handle whose open failed can still be destroyed
    // when the exception unwinds.
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

std::unique_ptr<MdbSource::Handle> openFile(const QString& path, int language)
{
    // A missing path or a folder is refused before the library ever sees it.
    if (!QFileInfo(path).isFile())
        throw ImportRefused(notImported(texto(txt::FaltaOFicheiro1, language).arg(path), language));
    // The files of the older engine keep texts in the legacy single-byte code
    // page; the library decodes them into UTF-8 from this one.
    ::setenv("MDB_JET3_CHARSET", "CP1252", 0);
    auto h = std::make_unique<MdbSource::Handle>();
    h->path = path;
    h->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    // If the open or the catalog read fails, the throw destroys `h`, which closes any handle that
    // was opened.
    if (!h->mdb || !mdb_read_catalog(h->mdb, MDB_TABLE))
        throw ImportRefused(notReadable(path, language));
    // These are set before any row is bound, so every bound date and boolean of this file comes
    // out in these forms.
    mdb_set_date_fmt(h->mdb, kDateFormat);
    mdb_set_boolean_fmt_numbers(h->mdb);
    return h;
}

// A table definition with its columns read; freed on every way out.
struct TableDef {
    MdbTableDef* def = nullptr;
    ~TableDef()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

// Returns nullptr for catalog entries of any other object type, and callers skip them.
MdbCatalogEntry* tableEntry(MdbHandle* mdb, unsigned i)
{
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    return entry->object_type == MDB_TABLE ? entry : nullptr;
}

} // namespace

// Main is opened first. If Contas.mdb fails, the already built main_ member is destroyed as the
// constructor throws.
MdbSource::MdbSource(const QString& legacyFolder, int languageOffset)
    : language_(languageOffset)
{
    const QDir dir(legacyFolder);
    main_ = openFile(dir.filePath(QStringLiteral("Lumiro.mdb")), language_);
    accounts_ = openFile(dir.filePath(QStringLiteral("Contas.mdb")), language_);
}

// Defined here and not in the header because unique_ptr needs Handle to be a complete type to
// delete it.
MdbSource::~MdbSource() = default;

MdbSource::Handle& MdbSource::handle(File file)
{
    return file == File::Main ? *main_ : *accounts_;
}

// Opens the file and drops it at once. A readable file gives an empty string, and exceptions other
// than ImportRefused propagate.
QString MdbSource::refusalFor(const QString& path, int languageOffset)
{
    try {
        openFile(path, languageOffset);
    } catch (const ImportRefused& e) {
        return e.message();
    }
    return {};
}

std::vector<SourceTable> MdbSource::tables(File file)
{
    MdbHandle* mdb = handle(file).mdb;
    std::vector<SourceTable> out;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        MdbCatalogEntry* entry = tableEntry(mdb, i);
        if (!entry)
            continue;
        // TableDef frees the definition at the end of each pass and on a throw.
        TableDef t{mdb_read_table(entry)};
        if (!t.def || !mdb_read_columns(t.def))
            throw ImportRefused(notReadable(handle(file).path, language_));
        SourceTable table{QString::fromUtf8(entry->object_name), {}};
        for (unsigned c = 0; c < t.def->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, c));
            table.columns.push_back({QString::fromUtf8(col->name), legacyTypeOf(col->col_type), col->col_size});
        }
        out.push_back(std::move(table));
    }
    return out;
}

void MdbSource::rows(File file, const QString& name, const std::function<bool(const RawRow&)>& onRow)
{
    MdbHandle* mdb = handle(file).mdb;
    // An unknown table name returns without calling onRow.
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, name.toUtf8().constData());
    if (!entry)
        return;
    TableDef t{mdb_read_table(entry)};
    if (!t.def || !mdb_read_columns(t.def))
        throw ImportRefused(notReadable(handle(file).path, language_));
    const unsigned n = t.def->num_cols;
    // Each column bound to a buffer the library fills with the value's text;
    // memos and binary columns are read whole.
    std::vector<QByteArray> buffers(n, QByteArray(int(mdb->bind_size) + 1, '\0'));
    std::vector<int> lengths(n, 0);
    std::vector<MdbColumn*> columns(n);
    for (unsigned c = 0; c < n; ++c) {
        columns[c] = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, c));
        // The library numbers bound columns from 1.
        mdb_bind_column(t.def, int(c) + 1, buffers[c].data(), &lengths[c]);
    }
    std::vector<MdbField> fields(n + 1);
    mdb_rewind_table(t.def);
    while (mdb_fetch_row(t.def)) {
        // The null flags of the row just read: the bound text of a Null and
        // of an empty text are both empty.
        int start = 0;
        size_t size = 0;
        std::vector<bool> isNull(n, false);
        // cur_row has already moved past the fetched row, hence the minus one. If the row cannot
        // be found, every column counts as not Null.
        if (mdb_find_row(mdb, int(t.def->cur_row) - 1, &start, &size) == 0) {
            const int cracked = mdb_crack_row(t.def, start, size, fields.data());
            // Only fields whose column number falls in 0..n-1 set a flag.
            for (int f = 0; f < cracked; ++f)
                if (fields[std::size_t(f)].colnum >= 0 && unsigned(fields[std::size_t(f)].colnum) < n)
                    isNull[std::size_t(fields[std::size_t(f)].colnum)] = fields[std::size_t(f)].is_null != 0;
        }
        RawRow row(n);
        for (unsigned c = 0; c < n; ++c) {
            // A boolean takes its bound "1" or "0" whatever its Null flag says.
            if (columns[c]->col_type == MDB_BOOL) { // never Null in the legacy engine
                row[c] = QByteArray(buffers[c].constData(), lengths[c]);
                continue;
            }
            // A Null column keeps the default nullopt that RawRow(n) gave it.
            if (isNull[c])
                continue;
            if (columns[c]->col_type == MDB_OLE) {
                size_t bytes = 0;
                // The OLE value is read in full rather than from the bound buffer, and the memory
                // the library returns is released with free().
                void* data = mdb_ole_read_full(mdb, columns[c], &bytes);
                row[c] = QByteArray(static_cast<const char*>(data), qsizetype(bytes));
                std::free(data);
                continue;
            }
            // An empty text yields an empty QByteArray, which stays distinct from Null.
            row[c] = QByteArray(buffers[c].constData(), lengths[c]);
        }
        // Returning false stops the fetch, so the remaining rows are never read.
        if (!onRow(row))
            return;
    }
}

} // namespace lumiro::legacy
