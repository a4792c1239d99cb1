#pragma once

#include "core/ComboValidators.h"

#include <QString>

#include <functional>
#include <vector>

class QComboBox;

namespace lumiro {
struct Session;
}

// The combo validators bound to a combo: the warning is shown, the combo's
// text and focus set as the check says. Each returns true when the entry was
// refused (the window then cancels the validation).
namespace lumiro::ui {

bool validaComboCodigo(QComboBox* combo, Session& session, const validators::ComboSource& source,
                       const QString& secondKey = QString());
bool validaComboItem(QComboBox* combo, Session& session, const validators::ComboSource& source,
                     const QString& secondKey = QString());
bool validaComboNome(QComboBox* combo, Session& session, const validators::ComboSource& source);

// AcertaTextoCombo: when the combo's text is not blank and no item is
// selected, selects the first item equal to `text` (blanks and case ignored)
// and shows its trimmed text; returns the index or -1.
int acertaTextoCombo(QComboBox* combo, const QString& text);
// PreencheMeses: the twelve months (in the language of `languageOffset`) with
// item data 1 to 12.
void preencheMeses(QComboBox* combo, int languageOffset = 0);
// Each of `keys` typed in the combo clears its choice, no item selected (a
// form of address, a condominium: Backspace, Delete or "."), then runs
// `cleared` when given.
void clearsChoiceOnKeys(QComboBox* box, const std::vector<int>& keys, std::function<void()> cleared = {});
// Enter in an editable combo that completes what is typed (the rest of a
// name proposed, selected after the typed part) takes the completion and
// goes on as Enter does without one: the box's check and the window's move
// happen at that one Enter. Without it the box would keep the first Enter
// to accept the completion.
void enterTakesCompletion(QComboBox* box);

} // namespace lumiro::ui
