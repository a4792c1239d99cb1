#include "DateTimePicker.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace lumiro::ui {

DateTimePicker::DateTimePicker(const QString& format, QWidget* parent)
    : QDateTimeEdit(parent)
{
    setDisplayFormat(format);
    setCalendarPopup(true);
}

void DateTimePicker::mayBeEmpty(const QDateTime& empty, std::function<QDateTime()> start)
{
    start_ = std::move(start);
    setMinimumDateTime(empty);
    setSpecialValueText(QStringLiteral(" "));
}

bool DateTimePicker::isEmpty() const
{
    return start_ && dateTime() == minimumDateTime();
}

bool DateTimePicker::starts()
{
    if (!isEmpty())
        return false;
    setDateTime(start_());
    return true;
}

void DateTimePicker::stepBy(int steps)
{
    // The step that starts an empty picker shows the start value, not a
    // step away from it.
    if (starting_ || starts())
        return;
    QDateTimeEdit::stepBy(steps);
}

void DateTimePicker::mousePressEvent(QMouseEvent* event)
{
    // The press that starts an empty picker shows the start value; it may
    // still open the calendar.
    movedOn_ = false;
    starting_ = starts();
    QDateTimeEdit::mousePressEvent(event);
    starting_ = false;
}

void DateTimePicker::focusInEvent(QFocusEvent* event)
{
    movedOn_ = false;
    QDateTimeEdit::focusInEvent(event);
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool oneCharacter = typed.size() == 1;
    const bool digit = oneCharacter && typed.at(0).isDigit();
    // Blank, the picker shows no section to type into: it starts, and the
    // digit goes to its first section.
    if (digit && starts())
        setSelectedSection(sectionAt(0));
    if (oneCharacter && !digit && std::exchange(movedOn_, false)) {
        const QLineEdit* box = lineEdit();
        const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        if (at > 0 && box->text().at(at - 1) == typed.at(0))
            return;
    }
    const int section = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    movedOn_ = digit && currentSectionIndex() != section;
}

} // namespace lumiro::ui
