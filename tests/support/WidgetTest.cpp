#include "support/WidgetTest.h"

#include <QEvent>
#include <QEventLoop>

namespace lumiro::test {

namespace {

// Watches every widget shown; on the first modal window that matches, it
// leaves the watch and hands the window to its action through the event
// queue, so that the action runs inside the window's own event loop.
class ModalHook : public QObject {
public:
    ModalHook(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act)
        : matches_(std::move(matches))
        , act_(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~ModalHook() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal() || !matches_(w))
            return false;
        qApp->removeEventFilter(this);
        QPointer<QWidget> shown(w);
        QMetaObject::invokeMethod(
            w,
            [shown, act = std::move(act_)] {
                if (shown && shown->isVisible())
                    act(shown);
            },
            Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    std::function<bool(QWidget*)> matches_;
    std::function<void(QWidget*)> act_;
};

// Quits a loop when the widget it watches becomes enabled.
class EnabledWatch : public QObject {
public:
    EnabledWatch(QWidget* w, QEventLoop& loop) : loop_(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

std::vector<QPointer<ModalHook>>& hooks()
{
    static std::vector<QPointer<ModalHook>> all;
    return all;
}

} // namespace

void whenModalWindow(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act)
{
    hooks().emplace_back(new ModalHook(std::move(matches), std::move(act)));
}

void whenEnabled(QWidget* w)
{
    if (w->isEnabled())
        return;
    QEventLoop loop;
    EnabledWatch watch(w, loop);
    loop.exec();
}

void dropModalHooks()
{
    for (const QPointer<ModalHook>& h : hooks())
        delete h.data();
    hooks().clear();
}

} // namespace lumiro::test
