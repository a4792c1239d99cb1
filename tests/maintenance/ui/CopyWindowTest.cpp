// The copy window, offscreen, opened by its name as the menu opens it: the
// active condominiums offered, the name proposed, the copy made and told, a
// refusal keeping the window open.
#include "maintenance/ui/CopyWindow.h"
#include "maintenance/ui/MaintenanceWindows.h"

#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::maintenance::ui::CopyWindow;

namespace {

class CopyWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userLevel = 5;
        session().userCode = QStringLiteral("1");
        // The session user gets rights on the condominium record, since the copy ends by opening
        // the new condominium in it.
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("Condominio"), 1, 1, 0, 0);
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
        // C3 is created with a fourth argument; the offered list expects only C1 and C2, so C3
        // must be left out.
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Em obras"), QStringLiteral("1"));
        maintenance::ui::registerWindows(registry_);
        // The condominium's record stands in as a window that notes what it
        // was opened on.
        registry_.add(windows::Condominio::name(), [this](const lumiro::ui::WindowRequest& r) -> QWidget* {
            opened_ << r.argumentsAs<windows::Condominio>().codigo + QLatin1Char('/') + r.mode;
            auto* record = new QDialog(r.parent);
            record->setObjectName(windows::Condominio::name());
            return record;
        });
        test::whenModalWindow([](QWidget* w) { return w->objectName() == windows::Condominio::name(); },
                              [](QWidget* w) { w->close(); });
    }
    // Resets the scripted answers so none carry into the next test.
    void TearDown() override { test::prompter().reset(); }
    QString t(int id) { return texto(id, 0); }

    lumiro::ui::WindowRegistry registry_;
    QStringList opened_; // the records opened: code and mode
};
LUMIRO_BOTH_ENGINES(CopyWindowTest);

} // namespace

TEST_P(CopyWindowTest, CopiesTheChosenCondominiumAndStaysOpenForAnother)
{
    QStringList seen;
    QStringList refused;
    QStringList offered;
    QString proposed;
    bool stayedOpen = false;
    test::whenModal<CopyWindow>([&](CopyWindow* w) {
        // Code and name boxes are read at the same index, so each entry pairs a code with its
        // name, e.g. "C2/Edifício Lua".
        for (int i = 0; i < w->codeBox()->count(); ++i)
            offered << w->codeBox()->itemText(i) + QLatin1Char('/') + w->nameBox()->itemText(i);
        // Choosing by name chooses the code too.
        w->nameBox()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt only sends on user choice, so it is
        // emitted here to run the window's name-to-code sync.
        emit w->nameBox()->activated(1);
        // The proposed new name is the chosen name followed by "-Cópia".
        proposed = w->newNameBox()->text();
        EXPECT_EQ(w->codeBox()->currentText(), QStringLiteral("C2"));
        // An existing code: refused, the window stays.
        w->newCodeBox()->setText(QStringLiteral("C1"));
        refused = test::answering(1, [&] { test::child<QPushButton>(w, "btnCopy")->click(); });
        EXPECT_EQ(w->focusWidget(), w->newCodeBox());
        // No code: refused, the focus on the code box too.
        w->newCodeBox()->clear();
        // Focus is moved to Sair first, so focus landing back on the code box proves the refusal
        // put it there.
        test::child<QPushButton>(w, "btnSair")->setFocus();
        refused += test::answering(1, [&] { test::child<QPushButton>(w, "btnCopy")->click(); });
        EXPECT_EQ(w->focusWidget(), w->newCodeBox());
        // The trailing space does not reach the stored code: the row and the opened record are
        // both "N2".
        w->newCodeBox()->setText(QStringLiteral("N2 "));
        seen = test::answering(1, [&] { test::child<QPushButton>(w, "btnCopy")->click(); });
        EXPECT_TRUE(w->stageLabel()->text().isEmpty());
        stayedOpen = w->isVisible();
        test::child<QPushButton>(w, "btnSair")->click();
    });
    lumiro::ui::WindowRequest request;
    request.session = &session();
    // Opened by name through the registry with only a session in the request, the way the menu
    // does it.
    registry_.openModal(QStringLiteral("frmCopia"), request);

    EXPECT_EQ(offered, (QStringList{QStringLiteral("C1/Edifício Sol"), QStringLiteral("C2/Edifício Lua")}));
    EXPECT_EQ(proposed, QStringLiteral("Edifício Lua-Cópia"));
    EXPECT_EQ(refused, (QStringList{t(txt::CondominioJaExistenteEscolhaOutroCodigo), t(txt::NovoCodigoEDePreenchimentoObrigatorio)}));
    EXPECT_EQ(seen, QStringList{t(txt::CopiaDeCondominioEfectuada)});
    EXPECT_TRUE(stayedOpen);
    // The refused copy opened nothing; the new condominium opened in its
    // record, to be altered.
    EXPECT_EQ(opened_, QStringList{QStringLiteral("N2/") + records::modeName(records::Mode::Alter)});
    const auto copy = db().queryOne(QStringLiteral("SELECT Nome, Estado FROM TCondominio WHERE CodCondominio = 'N2'"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(u"Nome"), QStringLiteral("Edifício Lua-Cópia"));
    EXPECT_EQ(copy->text(u"Estado"), QStringLiteral("1"));
}

TEST_P(CopyWindowTest, ANameAnotherCondominiumHoldsIsRefusedOnTheNameBox)
{
    QStringList refused;
    QWidget* focused = nullptr;
    QLineEdit* nameBox = nullptr;
    test::whenModal<CopyWindow>([&](CopyWindow* w) {
        nameBox = w->newNameBox();
        w->newCodeBox()->setText(QStringLiteral("N3"));
        // The new code is free, but the name equals C2's, so the refusal comes from the name
        // check.
        w->newNameBox()->setText(QStringLiteral("Edifício Lua"));
        refused = test::answering(1, [&] { test::child<QPushButton>(w, "btnCopy")->click(); });
        focused = w->focusWidget();
        test::child<QPushButton>(w, "btnSair")->click();
    });
    lumiro::ui::WindowRequest request;
    request.session = &session();
    registry_.openModal(QStringLiteral("frmCopia"), request);

    EXPECT_EQ(refused, QStringList{t(txt::NomeJaExistenteNaoEPermitido)});
    EXPECT_EQ(focused, nameBox);
    EXPECT_TRUE(opened_.isEmpty());
    // No N3 row exists, so the refused copy wrote nothing.
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = 'N3'")));
}
