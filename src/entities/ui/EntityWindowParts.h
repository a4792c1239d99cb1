#pragma once

#include "core/ListQuery.h"
#include "core/Session.h"
#include "core/ui/WindowRegistry.h"
#include "entities/EntityPrinting.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

#include <functional>

class QAction;
class QComboBox;
class QWidget;

// What the payer, proxy and third-party windows share beyond the list and
// record frame: the combos whose choice a key clears, and the print and file
// dialog of their lists.
namespace lumiro::entities::ui {

// Each of `keys` typed in the combo clears its choice (the form of address:
// Backspace, Delete or ".").
void clearsChoiceOnKeys(QComboBox* box, std::initializer_list<int> keys);

// The entity print and file dialog ("frmPrintEntidade"), opened modally over
// a list with the mode "imprimir" or "ficheiro" and the arguments
// "Entidade" (the kind: "Condóminos" or "PAGADORES", "Terceiros",
// "Procuradores"), "Campo" (the filter's field position, -1 for none),
// "Condicao" (the condition's position), "Valor" (the typed value),
// "Codigos" (the payers' keys the grid shows, for the payers' "Condomínio")
// and "SemSeleccao" (true when the field has no selection to print: the
// notes). The lists' "Ficheiro" and "Imprimir" stay off until it is
// registered.
inline QString entityPrintWindow()
{
    return QStringLiteral("frmPrintEntidade");
}
struct EntityPrintRequest {
    bool print = true;          // "imprimir"; false: "ficheiro"
    QString kind;
    std::optional<int> field;   // none: every row
    lists::Condition condition = lists::Condition::Parte;
    QString value;
    QStringList codes;
    bool noSelection = false;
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
