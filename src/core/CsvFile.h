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

enum class WriteResult {
    Written,
    InUse,    // the file exists and cannot be opened for writing
    Failed,   // any other failure (folder missing, disk full...)
};
// Creates `path` (replacing a file of that name) with `bytes`. A failure after
// the file was created leaves what was written.
WriteResult writeFile(const QString& path, const QByteArray& bytes);

} // namespace lumiro::csv
