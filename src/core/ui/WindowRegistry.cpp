#include "WindowRegistry.h"

#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/Texts.h"
#include "core/ui/RecordOpener.h"

#include <QDialog>
#include <QEventLoop>
#include <QWidget>

namespace lumiro::ui {

namespace {

// A window opened from another stays above it, whatever the user clicks in
// the opener. A window manager keeps a window over its owner only when told
// the owner (WM_TRANSIENT_FOR on X11), which the toolkit tells for
// dialog-type windows alone: a window of our own becomes one, keeping the
// minimise and maximise buttons of a working window, and one made without
// a parent is tied to the opener's window (keepAbove).
void keepOverOpener(QWidget* w, const WindowRequest& request)
{
    if (!request.parent || !w->isWindow())
        return;
    if (w->windowType() == Qt::Window)
        w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowMinMaxButtonsHint);
    keepAbove(w, request.parent);
}

} // namespace

void WindowRegistry::add(const QString& name, WindowFactory factory)
{
    factories_.insert(name, std::move(factory));
}

bool WindowRegistry::has(const QString& name) const
{
    return factories_.contains(name);
}

QWidget* WindowRegistry::openInstance(const QString& name) const
{
    const auto it = open_.constFind(name);
    if (it == open_.constEnd() || it->isNull() || !(*it)->isVisible())
        return nullptr;
    return it->data();
}

bool WindowRegistry::bringForward(const QString& name) const
{
    QWidget* w = openInstance(name);
    if (!w)
        return false;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
    return true;
}

PickerResult WindowRegistry::pick(const QString& name, Session& session, QWidget* parent, const QString& preset,
                                  const QString& mode)
{
    return pickerResult(openModal(name, {&session, parent, mode, windows::Picker{preset, std::nullopt}, std::nullopt}));
}

QVariant WindowRegistry::openModal(const QString& name, const WindowRequest& request)
{
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd())
        return {};
    QPointer<QWidget> w = (*it)(request);
    if (!w)
        return {};
    keepOverOpener(w, request);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        struct CloseWatcher : QObject {
            QEventLoop* loop;
            explicit CloseWatcher(QEventLoop* l) : loop(l) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                    loop->quit();
                return false;
            }
        } watcher(&loop);
        w->installEventFilter(&watcher);
        QObject::connect(w.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        w->show();
        loop.exec();
        if (w)
            w->removeEventFilter(&watcher);
    }
    QVariant result;
    if (w) {
        result = w->property("resultado");
        delete w.data();
    }
    return result;
}

QWidget* WindowRegistry::openModeless(const QString& name, const WindowRequest& request)
{
    if (QWidget* w = openInstance(name)) {
        bringForward(name);
        return w;
    }
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd())
        return nullptr;
    QWidget* w = (*it)(request);
    if (!w)
        return nullptr;
    keepOverOpener(w, request);
    // Top-level over its opener, closed for good when the user closes it.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    open_.insert(name, w);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

QVariant WindowRegistry::open(const QString& name, const WindowRequest& request, Presentation presentation)
{
    if (presentation == Presentation::Modal)
        return openModal(name, request);
    return QVariant::fromValue(openModeless(name, request));
}

QWidget* WindowRegistry::create(const QString& name, const WindowRequest& request) const
{
    const auto it = factories_.constFind(name);
    QWidget* w = it == factories_.constEnd() ? nullptr : (*it)(request);
    if (w)
        keepOverOpener(w, request);
    return w;
}

QString WindowRegistry::unavailableText(int languageOffset)
{
    return texto(txt::DisponivelNumaVersaoSeguinte, languageOffset);
}

} // namespace lumiro::ui
