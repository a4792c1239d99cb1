/*
 * Builds the support message and hands it to the mail client, with a snapshot of the databases
 * attached when asked. enviaEmailSuporte() checks the support address and the user's confirmation,
 * then makes a HeldFolder in the workstation folder and fills it through snapshotDatabases(). When
 * asked, it replaces those copies with a tested zip archive, then calls mailer.compose(). A folder
 * that was handed over moves into heldFolders(), so it lives until the program ends. A flock on
 * its .lock file marks it in use, and removeMailLeftovers() tests that lock so it deletes only
 * folders no running program holds.
 */
#include "SupportMail.h"

#include "maintenance/CompactedCopy.h"

#include "core/PrivateFiles.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sys/file.h>
#include <stdexcept>
#include <vector>

namespace lumiro::maintenance {

namespace {

const QString kFolderPrefix = QStringLiteral("Correio-");
const QString kLockName = QStringLiteral(".lock");

// Whether `file`, open, is now locked by this process alone. The kernel
// drops the lock when the process ends, however it ends.
bool lockAlone(QFile& file)
{
    // With LOCK_NB the call fails at once instead of waiting when another open of the file holds
    // the lock.
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

// A folder of attachments, held (its lock file locked) while this program
// runs and removed when it ends.
class HeldFolder {
public:
    // QTemporaryDir replaces XXXXXX with a unique suffix. The folder is narrowed to its owner and
    // the lock is taken before any file goes in; any failure throws.
    explicit HeldFolder(const QString& workstationFolder)
        : dir_(QDir(workstationFolder).filePath(kFolderPrefix + QStringLiteral("XXXXXX")))
        , lock_(QDir(dir_.path()).filePath(kLockName))
    {
        if (!dir_.isValid()
            || !QFile::setPermissions(dir_.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            || !lock_.open(QIODevice::WriteOnly) || !lockAlone(lock_))
            throw std::runtime_error("cannot make a private folder in " + workstationFolder.toStdString());
    }
    // The lock is released first, then the folder is deleted with everything in it.
    ~HeldFolder()
    {
        lock_.close();
        dir_.remove();
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QFile lock_;
};

// The folders of the messages handed over, until the program ends.
std::vector<std::unique_ptr<HeldFolder>>& heldFolders()
{
    // The vector is destroyed at program exit, and each folder's destructor then removes it.
    static std::vector<std::unique_ptr<HeldFolder>> folders;
    return folders;
}

Outcome said(bool done, int text, int secondText, MessageKind kind, const QString& detail = {})
{
    return {done, text, secondText, kind, detail, {}};
}

} // namespace

QString assuntoInicial(const Session& session, bool databases, bool atOpening)
{
    // A plain message starts with an empty subject; a database message starts with one of two
    // texts, depending on whether it is sent at opening.
    if (!databases)
        return {};
    return session.text(atOpening ? txt::EnvioDeBaseDeDadosPara_14140 : txt::EnvioDeBaseDeDadosPara_14141);
}

QString enderecoSuporte(const InstallSettings& settings)
{
    const QString address = settings.supportEmail.trimmed();
    // The address is trimmed first; anything plainRecipient() rejects becomes empty, which
    // enviaEmailSuporte() refuses.
    return mail::plainRecipient(address) ? address : QString();
}

Outcome enviaEmailSuporte(Session& session, mail::Mailer& mailer, const SupportMailRequest& request,
                          const Confirm& confirm, const Steps& steps)
{
    const QString address = enderecoSuporte(session.install);
    if (address.isEmpty())
        return said(false, txt::NaoEstaDefinidoOEnderecoDe, 0, MessageKind::Warning);
    // Declining returns text 0, an outcome with nothing to tell.
    if (request.databases && confirm && !confirm(session.text(txt::VaiSerEnviadaABaseDe)))
        return said(false, 0, 0, MessageKind::Information);

    mail::Message message;
    message.to = {address};
    message.subject = request.assunto;
    message.body = request.assunto;

    std::unique_ptr<HeldFolder> folder;
    if (request.databases) {
        try {
            files::makePrivateFolder(session.install.workstationFolder);
            folder = std::make_unique<HeldFolder>(session.install.workstationFolder);
            const QStringList snapshot = snapshotDatabases(session, folder->path());
            if (steps)
                steps(QStringLiteral("snapshot"));
            if (request.compactar) {
                const QString archive = QDir(folder->path()).filePath(QStringLiteral("BaseDados.zip"));
                // The archive is written and read back whole before the uncompressed copies are
                // deleted.
                if (!zip::writeArchive(snapshot, archive))
                    throw std::runtime_error("cannot write " + archive.toStdString());
                if (steps)
                    steps(QStringLiteral("zipped"));
                if (!zip::testArchive(archive))
                    throw std::runtime_error("the archive does not read back whole");
                // Only the archive goes: the copies it holds need not wait.
                for (const QString& f : snapshot)
                    QFile::remove(f);
                message.attachments = {archive};
            } else {
                message.attachments = snapshot;
            }
        } catch (const std::exception& e) {
            // Any failure before compose() returns here; the local folder, and everything in it,
            // is removed as the function returns.
            return said(false, txt::OcorreuUmErroENaoFoi, 0, MessageKind::Error, QString::fromStdString(e.what()));
        }
    }

    switch (mailer.compose(message)) {
    case mail::Outcome::HandedOver:
        // Only a handed-over message keeps its folder; on every other path the unique_ptr removes
        // it at return.
        if (folder)
            heldFolders().push_back(std::move(folder));
        return said(true, txt::ProcessoConcluido, 0, MessageKind::Information);
    case mail::Outcome::NotStarted:
        return said(false, txt::NaoFoiPossivelIniciarAAplicacao, txt::ProcessoCanceladoOuComErros, MessageKind::Error);
    case mail::Outcome::Failed:
        break;
    }
    return said(false, txt::ProcessoCanceladoOuComErros, 0, MessageKind::Warning);
}

void removeMailLeftovers(const QString& workstationFolder)
{
    const QDir dir(workstationFolder);
    for (const QString& name : dir.entryList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        // A folder whose lock no running program holds (or that has none)
        // is a leftover.
        QFile lock(QDir(path).filePath(kLockName));
        // A flock lock belongs to each opened file, so a folder still held, even by this process,
        // fails the test and is skipped. A folder without a .lock file is removed.
        if (lock.exists() && (!lock.open(QIODevice::ReadWrite) || !lockAlone(lock)))
            continue;
        lock.close();
        QDir(path).removeRecursively();
    }
}

} // namespace lumiro::maintenance
