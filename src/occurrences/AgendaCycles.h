#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// The recurrence cycles of agenda tasks and the date of a task's next
// occurrence. A task stores its cycle as the name the recurrence box showed
// when it was saved, in that user's language; the name is recognised in
// either language.
namespace lumiro::occurrences {

struct Cycle {
    enum class Step { Days, Months, Today };
    int index;   // the position in the recurrence box
    int textId;  // the name
    Step step;
    int amount;  // days or calendar months; 0 for Today
};

// The eight cycles in the order of the recurrence box: "Diária", "Semanal",
// "Quinzenal", "Mensal", "Trimestral", "Semestral", "Anual", "Outra".
const std::array<Cycle, 8>& cycles();

// The cycle a stored or shown name stands for, in Portuguese or Spanish
// (outer blanks and case ignored); none for any other text.
std::optional<int> cycleIndex(const QString& name);
// The name of a cycle in the language of `languageOffset`; empty for an
// index outside the table.
QString cycleName(int index, int languageOffset);

// The date of the next occurrence: day steps; calendar months that keep the
// time of day and end on the month's last day when the day is past it
// (31-01 + 1 month = 28-02 or 29-02); "Outra" today at 00:00. An index
// outside the table leaves the date as it is.
QDateTime nextDate(int index, const QDateTime& from, const QDate& today);
// The same for a cycle named in either language; a name of neither leaves
// the date as it is.
QDateTime nextDate(const QString& cycle, const QDateTime& from, const QDate& today);

} // namespace lumiro::occurrences
