#pragma once

#include "support/TestDatabase.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QMessageBox>
#include <QPushButton>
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

} // namespace lumiro::test
