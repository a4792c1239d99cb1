/*
 * Opens web addresses, files and the workstation log with the desktop's applications, and copies
 * files; each function returns whether it worked and shows an error box when it did not. Files go
 * through a replaceable FileOpener held in a function-local static, and QDesktopServices opens
 * them whenever that opener is empty.
 */
#include "Desktop.h"

#include "core/Log.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/OperatingSystem.h"
#include "core/ui/MessageBox.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace lumiro::ui {

namespace {

FileOpener& fileOpener()
{
    // Built empty on first use, so abreFicheiro uses QDesktopServices until setFileOpener stores
    // one.
    static FileOpener opener;
    return opener;
}

} // namespace

FileOpener setFileOpener(FileOpener opener)
{
    // std::exchange stores the new opener and returns the old one, so a test can put it back
    // afterwards.
    return std::exchange(fileOpener(), std::move(opener));
}

bool abreBrowser(QWidget* parent, const QString& url, int languageOffset)
{
    const QUrl target = QUrl::fromUserInput(url);
    if (!target.isValid() || !QDesktopServices::openUrl(target)) {
        mostraMensagem(parent, texto(txt::NaoFoiPossivelEncontrarOBrowser, languageOffset), MessageKind::Error,
                       languageOffset);
        return false;
    }
    return true;
}

bool abreFicheiro(QWidget* parent, const QString& path, const QString& failureText)
{
    // The shell code chooses the message only when failureText is empty: a missing file gives
    // kShellFileNotFound, a failed open kShellNoAssociation.
    const auto fail = [&](int shellCode) {
        mostraMensagem(parent, failureText.isEmpty() ? os::mensagemErroShell(shellCode) : failureText,
                       MessageKind::Error);
        return false;
    };
    if (!os::ficheiroExiste(path))
        return fail(os::kShellFileNotFound);
    const bool opened = fileOpener() ? fileOpener()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        return fail(os::kShellNoAssociation);
    return true;
}

bool mostraLog(QWidget* parent, Session& session)
{
    const QString path = WorkstationLog(session).filePath();
    if (!os::ficheiroExiste(path)) {
        mostraMensagem(parent, session.text(txt::FicheiroNaoExistente), MessageKind::Error, session.languageOffset);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        mostraMensagem(parent, session.text(txt::ImpossivelAbrirOFicheiroDeLogs), MessageKind::Error,
                       session.languageOffset);
        return false;
    }
    return true;
}

bool copiaFicheiro(QWidget* parent, const QString& source, const QString& target)
{
    const os::CopyResult r = os::copiaFicheiro(source, target);
    if (!r.ok)
        mostraMensagem(parent, r.message, MessageKind::Error);
    return r.ok;
}

} // namespace lumiro::ui
