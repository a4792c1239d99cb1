// Windows open whole on the screen: a window larger than the available area
// is made as large as the area, one the program put across an edge is moved
// in, and one that lies within stays as it is.
#include "core/ui/ScreenFit.h"

#include "support/WidgetTest.h"

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using lumiro::ui::fitWithin;

TEST(ScreenFit, AWindowLiesWholeWithinTheAvailableArea)
{
    // A screen of 1600x1000 under a panel of 32 at the top; a frame with a
    // title bar of 30.
    const QRect area(0, 32, 1600, 968);
    const QMargins frame(4, 30, 4, 4);
    const struct {
        const char* what;
        QRect geometry;
        QSize minimum;
        bool placed;
        QRect fitted;
    } cases[] = {
        {"within: unchanged", {100, 100, 800, 600}, {}, true, {100, 100, 800, 600}},
        {"past the bottom: moved up", {100, 100, 900, 900}, {}, true, {100, 96, 900, 900}},
        {"past the right and above the panel: moved in", {1000, 10, 800, 400}, {}, true, {796, 62, 800, 400}},
        {"taller than the area: as tall, its title bar under the panel", {50, 200, 700, 1100}, {}, true,
         {50, 62, 700, 934}},
        {"larger, placed by the window system: made smaller and put in", {0, 0, 2000, 1200}, {}, false,
         {4, 62, 1592, 934}},
        {"placed by the window system, fitting: left where it is", {0, 0, 600, 400}, {}, false, {0, 0, 600, 400}},
        {"a minimum wider than the area: its left edge shows", {300, 100, 1700, 500}, {1700, 300}, true,
         {4, 100, 1700, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitWithin(c.geometry, frame, c.minimum, area, c.placed), c.fitted) << c.what;
}

// The program's windows are fitted as they are shown, wherever they come
// from; a maximised window is the window system's.
TEST(ScreenFit, EveryWindowShownIsFittedIntoItsScreen)
{
    lumiro::ui::installScreenFit();
    QWidget w;
    const QRect area = w.screen()->availableGeometry();
    w.setGeometry(area.left() + 40, area.top() + 40, area.width() * 2, area.height() + 300);
    w.show();
    lumiro::test::settle();
    const QRect shown = w.frameGeometry();
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_GE(shown.width(), area.width() - 50) << "as wide as the screen allows";
}
