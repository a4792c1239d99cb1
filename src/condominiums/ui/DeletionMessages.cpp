/*
 * Turns a condominium deletion result into feedback for the user. A missing row shows its own text
 * and a refusal shows the composed refusal message, both as warnings. Only a completed deletion
 * returns true, and it shows nothing.
 */
#include "DeletionMessages.h"

#include "core/ui/MessageBox.h"

namespace lumiro::condominiums::ui {

bool reportsDeletion(QWidget* parent, Session& session, const DeletionResult& result)
{
    switch (result.outcome) {
    case DeletionOutcome::Missing:
        lumiro::ui::mostraMensagem(parent, session.text(result.textId), MessageKind::Warning, session.languageOffset);
        return false;
    case DeletionOutcome::Refused:
        // The refusal text is composed from the result's text id in the session's language offset,
        // not read directly with session.text.
        lumiro::ui::mostraMensagem(parent, CondominiumDeletion::refusalMessage(result.textId, session.languageOffset),
                                   MessageKind::Warning, session.languageOffset);
        return false;
    case DeletionOutcome::Deleted:
        break;
    }
    return true;
}

} // namespace lumiro::condominiums::ui
