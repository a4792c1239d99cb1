#include "DateTimePicker.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace lumiro::ui {

namespace {
// The picker moves on by itself as a digit fills a section, selecting the
// next one: a separator typed then, the same as the one just before the
// selection, is swallowed rather than taken as a step over that section.
class TypedDates : public QObject {
public:
    explicit TypedDates(QDateTimeEdit* picker)
        : QObject(picker)
        , picker_(picker)
    {
        picker->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != picker_)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
            lastWasDigit_ = false;
            break;
        case QEvent::KeyPress: {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            const bool oneCharacter = typed.size() == 1;
            const bool digit = oneCharacter && typed.at(0).isDigit();
            // Right after a digit, a cursor (or selection) just past the
            // separator typed means the digit filled its section and the
            // picker moved on.
            if (std::exchange(lastWasDigit_, digit) && oneCharacter && !digit) {
                // The picker's own text box holds its cursor.
                const auto* box = picker_->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
                const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
                if (at > 0 && box->text().at(at - 1) == typed.at(0))
                    return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDateTimeEdit* picker_;
    bool lastWasDigit_ = false;
};
} // namespace

void readsTypedDates(QDateTimeEdit* picker)
{
    new TypedDates(picker);
}

DateTimePicker::DateTimePicker(const QString& format, QWidget* parent)
    : QDateTimeEdit(parent)
{
    setDisplayFormat(format);
    setCalendarPopup(true);
    readsTypedDates(this);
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
    starting_ = starts();
    QDateTimeEdit::mousePressEvent(event);
    starting_ = false;
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Blank, the picker shows no section to type into: it starts, and the
    // digit goes to its first section.
    if (typed.size() == 1 && typed.at(0).isDigit() && starts())
        setSelectedSection(sectionAt(0));
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace lumiro::ui
