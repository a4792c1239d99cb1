#pragma once

#include "core/ListQuery.h"
#include "core/Session.h"
#include "core/ui/WindowRegistry.h"
#include "entities/EntityPrinting.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <functional>

class QAction;
class QWidget;

// What the payer, proxy and third-party windows share beyond the list and
// record frame: the print and file dialog of their lists.
namespace lumiro::entities::ui {

// The entity print and file dialog ("frmPrintEntidade"), opened modally over
// a list with the mode "imprimir" or "ficheiro" and an EntityPrintRequest as
// its arguments. The lists' "Ficheiro" and "Imprimir" stay off until it is
// registered.
inline QString entityPrintWindow()
{
    return QStringLiteral("frmPrintEntidade");
}
struct EntityPrintRequest {
    bool print = true;          // "imprimir"; false: "ficheiro"
    QString kind{};             // "Condóminos" or "PAGADORES", "Terceiros", "Procuradores"
    std::optional<int> field{}; // the filter's field position; none: every row
    lists::Condition condition = lists::Condition::Parte;
    QString value{};            // the typed value
    QStringList codes{};        // the payers' keys the grid shows, for the payers' "Condomínio"
    bool noSelection = false;   // the field has no selection to print: the notes
};
void openEntityPrint(QWidget* list, Session& session, lumiro::ui::WindowRegistry* registry,
                     const EntityPrintRequest& request);
// The request of a list of `kind`: printing selects the rows its last search
// listed (`searched`; every row when that was a search on the notes,
// `notesField`, which have no selection to print), the file reads the
// filter as it is entered now (`entered`); the selection is off while the
// notes field is chosen.
EntityPrintRequest entityPrintRequest(bool toPrinter, const QString& kind, const EntityFilter& searched,
                                      const EntityFilter& entered, int notesField);
// A list's "Ficheiro" and "Imprimir" commands: on while the print and file
// dialog is registered (off with the "unavailable" tooltip otherwise), each
// calling `print` with true for the printer and false for the file.
void bindPrintCommands(QAction* file, QAction* printer, lumiro::ui::WindowRegistry* registry,
                       const std::function<void(bool)>& print);

} // namespace lumiro::entities::ui
