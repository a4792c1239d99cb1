/*
 * Builds a date and time picker to the minute, with an optional tick box that stands for having a
 * value at all.
 */
#include "DateTimeBox.h"

#include "core/ui/DateTimePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

namespace lumiro::correspondence::ui {

DateTimeBox::DateTimeBox(const QString& name, bool mayBeEmpty, QWidget* parent)
    : QWidget(parent)
    , edit_(new lumiro::ui::DateTimePicker(QStringLiteral("dd-MM-yyyy HH:mm"), this))
{
    setObjectName(name);
    edit_->setObjectName(name + QStringLiteral("Valor"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (mayBeEmpty) {
        check_ = new QCheckBox(this);
        check_->setObjectName(name + QStringLiteral("Preenchido"));
        layout->addWidget(check_);
        // Tab and Enter take the tick box in front before its picker.
        QWidget::setTabOrder(check_, edit_);
        connect(check_, &QCheckBox::toggled, edit_, &QWidget::setEnabled);
        // Starts unticked and greyed; the toggled connection keeps the picker's enabling in step
        // with the tick.
        edit_->setEnabled(false);
        // A value is given from the current moment.
        edit_->setDateTime(QDateTime(QDate::currentDate(), QTime(QTime::currentTime().hour(), 0)));
    }
    layout->addWidget(edit_, 1);
    // Focus given to the box goes to the tick box when there is one.
    setFocusProxy(check_ ? static_cast<QWidget*>(check_) : edit_);
}

QDateTime DateTimeBox::dateTime() const
{
    if (check_ && !check_->isChecked())
        return {};
    const QDateTime v = edit_->dateTime();
    // Seconds are dropped: a picker showing 14:35:27 reads back as 14:35.
    return QDateTime(v.date(), QTime(v.time().hour(), v.time().minute()));
}

void DateTimeBox::setDateTime(const QDateTime& value)
{
    if (check_)
        check_->setChecked(value.isValid());
    // An invalid value leaves the picker's shown moment alone; only the tick records emptiness.
    if (value.isValid())
        edit_->setDateTime(value);
}

} // namespace lumiro::correspondence::ui
