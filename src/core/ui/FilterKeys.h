#pragma once

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumiro::ui {

// The boxes of a list's filter: a field, a condition, a value and the
// search and clear buttons.
struct FilterBoxes {
    QComboBox* field = nullptr;
    QComboBox* condition = nullptr;
    QLineEdit* value = nullptr;
    QPushButton* find = nullptr;
    QPushButton* clear = nullptr;
};

// What Enter does in a filter's boxes: move on from the field to the
// condition (when it is enabled), to the value and to the search button;
// the same, and from a field with no condition to go to (none chosen) on
// past the disabled boxes as Tab does (a list whose Enter moves on
// everywhere); the same as the first but searching at once in the value box
// (the focus stays); or nothing, the key going on to the window. On either
// button Enter presses it, whatever the rule.
enum class FilterEnter { MovesOn, AsTab, ValueSearches, Nothing };

// Gives the filter's boxes the Enter of `rule`.
void filterEnterKeys(const FilterBoxes& boxes, FilterEnter rule);

} // namespace lumiro::ui
