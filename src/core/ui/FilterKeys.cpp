/*
 * Gives a list's filter boxes their Enter key. filterEnterKeys creates a watcher parented to the
 * field combo, so it lives and dies with that combo, and the watcher installs itself as an event
 * filter on each of the five boxes that is set. Every plain Enter or Return pressed in a watched
 * box is then handed to a button, let through, or turned into a focus move, according to the rule.
 */
#include "FilterKeys.h"

#include "core/ui/Leaving.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace lumiro::ui {

namespace {

class FilterEnterWatch : public QObject {
public:
    FilterEnterWatch(const FilterBoxes& boxes, FilterEnter rule)
        : QObject(boxes.field)
        , b_(boxes)
        , rule_(rule)
    {
        for (QWidget* w : {static_cast<QWidget*>(b_.field), static_cast<QWidget*>(b_.condition),
                           static_cast<QWidget*>(b_.value), static_cast<QWidget*>(b_.find),
                           static_cast<QWidget*>(b_.clear)})
            if (w)
                w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter with Ctrl, Shift or Alt passes through untouched, as do all other keys.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)))
            return QObject::eventFilter(watched, event);
        // Checked before the rule, so even under FilterEnter::Nothing a button gets Enter through
        // this call; when it returns true the key is consumed here.
        if (enterPressesButton(static_cast<QWidget*>(watched)))
            return true;
        if (rule_ == FilterEnter::Nothing)
            return QObject::eventFilter(watched, event);
        // For any rule but Nothing, the condition, value and find members are used without a null
        // check, so all of them must be set.
        if (watched == b_.field) {
            // Under MovesOn or ValueSearches, a disabled condition leaves the focus on the field,
            // and the key is still swallowed.
            if (b_.condition->isEnabled()) {
                b_.condition->setFocus(Qt::TabFocusReason);
            } else if (rule_ == FilterEnter::AsTab) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(b_.field, &tab);
            }
        } else if (watched == b_.condition) {
            b_.value->setFocus(Qt::TabFocusReason);
        } else if (watched == b_.value) {
            if (rule_ == FilterEnter::ValueSearches)
                b_.find->click();
            else
                b_.find->setFocus(Qt::TabFocusReason);
        }
        // Every plain Enter that reaches this point is swallowed and never reaches the window,
        // even on a box with no move.
        return true;
    }

private:
    FilterBoxes b_;
    FilterEnter rule_;
};

} // namespace

void filterEnterKeys(const FilterBoxes& boxes, FilterEnter rule)
{
    new FilterEnterWatch(boxes, rule);
}

} // namespace lumiro::ui
