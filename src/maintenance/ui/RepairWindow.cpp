/*
 * Builds the repair window with three word-wrapped explanatory labels and a progress label.
 * Command 0 runs the repair and command 1 closes the window. `reparar` refuses while any other
 * window is open. Otherwise it shows the progress text, runs repairDatabases with the steps given
 * by setSteps, clears the progress text, reports the outcome and closes the window only when the
 * outcome is marked done.
 */
#include "RepairWindow.h"

#include "maintenance/ui/MaintenanceWindows.h"

#include "core/TextIds.h"

#include <QLabel>

namespace lumiro::maintenance::ui {

RepairWindow::RepairWindow(Session& session, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmRepararBd"),
                  .captionText = txt::RepararBaseDeDados,
                  // The toolbar above the texts, as the last of them says.
                  .commands = {{txt::Reparar, QStringLiteral("Reparar")}, {txt::Sair, QStringLiteral("Sair")}},
                  .location = QStringLiteral("frmRepararBd")},
                 parent)
{
    // Rows are added in this order, so on screen the labels come in the order Labels1, Labels0,
    // Labels2.
    for (const auto& [text, name] : {std::pair{txt::EstaOpcaoDestinaSeACompactar, "Labels1"},
                                     std::pair{txt::DeveraGarantirQueNaoHaNenhum, "Labels0"},
                                     std::pair{txt::CliqueNoBotaoRepararAcimaPara, "Labels2"}}) {
        QLabel* l = label(text, QString::fromLatin1(name));
        l->setWordWrap(true);
        addRow(l);
    }
    progresso_ = new QLabel(this);
    progresso_->setObjectName(QStringLiteral("Label1"));
    addRow(progresso_);
    // Command indexes follow the order of .commands: 0 is "Reparar" and 1 is "Sair".
    onCommand(0, [this] { reparar(); });
    onCommand(1, [this] { close(); });
}

void RepairWindow::reparar()
{
    // The databases are closed and opened again: no other window may be
    // working on them meanwhile.
    if (otherWindowsOpen(this)) {
        tell(session_.text(txt::AntesDeRepararABaseDe), MessageKind::Warning);
        return;
    }
    progresso_->setText(session_.text(txt::ReparacaoEmCurso));
    const std::optional<Outcome> outcome = perform<Outcome>(
        lumiro::ui::WorkProgress::Kind::Notice, [&](lumiro::ui::WorkProgress&) { return repairDatabases(session_, steps_); });
    // The progress text is cleared before the outcome is checked, so it is also cleared when no
    // outcome comes back.
    progresso_->clear();
    // Without an outcome nothing is told and the window stays open.
    if (!outcome)
        return;
    tell(outcome->message(session_), outcome->kind);
    if (outcome->done)
        close();
}

} // namespace lumiro::maintenance::ui
