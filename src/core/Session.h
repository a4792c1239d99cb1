#pragma once

#include "core/InstallSettings.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <QString>

#include <memory>

namespace lumiro {

namespace report {
class ReportRegistry;
}

// The printer chosen with Ficheiros > Impressora, on which reports are
// printed without a dialog (the notices of a run) and which the preview's
// print commands start from.
struct PrinterChoice {
    QString name;        // a printer of this system; empty for its default printer
    QString outputFile;  // printed to a PDF file instead ("Print to File"), when not empty
    bool toFile() const { return !outputFile.isEmpty(); }
};

// Program-wide state: the installation settings, the open databases and the
// logged-in user. One object, created at start and passed to logic classes
// and windows; tests build their own.
struct Session {
    InstallSettings install;
    std::unique_ptr<db::Database> database;

    QString userCode;      // two-character code of the logged-in user
    QString userName;
    int userLevel = 0;     // 5 is the administrator
    int languageOffset = 0; // 0 Portuguese, 10000 Spanish
    PrinterChoice printer; // chosen with Ficheiros > Impressora; the system's default until then
    // The report builders of every subsystem, registered at start; null
    // where no report is asked for by number.
    const report::ReportRegistry* reports = nullptr;

    db::Database& db() { return *database; }
    // Text `id` in the user's language.
    QString text(int id) const { return texto(id, languageOffset); }
    bool isOpen() const { return database != nullptr; }
};

} // namespace lumiro
