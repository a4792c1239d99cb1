#pragma once

#include "support/TestDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace lumiro::test {

// Answers the next modal message box that opens: records its text and clicks
// the button whose caption is `button` (the first button when empty).
// Returns the text seen, through `seen`, once the box has been handled.
inline void answerNextMessageBox(QString* seen, const QString& button = QString(), int timeoutMs = 5000)
{
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, button, elapsed, timeoutMs] {
        *elapsed += 10;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (*elapsed > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        if (seen)
            *seen = box->text();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (button.isEmpty() || b->text() == button) {
                target = b;
                break;
            }
        timer->stop();
        timer->deleteLater();
        if (target)
            target->click();
        else
            box->reject();
    });
    timer->start();
}

} // namespace lumiro::test
