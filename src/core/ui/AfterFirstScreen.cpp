/*
 * Keeps one pending callable and posts a numbered custom event at a priority below
 * Qt::LowEventPriority for each post. The handler runs the work only for the newest post's event,
 * taking it out of the object first.
 */
#include "AfterFirstScreen.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace lumiro::ui {

namespace {

// Registered once, during static initialisation, so the type never clashes with other custom
// events.
const QEvent::Type kWorkEvent = QEvent::Type(QEvent::registerEventType());

// The event of one post: only the newest post's event runs the work.
struct WorkEvent : QEvent {
    explicit WorkEvent(int post)
        : QEvent(kWorkEvent)
        , post(post)
    {
    }
    int post;
};

} // namespace

AfterFirstScreen::AfterFirstScreen(QObject* parent)
    : QObject(parent)
{
}

void AfterFirstScreen::post(std::function<void()> work)
{
    work_ = std::move(work);
    // Each post gets the next number; the queue takes ownership of the event.
    QCoreApplication::postEvent(this, new WorkEvent(++posts_), Qt::LowEventPriority - 1);
}

void AfterFirstScreen::cancel()
{
    work_ = nullptr;
}

void AfterFirstScreen::customEvent(QEvent* event)
{
    if (event->type() != kWorkEvent) {
        QObject::customEvent(event);
        return;
    }
    // Events of earlier posts still queued are ignored, so replaced work never runs twice.
    if (static_cast<WorkEvent*>(event)->post != posts_)
        return;
    // work_ is emptied before the call, so waiting() is false while it runs, and work posted from
    // inside the call stays pending.
    if (const std::function<void()> work = std::exchange(work_, nullptr))
        work();
}

} // namespace lumiro::ui
