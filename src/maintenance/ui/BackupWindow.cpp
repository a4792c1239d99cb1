/*
 * Window that takes a backup of the databases or restores one, chosen with two option buttons and
 * a path. The path comes from a file dialog through localizar(), or is typed. Either way choice()
 * passes it through chooseBackupTarget() or chooseRestoreSource(), and iniciar() runs backup() or
 * restore() inside perform() before telling the outcome. When opened from the exit dialog, the
 * window allows only a backup and reports through its "resultado" property whether one succeeded.
 */
#include "BackupWindow.h"

#include "maintenance/ui/MaintenanceWindows.h"

#include "core/TextIds.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace lumiro::maintenance::ui {

namespace {

const QString kLocation = QStringLiteral("frmBackup");

// With Postgres the copy is a server dump rather than database files, which changes the dialog
// filter and hides the accounts path.
bool serverEngine(const Session& session)
{
    return session.install.backend == db::Backend::Postgres;
}

} // namespace

BackupWindow::BackupWindow(Session& session, bool fromExitDialog, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmBackup"),
                  .captionText = txt::CopiaDeSeguranca,
                  .commands = {{txt::Iniciar, QStringLiteral("btnIniciar")}},
                  .shape = Shape::Buttons,
                  .exitButton = true,
                  .location = kLocation},
                 parent)
    , fromExitDialog_(fromExitDialog)
    , today_(QDate::currentDate())
{
    auto* lembrete = label(txt::EfectueCopiaDeSegurancaRegularmente, QStringLiteral("Message0"));
    QFont bold = lembrete->font();
    bold.setBold(true);
    lembrete->setFont(bold);
    addRow(lembrete);
    auto* escolha = label(txt::EscolhaAOperacaoARealizarE, QStringLiteral("Message2"));
    escolha->setWordWrap(true);
    addRow(escolha);

    backup_ = optionButton(txt::EfectuarCopiaDeSeguranca, QStringLiteral("optAccao0"));
    restore_ = optionButton(txt::ReporCopiaDeSeguranca, QStringLiteral("optAccao1"));
    backup_->setChecked(true);
    row({backup_, restore_});

    auto* localizar = new QPushButton(session.text(txt::Localizar), this);
    localizar->setObjectName(QStringLiteral("btnBrowse"));
    caminho_ = new QLineEdit(this);
    caminho_->setObjectName(QStringLiteral("txtCaminho"));
    caminho_->setMinimumWidth(420);
    // The accounts copy follows from the main copy's name.
    caminhoContas_ = new QLineEdit(this);
    caminhoContas_->setObjectName(QStringLiteral("txtcaminhoContas"));
    caminhoContas_->setReadOnly(true);
    addRow(localizar);
    addRow(caminho_);
    addRow(caminhoContas_);
    // On the server one dump holds both schemas.
    caminhoContas_->setVisible(!serverEngine(session));

    aguarde_ = label(txt::AguardeUmMomentoPorFavor, QStringLiteral("Message1"));
    aguarde_->setVisible(false);
    addRow(aguarde_);

    // From the exit dialog only a backup is offered, and "resultado" stays false unless one
    // succeeds.
    if (fromExitDialog_) {
        restore_->setEnabled(false);
        setProperty("resultado", false);
    }
    // Iniciar stays disabled until the path field holds non-blank text.
    setCommandEnabled(0, false);

    // Switching the operation empties both paths.
    for (QRadioButton* option : {backup_, restore_})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Clearing the field fires textChanged, which also empties the accounts path and
            // disables Iniciar.
            if (on)
                caminho_->clear();
        });
    connect(caminho_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The accounts path is derived again on every edit from the trimmed main path; blank text
        // clears it.
        caminhoContas_->setText(text.trimmed().isEmpty() ? QString() : accountsCopyOf(text.trimmed()));
        setCommandEnabled(0, !text.trimmed().isEmpty());
    });
    connect(localizar, &QPushButton::clicked, this, [this] { run(kLocation, [this] { this->localizar(); }); });
    onCommand(0, [this] { iniciar(); });
}

