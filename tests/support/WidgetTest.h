#pragma once

#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace lumiro::test {

// Runs `act` on the next modal window of type T as soon as it is shown (the
// caller then opens it with exec()). `act` may answer message boxes that it
// causes, when answerNextMessageBox was armed before.
template <typename T>
void whenModal(std::function<void(T*)> act, int timeoutMs = 10000)
{
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, elapsed, timeoutMs] {
        *elapsed += 10;
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            if (*elapsed > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

// Answers the next message boxes one after the other: records each text in
// `seen` and clicks the button captioned by the matching entry of `buttons`
// (the first button for an empty entry). Stops after buttons.size() boxes.
// `afterEach` runs once a box's text is recorded, before its button is clicked.
inline void answerMessageBoxes(QStringList* seen, const QStringList& buttons, int timeoutMs = 10000,
                               std::function<void()> afterEach = {})
{
    struct State {
        int elapsed = 0;
        int index = 0;
        QPointer<QMessageBox> last;
    };
    auto* timer = new QTimer;
    auto state = std::make_shared<State>();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, buttons, state, timeoutMs, afterEach] {
        state->elapsed += 10;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == state->last.data() || !box->isVisible()) {
            if (state->elapsed > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        state->last = box;
        if (seen)
            seen->append(box->text());
        if (afterEach)
            afterEach();
        const QString wanted = buttons.value(state->index++);
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (wanted.isEmpty() || b->text() == wanted) {
                target = b;
                break;
            }
        if (state->index >= buttons.size()) {
            timer->stop();
            timer->deleteLater();
        }
        if (target)
            target->click();
        else
            box->reject();
    });
    timer->start();
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no child " << name;
    return w;
}

// Answers the next modal message box that opens: records its text in `seen`
// and clicks the button whose caption is `button` (the first button when
// empty).
inline void answerNextMessageBox(QString* seen, const QString& button = QString(), int timeoutMs = 5000)
{
    auto texts = std::make_shared<QStringList>();
    answerMessageBoxes(texts.get(), {button}, timeoutMs, [seen, texts] {
        if (seen && !texts->isEmpty())
            *seen = texts->last();
    });
}

// Runs a command and answers the message boxes it shows (each with its
// first button); returns their texts.
inline QStringList answering(int boxes, const std::function<void()>& act)
{
    QStringList seen;
    if (boxes > 0)
        answerMessageBoxes(&seen, QStringList(boxes, QString()));
    act();
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= boxes; }, 5000)) << "message boxes seen: " << seen.size();
    return seen;
}

// Clicks the push button `buttonName` of `window` and returns the text of the
// message box it shows (answered with its first button), empty when none.
inline QString clickReadingMessage(QWidget* window, const char* buttonName)
{
    QString seen;
    answerNextMessageBox(&seen);
    child<QPushButton>(window, buttonName)->click();
    return seen;
}

// Types into a line edit or an editable combo box (replacing its text) and
// leaves it with Enter, in an active window: a record moves on as with Tab.
inline void typeAndEnter(QWidget* box, const QString& text)
{
    if (QApplication::activeWindow() != box->window())
        QApplication::setActiveWindow(box->window());
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The toolbar command (action) of a window by its object name.
inline QAction* cmd(QWidget* w, const char* name)
{
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace lumiro::test
