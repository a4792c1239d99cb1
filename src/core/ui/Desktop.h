#pragma once

#include <QString>

class QWidget;

namespace lumiro {
struct Session;
}

// Files and web addresses opened with the desktop's own applications.
namespace lumiro::ui {

// AbreBrowser: opens a web address in the desktop's browser; tells the user
// when there is none.
bool abreBrowser(QWidget* parent, const QString& url);
// Opens a file with the desktop's application for its type; a missing file
// or a type without application is told with the shell texts, or with
// `failureText` (an error box) when the caller has its own.
bool abreFicheiro(QWidget* parent, const QString& path, const QString& failureText = {});
// MostraLog: opens the workstation's log with the desktop's text viewer;
// "Ficheiro não existente" when the workstation never logged.
bool mostraLog(QWidget* parent, Session& session);
// CopiaFicheiro with its error message.
bool copiaFicheiro(QWidget* parent, const QString& source, const QString& target);

} // namespace lumiro::ui
