#pragma once

#include "core/ui/RegisterWindow.h"
#include "occurrences/OccurrenceSearch.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::occurrences::ui {

// The date criterion of the occurrence query, the first row of its filter
// frame: one day ("Dia") or an interval ("Intervalo de datas"), and whether
// the registration or the conclusion date is meant. The query opens on the
// interval's default days (defaultInterval), which come back whenever the
// interval is chosen, the mode box is left or the filter is reset; choosing
// the day empties its box, which proposes today as it is entered and
// refuses, emptied, a day left that is not a date.
class OccurrenceDateFilter : public lumiro::ui::RegisterFilter {
public:
    explicit OccurrenceDateFilter(lumiro::ui::RegisterWindow* window);

    QComboBox* modeBox() const { return modo_; }
    lumiro::ui::MaskedBox* dayBox() const { return dia_; }
    lumiro::ui::MaskedBox* firstBox() const { return de_; }
    lumiro::ui::MaskedBox* lastBox() const { return ate_; }
    QRadioButton* conclusionOption() const { return fim_; }

    // The criterion's dates and date kind as the boxes hold them.
    void fill(OccurrenceCriteria& criteria) const;
    // The date checks (checkCriteria): the refusal's warning, the box it
    // names emptied when checkCriteria says so, and focused.
    bool read() override;
    void reset() override;

private:
    void modeChosen();
    void defaultDates();

    lumiro::ui::RegisterWindow* window_;
    QComboBox* modo_;
    lumiro::ui::MaskedBox* dia_;
    lumiro::ui::MaskedBox* de_;
    lumiro::ui::MaskedBox* ate_;
    QLabel* deLabel_;
    QLabel* ateLabel_;
    QRadioButton* inicio_;
    QRadioButton* fim_;
};

} // namespace lumiro::occurrences::ui
