/*
 * Helpers shared by the entity lists for their print and file dialog. bindPrintCommands wires a
 * list's two commands, entityPrintRequest builds the arguments from the list's filters, and
 * openEntityPrint opens the dialog modally over the list.
 */
#include "EntityWindowParts.h"

#include <QAction>

namespace lumiro::entities::ui {

void openEntityPrint(QWidget* list, Session& session, lumiro::ui::WindowRegistry* registry,
                     const EntityPrintRequest& request)
{
    // Returns silently when the dialog is not registered; the list stays disabled only while the
    // modal dialog is open.
    if (!registry || !registry->has(entityPrintWindow()))
        return;
    list->setEnabled(false);
    registry->openModal(entityPrintWindow(),
                        {&session, list, request.print ? QStringLiteral("imprimir") : QStringLiteral("ficheiro"),
                         request, std::nullopt});
    list->setEnabled(true);
}

EntityPrintRequest entityPrintRequest(bool toPrinter, const QString& kind, const EntityFilter& searched,
                                      const EntityFilter& entered, int notesField)
{
    // Printing takes the filter of the last search and the file takes the filter as typed. A last
    // search on the notes field, for example, loses its field, so every row is printed.
    EntityFilter filter = toPrinter ? searched : entered;
    if (toPrinter && filter.field == notesField)
        filter.field.reset();
    // noSelection follows the typed field rather than the searched one, so choosing the notes
    // field disables the dialog's selection even before searching.
    return {toPrinter, kind, filter.field, filter.condition, filter.value, {}, entered.field == notesField};
}

void bindPrintCommands(QAction* file, QAction* printer, lumiro::ui::WindowRegistry* registry,
                       const std::function<void(bool)>& print)
{
    // Availability is checked once, when the commands are bound, so a list built before the dialog
    // is registered keeps the commands off.
    const bool available = registry && registry->has(entityPrintWindow());
    for (QAction* a : {file, printer}) {
        a->setEnabled(available);
        if (!available)
            a->setToolTip(lumiro::ui::WindowRegistry::unavailableText());
    }
    QObject::connect(file, &QAction::triggered, file, [print] { print(false); });
    QObject::connect(printer, &QAction::triggered, printer, [print] { print(true); });
}

} // namespace lumiro::entities::ui
