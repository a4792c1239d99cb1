#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::report {

// A top-level table of a report body, cut into what pagination moves as a
// whole: the heading (the <thead> rows, repeated at the top of every page the
// table continues on) and the row units (a row, or the rows a cell spans).
struct BodyTable {
    QString openTag;            // "<table ...>" as written
    QString heading;            // "<thead>...</thead>", empty when none
    QStringList units;          // "<tr>...</tr>", one or more rows each
    // Every column of the heading has a width of its own (width="10%"), so
    // that any run of rows laid out under the heading gets the same columns.
    bool fixedColumns = false;
};

// A piece of the body in reading order: flowing content (paragraphs, and
// tables nested in other elements) or a top-level table.
struct BodyPart {
    enum class Kind { Flow, Table } kind = Kind::Flow;
    QString html;               // Flow: the content as written
    BodyTable table;            // Table
};

// Cuts a filled-in report body into its pieces. Tables at the top level of
// the body become Table pieces; everything else stays as written, in Flow
// pieces between them (pieces of nothing but blanks and comments are left
// out). Tolerant of what HTML allows: omitted </tr>, </p> and </li>,
// comments, ">" inside quoted attributes.
std::vector<BodyPart> splitBody(const QString& html);

// Runs of row units for laying out apart: each run holds at most `maxUnits`
// units and, after its first unit, at most about `maxChars` characters.
// Returns the index of the first unit of each run.
std::vector<int> unitRuns(const QStringList& units, int maxUnits, int maxChars);

} // namespace lumiro::report
