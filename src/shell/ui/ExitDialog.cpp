/*
 * Builds the exit reminder: three labels and three buttons whose clicks end exec with Stay, Leave
 * or, after a finished backup, LeaveAfterBackup. Whether the registry holds the backup window
 * decides both the instructions chosen by MainWindowLogic::exitInstructions and whether the backup
 * button can be used.
 */
#include "ExitDialog.h"

#include "core/TextIds.h"
#include "shell/MainWindowLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

ExitDialog::ExitDialog(Session& session, lumiro::ui::WindowRegistry& registry, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , registry_(registry)
{
    setObjectName(QStringLiteral("FrmSair"));
    setWindowTitle(session.text(txt::EncerrarOLumiro));

    auto* reminder = new QLabel(session.text(txt::EfectueCopiaDeSegurancaRegularmente), this);
    reminder->setObjectName(QStringLiteral("Labels0"));
    QFont bold = reminder->font();
    bold.setBold(true);
    reminder->setFont(bold);
    auto* risk = new QLabel(session.text(txt::SeNaoEfectuarCopiasDeSeguranca), this);
    risk->setObjectName(QStringLiteral("Labels2"));
    risk->setWordWrap(true);
    // Asked once, so that the instruction text and the state of the backup button always agree.
    const bool backupAvailable = registry_.has(QStringLiteral("frmBackup"));
    auto* instructions = new QLabel(session.text(MainWindowLogic::exitInstructions(backupAvailable)), this);
    instructions->setObjectName(QStringLiteral("Labels1"));
    instructions->setWordWrap(true);

    auto* backupButton = new QPushButton(session.text(txt::EfectuarCopiaDeSeguranca), this);
    backupButton->setObjectName(QStringLiteral("CmdEfectuarCopiasSeg"));
    auto* cancel = new QPushButton(session.text(txt::Cancelar), this);
    cancel->setObjectName(QStringLiteral("CMDCancelar"));
    auto* leave = new QPushButton(session.text(txt::Sair), this);
    leave->setObjectName(QStringLiteral("CMDFechar"));
    // Without frmBackup the button stays visible but disabled, and the registry's unavailable text
    // is its tooltip.
    if (!backupAvailable) {
        backupButton->setEnabled(false);
        backupButton->setToolTip(lumiro::ui::WindowRegistry::unavailableText(session.languageOffset));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backupButton);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(leave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reminder);
    layout->addWidget(risk);
    layout->addWidget(instructions);
    layout->addLayout(buttons);
    setMinimumWidth(480);

    connect(backupButton, &QPushButton::clicked, this, &ExitDialog::backup);
    connect(cancel, &QPushButton::clicked, this, [this] { done(Stay); });
    connect(leave, &QPushButton::clicked, this, [this] { done(Leave); });
}

void ExitDialog::backup()
{
    // The request carries the session, this dialog as parent, mode "sair", an empty fourth field
    // and no rights row.
    lumiro::ui::WindowRequest request{&session_, this, QStringLiteral("sair"), {}, std::nullopt};
    // Only a true result from the backup window ends this dialog; a backup that was cancelled or
    // failed leaves the three choices open.
    if (registry_.openModal(QStringLiteral("frmBackup"), request).toBool())
        done(LeaveAfterBackup);
}

} // namespace lumiro::shell::ui
