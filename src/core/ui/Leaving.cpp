#include "Leaving.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace lumiro::ui {

namespace {

// One user interface thread: a count of the checks running and the pauses.
int pauses = 0;

// The property of a button that Enter moves past (enterMovesPast).
const char* const kEnterMovesPast = "lumiroEnterMovesPast";

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
}

// Enter on the focused command button of a dialog, seen before the button
// and the dialog.
class DialogEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && isEnter(static_cast<QKeyEvent*>(event))) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == QApplication::focusWidget() && qobject_cast<QDialog*>(w->window()) && enterPressesButton(w))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool checkable(const QWidget* box)
{
    return pauses == 0 && box->isEnabled() && box->isVisible() && box->window()->isVisible();
}

class LeaveWatch : public QObject {
public:
    LeaveWatch(QWidget* box, std::function<bool()> check)
        : QObject(box)
        , box_(box)
        , check_(std::move(check))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusOut && checkable(box_)) {
            // Leaving for the box's own list or for another window (a message
            // box) is not leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                bool accepted = true;
                {
                    const LeaveChecksPaused running;
                    accepted = check_();
                }
                if (!accepted)
                    focusLater(box_);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* box_;
    std::function<bool()> check_;
};

class EnterWatch : public QObject {
public:
    EnterWatch(QWidget* box, std::function<void()> action)
        : QObject(box)
        , box_(box)
        , action_(std::move(action))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* box_;
    std::function<void()> action_;
};

// Runs an action for Enter in a box (or a box inside it), before the box
// sees the key.
class EnterKeyAction : public QObject {
public:
    EnterKeyAction(QWidget* box, std::function<void()> action)
        : QObject(box)
        , action_(std::move(action))
    {
        box->installEventFilter(this);
        for (QWidget* inner : box->findChildren<QWidget*>())
            // Not a popup of the box (a combo's list).
            if (inner->window() == box->window() && inner->focusPolicy() != Qt::NoFocus)
                inner->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

LeaveChecksPaused::LeaveChecksPaused()
{
    ++pauses;
}

LeaveChecksPaused::~LeaveChecksPaused()
{
    --pauses;
}

bool leaveChecksPaused()
{
    return pauses != 0;
}

void onLeave(QWidget* box, std::function<bool()> check)
{
    new LeaveWatch(box, std::move(check));
}

void onEdited(QLineEdit* box, std::function<void()> check)
{
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, check = std::move(check)] {
        if (!checkable(box))
            return;
        const LeaveChecksPaused running;
        check();
    });
}

void onFocusIn(QWidget* box, std::function<void()> action)
{
    new EnterWatch(box, std::move(action));
}

void selectsOnEntry(QLineEdit* box, std::function<int()> length)
{
    // After the focus event and the click that brought it, which place the
    // cursor and would drop a selection made at once.
    onFocusIn(box, [box, length = std::move(length)] {
        QMetaObject::invokeMethod(
            box,
            [box, length] {
                if (!box->hasFocus())
                    return;
                const int n = length ? length() : -1;
                box->setSelection(0, n < 0 ? int(box->text().size()) : n);
            },
            Qt::QueuedConnection);
    });
}

void selectsOnEntry(QLineEdit* box, int length)
{
    selectsOnEntry(box, [length] { return length; });
}

void onEnterKey(QWidget* box, std::function<void()> action)
{
    new EnterKeyAction(box, std::move(action));
}

bool enterPressesButton(QWidget* focus)
{
    // Check boxes and option buttons take Enter as any box does.
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (!button || (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
        || button->property(kEnterMovesPast).toBool())
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

void enterMovesPast(QAbstractButton* button)
{
    button->setProperty(kEnterMovesPast, true);
}

void installDialogEnter()
{
    static QPointer<DialogEnter> installed;
    if (installed || !qApp)
        return;
    installed = new DialogEnter(qApp);
    qApp->installEventFilter(installed);
}

void focusLater(QWidget* box)
{
    QMetaObject::invokeMethod(
        box,
        [box] {
            const LeaveChecksPaused moving;
            box->setFocus();
        },
        Qt::QueuedConnection);
}

} // namespace lumiro::ui
