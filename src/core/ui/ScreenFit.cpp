/*
 * Keeps windows inside the available area of their screen. fitWithin is plain geometry: it clamps
 * the size between the minimum and the room left after the frame, then moves the framed rectangle
 * back inside the area. frameOf estimates the frame, even before a window has one of its own. An
 * application-wide event filter calls fitWithin on each Show of a normal window or dialog, and
 * installScreenFit installs that filter only once.
 */
#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace lumiro::ui {

QRect fitWithin(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available, bool placed)
{
    QRect fitted = geometry;
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    // Example: available 1920x1040 and frame (1, 30, 1, 1) leave 1918x1009; a 2000x800 request
    // becomes 1918x800 and counts as shrunk.
    const bool shrunk = fitted.width() > width || fitted.height() > height;
    fitted.setWidth(std::max(std::min(fitted.width(), width), minimum.width()));
    fitted.setHeight(std::max(std::min(fitted.height(), height), minimum.height()));
    // An unplaced window that was not shrunk keeps the position the window system chose.
    if (!placed && !shrunk)
        return fitted;
    // Edges are tested on the framed rectangle. Right and bottom move first, then left and top, so
    // the top-left edges win when the minimum size exceeds the area.
    QRect outer = fitted.marginsAdded(frame);
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return outer.marginsRemoved(frame);
}

namespace {

// What a window system's title bar holds beside the title: the window's
// icon, the minimise, maximise and close buttons and their margins.
constexpr int kTitleBarRoom = 160;

} // namespace

int titleWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

namespace {

// The window system's frame around `w`: its own once known; before the
// window was first shown, that of another window shown already; else a
// title bar as the style draws one.
QMargins frameOf(const QWidget* w)
{
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (const QWindow* own = w->windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && other->windowHandle() && !other->windowHandle()->frameMargins().isNull())
            return other->windowHandle()->frameMargins();
    // Used when no shown window has a frame yet: only a top margin, as high as the style's title
    // bar.
    return {0, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 0, 0};
}

class ScreenFit : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter always returns false, so the Show event still reaches the window; it only
        // adjusts the geometry beforehand.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return false;
        const QScreen* screen = w->screen();
        if (!screen)
            return false;
        // WA_Moved is set once the program has positioned the window, and it decides whether
        // fitWithin may move it.
        const QRect fitted = fitWithin(w->geometry(), frameOf(w), w->minimumSize(), screen->availableGeometry(),
                                       w->testAttribute(Qt::WA_Moved));
        // setGeometry is used only when the corner moved; otherwise a resize alone avoids
        // disturbing the window system's placement.
        if (fitted.topLeft() != w->geometry().topLeft())
            w->setGeometry(fitted);
        else if (fitted.size() != w->size())
            w->resize(fitted.size());
        return false;
    }
};

} // namespace

void installScreenFit()
{
    // The static pointer makes repeated calls harmless; the filter is parented to qApp, which
    // deletes it.
    static ScreenFit* fit = nullptr;
    if (fit)
        return;
    fit = new ScreenFit(qApp);
    qApp->installEventFilter(fit);
}

} // namespace lumiro::ui
