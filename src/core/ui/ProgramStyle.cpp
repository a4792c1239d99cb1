#include "ProgramStyle.h"

#include "core/ui/Leaving.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

namespace lumiro::ui {

namespace {

// The platform's style, remembering the extension button's icon of a
// toolbar (made with every toolbar) by its direction. Every other icon and
// drawing is the platform style's own.
class ProgramStyle : public QProxyStyle {
public:
    // `key`: the style the program was started with (the platform's, or
    // the one its command line or environment names).
    explicit ProgramStyle(const QString& key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The horizontal arrow is mirrored right to left.
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        const int key = int(icon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
        auto it = icons_.constFind(key);
        if (it == icons_.constEnd())
            it = icons_.insert(key, QProxyStyle::standardIcon(icon, option, widget));
        return it.value();
    }

private:
    mutable QHash<int, QIcon> icons_;
};

} // namespace

void installProgramStyle()
{
    installScreenFit();
    installDialogEnter();
    if (dynamic_cast<ProgramStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace lumiro::ui
