#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::csv {

// Semicolon-separated files that spreadsheets open directly: UTF-8 with a
// byte-order mark (so that accents read right), lines ending in CR LF.

// What a cell holds, as its writer knows from its column: a text someone
// typed (a name, an address, a description), or a value the program wrote
// (a number, an amount such as "-25,50", a date, a time). A spreadsheet
// takes a cell that begins with "=", "+", "-", "@", a tab or a carriage
// return for a formula: a text cell so beginning is written with an
// apostrophe before it, which the spreadsheet shows as text; a value is
// written as it is. Cells whose kind is not given are texts.
enum class Kind { Text, Value };
using Kinds = std::vector<Kind>;

// A cell's text as it goes into the file (before quoting).
QString inert(const QString& text, Kind kind);
// The kind of a cell of which only its shown text is known (a report's
// table): a value when it reads as a number or amount as the program
// shows them, with a sign, "." between thousands, "," before decimals and
// an optional "€" or "%" after it ("-25,50", "-1.234,50 €"); a text
// otherwise.
Kind kindShown(const QString& text);

// One cell: the text in double quotes, every inner double quote doubled and
// every line break (CR LF, CR or LF) turned into one blank, then ";".
QString cell(const QString& text, Kind kind = Kind::Text);
// A row of cells, the i-th of kind `kinds[i]`; every line therefore ends
// with ";".
QString line(const QStringList& cells, const Kinds& kinds = {});

// The export of a grid: the title line, the header line as given, then one
// line per row, each cell of its column's kind.
QByteArray gridFile(const QString& title, const QString& header, const std::vector<QStringList>& rows,
                    const Kinds& kinds = {});

// A file of records for other programs (a mail merge): one record per line,
// each value in double quotes with its inner double quotes doubled and its
// line breaks kept, the values separated by ";" (one cell per value, no
// separator after the last); each value of its field's kind.
QString record(const QStringList& values, const Kinds& kinds = {});
QByteArray recordsFile(const QStringList& header, const std::vector<QStringList>& records, const Kinds& kinds = {});

enum class WriteResult {
    Written,
    InUse,    // the file exists and cannot be written
    Failed,   // any other failure (folder missing, disk full...)
};
// Who may read a file written: its owner only (the program's exports hold
// names, tax numbers, addresses: every one of them by default), or as the
// umask says, for a file that holds no personal data.
enum class Readers { OwnerOnly, AsUmask };
// Writes `bytes` as the file `path`. The bytes go to a new file beside it,
// which replaces the file of that name only once it is whole: on any failure
// a file that was there stays as it was, and nothing else is left behind.
WriteResult writeFile(const QString& path, const QByteArray& bytes, Readers readers = Readers::OwnerOnly);

} // namespace lumiro::csv
