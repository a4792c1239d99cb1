#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace lumiro {
struct Session;
}

// Files and web addresses opened with the desktop's own applications.
namespace lumiro::ui {

// AbreBrowser: opens a web address in the desktop's browser; tells the user
// when there is none.
bool abreBrowser(QWidget* parent, const QString& url, int languageOffset = 0);
// Opens a file with the desktop's application for its type; a missing file
// or a type without application is told with the shell texts, or with
// `failureText` (an error box) when the caller has its own.
bool abreFicheiro(QWidget* parent, const QString& path, const QString& failureText = {});
// MostraLog: opens the workstation's log with the desktop's text viewer;
// "Ficheiro não existente" when the workstation never logged.
bool mostraLog(QWidget* parent, Session& session);
// What hands a file to the desktop's application for its type: the
// desktop's own by default; window tests put one that records the files.
// An empty one puts the desktop's back. Gives the one it replaces.
using FileOpener = std::function<bool(const QString& path)>;
FileOpener setFileOpener(FileOpener opener);
// CopiaFicheiro with its error message.
bool copiaFicheiro(QWidget* parent, const QString& source, const QString& target);

} // namespace lumiro::ui
