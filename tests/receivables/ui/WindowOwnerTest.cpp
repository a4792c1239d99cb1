// The lists the main window opens stay above it: a click on the main
// window does not hide them behind it.
#include "ReceivingWindowFixture.h"

#include <QWindow>

using namespace lumiro;

namespace {

class WindowOwnerTest : public test::receiving::ReceivingWindowTest {};

} // namespace

LUMIRO_BOTH_ENGINES(WindowOwnerTest);

TEST_P(WindowOwnerTest, AListOpenedFromTheMainWindowStaysAboveIt)
{
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Aviso"), 1, 1, 1, 1);
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Credito"), 1, 1, 1, 1);
    main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
    ASSERT_TRUE(test::activate(main_.get()));
    const struct {
        const char* command;
        const char* window;
    } opened[] = {{"Avisos", "frmAvisos"}, {"Creditos", "frmCreditos"}, {"RecebimentosFraccao", "frmRecebimentos"}};
    for (const auto& o : opened) {
        SCOPED_TRACE(o.command);
        main_->runCommand(QString::fromLatin1(o.command));
        test::settle();
        QWidget* w = registry_.openInstance(QString::fromLatin1(o.window));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->windowHandle());
        // Owned by the main window, as the window system's dialogs are, so
        // that the window system keeps it in front of the main window.
        EXPECT_EQ(w->windowHandle()->transientParent(), main_->windowHandle());
        EXPECT_EQ(w->windowType(), Qt::Dialog);
        EXPECT_TRUE(test::activate(main_.get()));
        EXPECT_TRUE(w->isVisible());
    }
}
