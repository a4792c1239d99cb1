// The repair window, offscreen, opened by its name as the menu opens it: the
// repair told and the window closed; another program holding the databases
// told with the window kept open.
#include "maintenance/ui/MaintenanceWindows.h"
#include "maintenance/ui/RepairWindow.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::maintenance::ui::RepairWindow;

namespace {

class RepairWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userLevel = 5;
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        maintenance::ui::registerWindows(registry_);
    }
    void TearDown() override { test::prompter().reset(); }
    // Opens the window by name, presses "Reparar" and answers its message.
    QStringList repair(bool* stayedOpen)
    {
        QStringList seen;
        test::whenModal<RepairWindow>([&](RepairWindow* w) {
            // "Clique no botão 'Reparar' acima": the toolbar stands above the texts.
            auto* tarefas = test::child<QToolBar>(w, "Tarefas");
            EXPECT_LT(tarefas->geometry().bottom(), test::child<QLabel>(w, "Labels2")->geometry().top());
            seen = test::answering(1, [&] { test::cmd(w, "Reparar")->trigger(); });
            *stayedOpen = w->isVisible();
            if (*stayedOpen)
                test::cmd(w, "Sair")->trigger();
        });
        lumiro::ui::WindowRequest request;
        request.session = &session();
        registry_.openModal(QStringLiteral("frmRepararBd"), request);
        return seen;
    }

    lumiro::ui::WindowRegistry registry_;
};
LUMIRO_BOTH_ENGINES(RepairWindowTest);

} // namespace

TEST_P(RepairWindowTest, RepairsAndClosesOrTellsWhyNotAndStays)
{
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the server keeps its own files";
    bool stayedOpen = true;
    EXPECT_EQ(repair(&stayedOpen), QStringList{texto(txt::BaseDeDadosReparada, 0)});
    EXPECT_FALSE(stayedOpen);
    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 1);

    const auto other = test::secondSession(folder(), QStringLiteral("02"));
    EXPECT_EQ(repair(&stayedOpen), QStringList{texto(txt::NaoFoiPossivelEfectuarEstaOperacao, 0) + QLatin1Char('\n')
                                               + texto(txt::AntesDeContinuarVerifiqueQueO, 0)});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(session().isOpen());
}
