#pragma once

#include "core/Session.h"

#include <QString>
#include <QStringList>

namespace lumiro::shell {

// What the about window shows.
struct AboutInfo {
    QString version;      // "v.2.11.3"
    QString location;     // where the main database lives
    QString size;         // its size as TamanhoTexto gives it ("3,24 Mb")
    QString company;      // the managing company's name
};

class About {
public:
    static AboutInfo read(Session& session);
    // The main database: its file on this workstation, or the server's
    // address and database name ("db.example.lan:5432/lumiro").
    static QString databaseLocation(const Session& session);
    // The size text of the main database: the file's length, or the size the
    // server gives for the database. Empty when it cannot be read.
    static QString databaseSize(Session& session);
};

// The fixed lines of the two help windows, in order; empty strings are empty
// lines, leading blanks are kept.
QStringList helpLinesOcorrencias();
QStringList helpLinesContas();

} // namespace lumiro::shell
