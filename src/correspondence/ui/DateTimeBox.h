#pragma once

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

namespace lumiro::correspondence::ui {

// A date and time picker ("dd-MM-yyyy HH:mm"). One that may be left empty
// carries a tick box in front: unticked, the picker holds no value (an
// invalid QDateTime) and its date and time are greyed.
class DateTimeBox : public QWidget {
    Q_OBJECT
public:
    DateTimeBox(const QString& name, bool mayBeEmpty, QWidget* parent = nullptr);

    QDateTime dateTime() const;
    // An invalid value empties a picker that may be empty (another keeps
    // what it showed).
    void setDateTime(const QDateTime& value);

    QDateTimeEdit* editor() const { return edit_; }
    // The tick box of a picker that may be empty, or null.
    QCheckBox* filled() const { return check_; }

private:
    QDateTimeEdit* edit_;
    QCheckBox* check_ = nullptr;
};

} // namespace lumiro::correspondence::ui
