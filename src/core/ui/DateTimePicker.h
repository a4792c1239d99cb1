#pragma once

#include <QDateTime>
#include <QDateTimeEdit>

#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace lumiro::ui {

// Makes `picker` read a date (and time) typed as a clerk types it: digits
// fill the sections in turn, the picker moving on by itself as one is full,
// and a separator typed right after it moved on is the one already shown,
// not a step over the next section ("16-12-2026" and "16122026" give the
// same day, "16-12-2026 10:30" and "16122026 1030" the same moment).
void readsTypedDates(QDateTimeEdit* picker);

// A date and time picker that reads a date typed as a clerk types it (see
// readsTypedDates).
//
// A picker that may be left empty shows its lowest value blank. A user who
// starts to set an empty one (a digit typed, a click, a step of the keys or
// the wheel) starts from the value `start` gives, never from the lowest; a
// digit typed then fills the first section, and so on.
class DateTimePicker : public QDateTimeEdit {
public:
    explicit DateTimePicker(const QString& format, QWidget* parent = nullptr);

    // Makes the picker one that may be empty: `empty`, its lowest value,
    // shows blank.
    void mayBeEmpty(const QDateTime& empty, std::function<QDateTime()> start);
    // Showing its blank (never for a picker that may not be empty).
    bool isEmpty() const;

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // An empty picker takes its start value (true), else nothing happens.
    bool starts();

    std::function<QDateTime()> start_;
    bool starting_ = false;
};

} // namespace lumiro::ui