QString BackupWindow::choose(const QString& proposed, bool mustExist)
{
    const QString title = session_.text(txt::NomeDaBaseDeDadosLumiro);
    // When set, chooser_ answers in place of the file dialog, with the same arguments.
    if (chooser_)
        return chooser_(this, title, proposed, mustExist);
    const QString filter = session_.text(serverEngine(session_) ? txt::CopiaDeSegurancaDoServidorDump
                                                                : txt::BasesDeDadosDoLumiroDb);
    QFileDialog dialog(this, title, proposed, filter);
    // A restore must pick an existing file; a backup may name any file.
    dialog.setAcceptMode(mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Existing copies are replaced: the window says what it does.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A cancelled dialog gives an empty path, which ends localizar() without change.
    return dialog.selectedFiles().value(0);
}

CopyChoice BackupWindow::choice(const QString& path) const
{
    return backup_->isChecked() ? chooseBackupTarget(session_.install, path)
                                : chooseRestoreSource(session_.install, path);
}

void BackupWindow::localizar()
{
    // The first browse starts in the Documents folder, or in the home folder when that is missing.
    if (lastFolder_.isEmpty()) {
        lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (lastFolder_.isEmpty() || !QFileInfo(lastFolder_).isDir())
            lastFolder_ = QDir::homePath();
    }
    const bool restoring = restore_->isChecked();
    // A backup proposes the name made from the date the window opened and the backend; a restore
    // proposes only the folder.
    QString proposed = restoring ? lastFolder_
                                 : QDir(lastFolder_).filePath(proposedBackupName(today_, session_.install.backend));
    // The dialog is shown again until a path passes the rules or the user cancels.
    for (;;) {
        const QString path = choose(proposed, restoring);
        if (path.isEmpty())
            return;
        const CopyChoice c = choice(path);
        if (c.accepted()) {
            // The field shows c.main, the path the rules settled on; its folder becomes the start
            // of the next browse.
            caminho_->setText(QDir::toNativeSeparators(c.main));
            lastFolder_ = QFileInfo(c.main).absolutePath();
            return;
        }
        tell(session_.text(c.refusal), c.kind);
        // After a refusal, the dialog reopens at the rejected path.
        proposed = path;
    }
}

void BackupWindow::iniciar()
{
    // A typed path passes the same rules as a chosen one.
    const CopyChoice c = choice(QDir::fromNativeSeparators(caminho_->text().trimmed()));
    if (!c.accepted()) {
        tell(session_.text(c.refusal), c.kind);
        return;
    }
    const bool backingUp = backup_->isChecked();
    // A restore closes the databases and opens new ones: no other window may
    // be working on the old ones meanwhile.
    if (!backingUp && otherWindowsOpen(this)) {
        tell(session_.text(txt::FecheAsOutrasJanelasDoLumiro), MessageKind::Warning);
        return;
    }
    // The restore asks, once the pair has passed its checks, before anything
    // is replaced; "Não" is the default.
    const ConfirmRestore confirm = [this](const RestoreQuestion& q) { return ask(q.text(session_), true); };
    aguarde_->setVisible(true);
    // An empty optional from perform() ends the method with nothing told.
    const std::optional<Outcome> outcome = perform<Outcome>(lumiro::ui::WorkProgress::Kind::Notice,
                                                            [&](lumiro::ui::WorkProgress&) {
                                                                return backingUp ? backup(session_, c, steps_)
                                                                                 : restore(session_, c, steps_, confirm);
                                                            });
    aguarde_->setVisible(false);
    if (!outcome)
        return;
    // A restore the user did not confirm has nothing to tell.
    if (outcome->text == 0)
        return;
    tell(outcome->message(session_), outcome->kind);
    if (!outcome->done)
        return;
    // "resultado" becomes true only for a successful backup started from the exit dialog.
    if (backingUp && fromExitDialog_)
        setProperty("resultado", true);
    // The window closes only on success; a failed outcome leaves it open for another try.
    close();
}

} // namespace lumiro::maintenance::ui
