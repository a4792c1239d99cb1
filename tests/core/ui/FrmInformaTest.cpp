#include "core/ui/FrmInforma.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumiro;

// The notice covers its window while work runs: the window disabled, the
// hourglass on; a message box of the work has the window back while it is
// open; whatever way the work ends, the window is given back.
TEST(FrmInforma, CoversItsWindowAndStepsAsideForTheWorksMessages)
{
    QWidget window;
    auto* button = new QPushButton(&window);
    window.show();
    {
        ui::FrmInforma notice(10000);
        notice.iniciaForm(button);
        EXPECT_TRUE(notice.isLoaded());
        EXPECT_TRUE(notice.isVisible());
        EXPECT_FALSE(notice.isModal());
        EXPECT_FALSE(notice.windowFlags() & Qt::WindowStaysOnTopHint) << "over its own window only";
        EXPECT_FALSE(button->isEnabled());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(notice.message(), texto(txt::PorFavorAguarde_11738, 10000) + QLatin1Char('\n')
                                        + texto(txt::ProcessandoInformacao, 10000));
        {
            const ui::FrmInforma::Pause pause(&notice);
            EXPECT_TRUE(button->isEnabled());
            EXPECT_FALSE(notice.isVisible());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
        EXPECT_TRUE(notice.isVisible());
        EXPECT_FALSE(button->isEnabled());
        // The work ends by a failure: the notice goes with it.
    }
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A pause of no notice, or of one not shown, does nothing.
    ui::FrmInforma idle;
    { const ui::FrmInforma::Pause none(nullptr); }
    { const ui::FrmInforma::Pause notShown(&idle); }
    EXPECT_FALSE(idle.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
