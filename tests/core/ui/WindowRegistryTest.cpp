// Windows opened through the registry stay above the window that opened
// them, whether their factory gave them that window as parent or not.
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QWindow>

#include <gtest/gtest.h>

using namespace lumiro;

TEST(WindowRegistry, AWindowOpenedFromAnotherIsTiedToItAsItsOwner)
{
    Session session;
    ui::WindowRegistry registry;
    registry.add(QStringLiteral("comPai"), [](const ui::WindowRequest& r) -> QWidget* {
        return new QWidget(r.parent, Qt::Window);
    });
    registry.add(QStringLiteral("semPai"), [](const ui::WindowRequest&) -> QWidget* {
        return new QWidget(nullptr, Qt::Window);
    });
    QWidget opener;
    auto* box = new QWidget(&opener); // the window is opened from a box of the opener
    ASSERT_TRUE(test::activate(&opener));
    for (const char* name : {"comPai", "semPai"}) {
        SCOPED_TRACE(name);
        QWidget* w = registry.openModeless(QString::fromLatin1(name), {&session, box, QString(), {}, std::nullopt});
        ASSERT_TRUE(w);
        const QPointer<QWidget> guard(w);
        test::settle();
        // The window system keeps a window above its owner only for a
        // dialog-type window that names it (WM_TRANSIENT_FOR on X11).
        EXPECT_EQ(w->windowType(), Qt::Dialog);
        EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        ASSERT_TRUE(w->windowHandle());
        EXPECT_EQ(w->windowHandle()->transientParent(), opener.windowHandle());
        // Activating the owner leaves it open in front.
        EXPECT_TRUE(test::activate(&opener));
        EXPECT_TRUE(w->isVisible());
        w->close();
        test::settle();
        EXPECT_TRUE(guard.isNull()) << "closed for good";
    }
}
