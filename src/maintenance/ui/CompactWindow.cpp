/*
 * Builds the compaction window from three wrapped text rows, which explain the operation and name
 * the folder of the copy, and a single command that runs compactedCopy under the notice. The
 * outcome's message is always told, and the window closes only when the outcome reports done;
 * otherwise it stays open for another try.
 */
#include "CompactWindow.h"

#include "core/Session.h"
#include "core/TextIds.h"

#include <QDir>
#include <QLabel>

namespace lumiro::maintenance::ui {

CompactWindow::CompactWindow(Session& session, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmCompactar"),
                  .captionText = txt::CompactarBaseDeDados,
                  .commands = {{txt::CompactarBaseDeDados, QStringLiteral("btnCompactar")}},
                  .shape = Shape::Buttons,
                  .exitButton = true,
                  .location = QStringLiteral("frmCompactar")},
                 parent)
{
    // The folder is the absolute directory of compactedCopyPath for the install, in the platform's
    // separators, joined to the sentence by one space.
    const QString where = session_.text(txt::SeraCriadoUmFicheiroChamadoLM) + QLatin1Char(' ')
                          + QDir::toNativeSeparators(QFileInfo(compactedCopyPath(session_.install)).absolutePath());
    int index = 0;
    for (const QString& text : {session_.text(txt::EstaOpcaoDestinaSeAEfectuar), session_.text(txt::AntesDeAUtilizarDeveraGarantir), where}) {
        auto* l = new QLabel(text, this);
        // The pre-increment numbers the labels Label1, Label2 and Label3 in the order of the list.
        l->setObjectName(QStringLiteral("Label%1").arg(++index));
        l->setWordWrap(true);
        addRow(l);
    }
    onCommand(0, [this] { compactar(); });
}

void CompactWindow::compactar()
{
    const std::optional<Outcome> outcome = perform<Outcome>(
        lumiro::ui::WorkProgress::Kind::Notice, [&](lumiro::ui::WorkProgress&) { return compactedCopy(session_, steps_); });
    // An empty optional from perform leaves the window as it is, with nothing told.
    if (!outcome)
        return;
    tell(outcome->message(session_), outcome->kind);
    if (outcome->done)
        close();
}

} // namespace lumiro::maintenance::ui
