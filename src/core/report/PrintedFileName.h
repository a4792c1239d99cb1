#pragma once

#include <QDate>
#include <QString>

namespace lumiro::report {

// The name proposed for the PDF file that a printing goes to, so that one
// printing does not replace the file of another: the document's title and
// its number ("Recibo 7.pdf"), or, for a document without a number (a
// listing, several documents in one file), the title and the day it is
// printed ("Avisos 16-12-2026.pdf"). Characters a file name cannot hold
// become "-"; an empty title gives "Lumiro".
QString printedFileName(const QString& title, const QString& number, const QDate& day);
// The same name without its extension ("Avisos 16-12-2026"): the document's
// name as its print job and the PDF file's title give it.
QString printedName(const QString& title, const QString& number, const QDate& day);

} // namespace lumiro::report
