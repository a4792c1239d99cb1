#pragma once

#include <QString>
#include <QStringList>

// What the program asks of the operating system: its environment, files
// that exist and their copies, the desktop's "open" results, and other
// programs started.
namespace lumiro::os {

// The value of an environment variable named by its position in the fixed
// list below (0 "username" ... 6 "COMPUTERNAME" ... 19 "TEMP" ... 22 "OS");
// empty when the variable is not set or the position is outside the list.
// Two of them have a meaning of their own on this platform: position 6 is the
// host name when COMPUTERNAME is not set, and positions 19 and 20 (TEMP, TMP)
// are the system's temporary folder when the variable is not set.
QString leVariavelAmbiente(int position);
// The names of the list, in order.
const QStringList& environmentNames();

// True when the path exists and is a file (not a folder).
bool ficheiroExiste(const QString& path);

struct CopyResult {
    bool ok = false;
    QString message; // for the user when the copy failed: "Error: <n>. <description>"
};
// Makes `target` an exact copy of `source` (created when missing, replaced
// when present). The new content is written beside the target and renamed
// over it, so a failure never leaves a half-written target.
CopyResult copiaFicheiro(const QString& source, const QString& target);

// The user's text for a result code of the desktop's "open" operation.
QString mensagemErroShell(int code);
// Codes of mensagemErroShell that this platform produces.
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

// Starts an external program with an argument list (never through a shell)
// without waiting for it; false when it cannot be started.
bool iniciaPrograma(const QString& program, const QStringList& arguments = {});

} // namespace lumiro::os
