#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::csv {

// Semicolon-separated files that spreadsheets open directly: UTF-8 with a
// byte-order mark (so that accents read right), lines ending in CR LF.

// One cell: the text in double quotes, every inner double quote doubled and
// every line break (CR LF, CR or LF) turned into one blank, then ";".
QString cell(const QString& text);
// A row of cells; every line therefore ends with ";".
QString line(const QStringList& cells);

// The export of a grid: the title line, the header line as given, then one
// line per row.
QByteArray gridFile(const QString& title, const QString& header, const std::vector<QStringList>& rows);

// A file of records for other programs (a mail merge): one record per line,
// each value in double quotes with its inner double quotes doubled and its
// line breaks kept, the values separated by ";" (one cell per value, no
// separator after the last).
QString record(const QStringList& values);
QByteArray recordsFile(const QStringList& header, const std::vector<QStringList>& records);

enum class WriteResult {
    Written,
    InUse,    // the file exists and cannot be written
    Failed,   // any other failure (folder missing, disk full...)
};
// Who may read a file written: as the umask says, or its owner only (files
// of personal data: names, tax numbers, addresses).
enum class Readers { AsUmask, OwnerOnly };
// Writes `bytes` as the file `path`. The bytes go to a new file beside it,
// which replaces the file of that name only once it is whole: on any failure
// a file that was there stays as it was, and nothing else is left behind.
WriteResult writeFile(const QString& path, const QByteArray& bytes, Readers readers = Readers::AsUmask);

} // namespace lumiro::csv
