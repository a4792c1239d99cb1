/*
 * Builds and writes the semicolon files. inert guards formula-like starts. cell and line build
 * grid lines that end in ";". record and recordsFile build merge records that keep their line
 * breaks. Both file builders put the byte-order prefix first and end each line with CR LF.
 * writeFile stores finished bytes through QSaveFile.
 */
#include "CsvFile.h"

#include "core/PrivateFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace lumiro::csv {

namespace {

Kind kindAt(const Kinds& kinds, qsizetype i)
{
    // A column past the given kinds is a text, so an empty Kinds makes every cell a text.
    return i < qsizetype(kinds.size()) ? kinds[std::size_t(i)] : Kind::Text;
}

} // namespace

QString inert(const QString& text, Kind kind)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Example: "-25,50" of kind Value stays as it is; of kind Text it becomes "'-25,50". An empty
    // text has no first character to test.
    if (kind == Kind::Value || text.isEmpty() || !formulaStarts.contains(text.front()))
        return text;
    return QLatin1Char('\'') + text;
}

Kind kindShown(const QString& text)
{
    // Example: "-1.234,50 €" matches through sign, "1", ".234", ",50", blank and sign. "1234" also
    // matches, the dot being optional. "12.34" does not, since a group after a dot needs three
    // digits.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?\\s?\\d{1,3}(\\.?\\d{3})*(,\\d+)?\\s?(€|%)?$"));
    return number.match(text.trimmed()).hasMatch() ? Kind::Value : Kind::Text;
}

QString cell(const QString& text, Kind kind)
{
    // inert runs before quoting, so the apostrophe ends up inside the quotes.
    QString t = inert(text, kind);
    // The CR LF pair is replaced first, so it becomes one blank rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QStringLiteral("\";");
}

QString line(const QStringList& cells, const Kinds& kinds)
{
    QString out;
    for (qsizetype i = 0; i < cells.size(); ++i)
        out += cell(cells[i], kindAt(kinds, i));
    return out;
}

QByteArray gridFile(const QString& title, const QString& header, const std::vector<QStringList>& rows,
                    const Kinds& kinds)
{
    // Title and header go in as given: neither quoted nor passed through inert.
    QString text = title + QStringLiteral("\r\n") + header + QStringLiteral("\r\n");
    for (const QStringList& r : rows)
        text += line(r, kinds) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString record(const QStringList& values, const Kinds& kinds)
{
    QStringList cells;
    for (qsizetype i = 0; i < values.size(); ++i)
        cells << QLatin1Char('"') + inert(values[i], kindAt(kinds, i)).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                     + QLatin1Char('"');
    return cells.join(QLatin1Char(';'));
}

QByteArray recordsFile(const QStringList& header, const std::vector<QStringList>& records, const Kinds& kinds)
{
    // The header has no kinds, so its fields are texts and a name beginning with "-" gets the
    // apostrophe.
    QString text = record(header) + QStringLiteral("\r\n");
    for (const QStringList& r : records)
        text += record(r, kinds) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

WriteResult writeFile(const QString& path, const QByteArray& bytes, Readers readers)
{
    const QFileInfo target(path);
    // Replacing goes through the folder, so a file that may not be written
    // is checked first: it stays as it is.
    if (target.exists() && !target.isDir() && !target.isWritable())
        return WriteResult::InUse;
    QSaveFile file(path);
    // Unbuffered: a failing write is seen by the write itself; a buffered
    // one would fail only in the flush of commit(), which renames anyway.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteResult::Failed;
    // The readers are limited before any byte goes in. On failure cancelWriting drops the new
    // file, and a file already at `path` is untouched.
    if (readers == Readers::OwnerOnly && !files::makeOwnerOnly(file)) {
        file.cancelWriting();
        return WriteResult::Failed;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return WriteResult::Failed;
    }
    // Only commit puts the new file in place of `path`; a failing commit reports Failed.
    return file.commit() ? WriteResult::Written : WriteResult::Failed;
}

} // namespace lumiro::csv
