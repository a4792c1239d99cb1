#pragma once

class QKeyEvent;
class QWidget;

namespace lumiro::occurrences::ui {

// The keys of the occurrence and equipment lists' filter: Enter in the value
// box searches at once, as the search button does; with `conditionToValue`,
// Enter in the condition box moves on to the value box. True when `event`
// was such a key (the list then does nothing more with it).
bool filterKey(QWidget* list, QKeyEvent* event, bool conditionToValue);

} // namespace lumiro::occurrences::ui
