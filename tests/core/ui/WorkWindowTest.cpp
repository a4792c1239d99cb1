// The working window frame, pinned on a small window of its own: leaving a
// box, the condominium box, the choice of condominiums, the month and year,
// Enter, and an operation run under its cover.
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Leaving.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WorkWindow.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace lumiro;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::typeAndEnter;
using lumiro::ui::WorkProgress;

namespace {

// A working window with the usual criteria and a free box whose Enter the
// window takes.
class ProbeWindow : public ui::WorkWindow {
public:
    explicit ProbeWindow(Session& session)
        : WorkWindow(session, {.objectName = QStringLiteral("frmProva"),
                               .captionText = txt::ProcessamentoPeriodico,
                               .commands = {{txt::Confirmar, QStringLiteral("Confirmar")}},
                               .location = QStringLiteral("4242")})
    {
        scope = addScope({.captionText = txt::Processamento});
        months = addMonthYear();
        outro = new QLineEdit(this);
        outro->setObjectName(QStringLiteral("txtOutro"));
        addRow(outro);
        onEnter(outro, [this] { ++enters; });
        botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QStringLiteral("cmdOutro"));
        addRow(botao);
        connect(botao, &QPushButton::clicked, this, [this] { ++presses; });
    }
    using WorkWindow::body;
    using WorkWindow::perform;

    ui::CondominiumScope* scope = nullptr;
    ui::MonthYearBoxes* months = nullptr;
    QLineEdit* outro = nullptr;
    QPushButton* botao = nullptr;
    int enters = 0;
    int presses = 0;
};

class WorkWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Mar"));
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Lua"), QStringLiteral("3"));
    }
    void TearDown() override { window_.reset(); }

    ProbeWindow* open()
    {
        window_ = std::make_unique<ProbeWindow>(session());
        EXPECT_TRUE(test::activate(window_.get()));
        return window_.get();
    }
    QComboBox* box() { return window_->scope->box()->combo(); }

    std::unique_ptr<ProbeWindow> window_;
};
LUMIRO_BOTH_ENGINES(WorkWindowTest);

} // namespace

// The box lists the active condominiums and reads what is typed or chosen
// with the one acceptance: a condominium that is not active is refused also
// by its list text, the box emptied and the focus kept.
TEST_P(WorkWindowTest, TheCondominiumBoxAcceptsOnlyActiveCondominiums)
{
    open();
    ASSERT_EQ(box()->count(), 2);
    EXPECT_EQ(box()->itemText(0), QStringLiteral("C1 - Sol"));
    QSignalSpy accepted(window_->scope->box(), &ui::CondominiumBox::accepted);

    const struct {
        const char* typed;
        const char* shown;
        const char* warning;
    } cases[] = {
        {"c2", "C2 - Mar", nullptr},
        {"C1 - another name", "C1 - Sol", nullptr},
        {"C3 - Lua", "", "Este condomínio não está activo!"},
        {"C3", "", "Este condomínio não está activo!"},
        {"C9", "", "Registo inexistente!"},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList seen = answering(c.warning ? 1 : 0, [&] { typeAndEnter(box(), QString::fromUtf8(c.typed)); });
        QApplication::processEvents();
        EXPECT_EQ(box()->currentText(), QString::fromUtf8(c.shown));
        if (c.warning) {
            EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.warning)});
            EXPECT_TRUE(box()->hasFocus()) << "the focus stays in the box";
            EXPECT_TRUE(window_->scope->box()->code().isEmpty());
        } else {
            EXPECT_FALSE(box()->hasFocus()) << "Enter moves on";
        }
    }
    ASSERT_GE(accepted.size(), 2);
    EXPECT_EQ(accepted.first().at(0).toString(), QStringLiteral("C2"));

    // A choice from the list is checked at once.
    box()->setCurrentIndex(0);
    emit box()->activated(0);
    EXPECT_EQ(window_->scope->box()->code(), QStringLiteral("C1"));
    EXPECT_EQ(accepted.last().at(0).toString(), QStringLiteral("C1"));
}

// A box of another window's choosing: an empty first entry, its own text for
// an unknown code, a refused text kept, and the keys that clear the choice.
TEST_P(WorkWindowTest, TheBoxTakesTheWindowsOptions)
{
    open();
    auto* combo = new QComboBox(window_.get());
    window_->body()->addWidget(combo);
    auto* other = new ui::CondominiumBox(combo, session(),
                                         {.emptyEntry = true,
                                          .unknownText = txt::CondominioInexistente_10446,
                                          .keepsRefusedText = true,
                                          .clearKeys = {Qt::Key_Backspace}});
    QApplication::processEvents(); // the layout shows the new box
    ASSERT_EQ(combo->count(), 3);
    EXPECT_TRUE(combo->itemText(0).isEmpty());
    const QStringList seen = answering(1, [&] { typeAndEnter(combo, QStringLiteral("XX")); });
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Condomínio inexistente!")});
    EXPECT_EQ(combo->currentText(), QStringLiteral("XX"));
    EXPECT_TRUE(combo->hasFocus());

    EXPECT_TRUE(other->choose(QStringLiteral("C2 - whatever")));
    EXPECT_EQ(combo->currentText(), QStringLiteral("C2 - Mar"));
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->currentText().isEmpty());
}

// A box of the condominium's entries follows the condominium box: refilled
// for another condominium with nothing chosen, left with its choice when the
// same one is checked again, emptied and disabled when none is named.
TEST_P(WorkWindowTest, ADependentBoxIsRefilledOnlyWhenTheCondominiumChanges)
{
    open();
    auto* dependent = new QComboBox(window_.get());
    dependent->setEditable(true);
    window_->body()->addWidget(dependent);
    QStringList filledFor;
    window_->scope->box()->keepsFilled(dependent, [&](const QString& code) {
        filledFor << code;
        dependent->addItem(code + QStringLiteral(" one"));
        dependent->addItem(code + QStringLiteral(" two"));
    });
    QApplication::processEvents();

    const struct {
        const char* typed;
        const char* warning;
        QStringList filled; // every fill so far
        QStringList items;
        bool enabled;
        const char* shown; // the dependent box's text after the check
    } cases[] = {
        {"C1", nullptr, {"C1"}, {"C1 one", "C1 two"}, true, ""},
        {"C1 - Sol", nullptr, {"C1"}, {"C1 one", "C1 two"}, true, "C1 two"},
        {"C2", nullptr, {"C1", "C2"}, {"C2 one", "C2 two"}, true, ""},
        {"C9", "Registo inexistente!", {"C1", "C2"}, {}, false, ""},
        {"C2", nullptr, {"C1", "C2", "C2"}, {"C2 one", "C2 two"}, true, ""},
        {"", nullptr, {"C1", "C2", "C2"}, {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box()->setEditText(QString()); // typing replaces the text, also with nothing
        answering(c.warning ? 1 : 0, [&] { typeAndEnter(box(), QString::fromUtf8(c.typed)); });
        QApplication::processEvents();
        EXPECT_EQ(filledFor, c.filled);
        QStringList items;
        for (int i = 0; i < dependent->count(); ++i)
            items << dependent->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(dependent->isEnabled(), c.enabled);
        EXPECT_EQ(dependent->currentText(), QString::fromUtf8(c.shown));
        // The user's choice, which only a refill takes away.
        if (!c.items.isEmpty())
            dependent->setCurrentIndex(1);
    }
}

// "Lote" lists every active condominium marked, each time it is chosen; the
// window reads the grid with its marks.
TEST_P(WorkWindowTest, TheBatchListsEveryActiveCondominiumMarked)
{
    open();
    ui::CondominiumScope* scope = window_->scope;
    EXPECT_TRUE(scope->individual());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_FALSE(scope->grid()->isVisible());

    child<QRadioButton>(window_.get(), "OptLote")->click();
    EXPECT_FALSE(scope->individual());
    EXPECT_FALSE(box()->isVisible());
    ASSERT_EQ(scope->grid()->rowCount(), 2);
    scope->marks()->setMarked(0, false);
    std::vector<BatchCondominium> rows = scope->batch();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].codigo, QStringLiteral("C1"));
    EXPECT_EQ(rows[1].nome, QStringLiteral("Mar"));
    EXPECT_EQ(markedCodes(rows), QStringList{QStringLiteral("C2")});

    child<QRadioButton>(window_.get(), "optIndividual")->click();
    EXPECT_TRUE(box()->isVisible());
    child<QRadioButton>(window_.get(), "OptLote")->click();
    EXPECT_EQ(markedCodes(scope->batch()), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
}

TEST_P(WorkWindowTest, TheMonthAndYearBoxes)
{
    open();
    ui::MonthYearBoxes* m = window_->months;
    m->propose(QDate(2024, 12, 20));
    EXPECT_EQ(m->mes(), 1);
    EXPECT_EQ(m->ano(), 2025);
    EXPECT_EQ(m->monthName(), QStringLiteral("Janeiro"));
    QSignalSpy changed(m, &ui::MonthYearBoxes::changed);

    for (const char* refused : {"1900", "2100"}) {
        SCOPED_TRACE(refused);
        const QStringList seen = answering(1, [&] { typeAndEnter(m->yearBox(), QString::fromLatin1(refused)); });
        EXPECT_EQ(seen, QStringList{QStringLiteral("Ano inválido!")});
        QApplication::processEvents();
        EXPECT_TRUE(m->yearBox()->hasFocus());
    }
    EXPECT_EQ(changed.size(), 0);
    answering(0, [&] { typeAndEnter(m->yearBox(), QStringLiteral("2099")); });
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(m->ano(), 2099);
    m->set(0, 0);
    EXPECT_EQ(m->mes(), 0);
    EXPECT_EQ(m->yearBox()->maskedText(), QStringLiteral("____"));
}

// Enter moves on as Tab, except in a box whose Enter the window takes and
// on a command button, which it presses.
TEST_P(WorkWindowTest, EnterMovesOnOrRunsTheBoxsAction)
{
    open();
    window_->outro->setFocus();
    QTest::keyClick(window_->outro, Qt::Key_Return);
    EXPECT_EQ(window_->enters, 1);
    EXPECT_TRUE(window_->outro->hasFocus());
    window_->months->monthBox()->setFocus();
    QTest::keyClick(window_->months->monthBox(), Qt::Key_Return);
    EXPECT_TRUE(window_->months->yearBox()->hasFocus());
    window_->botao->setFocus();
    QTest::keyClick(window_->botao, Qt::Key_Return);
    EXPECT_EQ(window_->presses, 1);
    EXPECT_TRUE(window_->botao->hasFocus());
}

// Over a batch the progress bar is application-modal and its cancel reaches
// the operation; the cover is gone before a failure is reported, and a
// second press while the operation works does nothing.
TEST_P(WorkWindowTest, TheOperationRunsUnderItsCover)
{
    ProbeWindow* w = open();
    std::optional<int> result = w->perform<int>(WorkProgress::Kind::Bar, [w](WorkProgress& progress) {
        EXPECT_TRUE(progress.step(0, 3));
        auto* bar = w->findChild<QProgressDialog*>(QStringLiteral("frmProgresso"));
        EXPECT_TRUE(bar && bar->isVisible() && bar->windowModality() == Qt::ApplicationModal);
        EXPECT_TRUE(w->working());
        EXPECT_FALSE(w->perform<int>(WorkProgress::Kind::Notice, [](WorkProgress&) { return 1; }));
        if (bar)
            bar->cancel();
        EXPECT_FALSE(progress.step(1, 3)) << "cancelled";
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(w->working());
    EXPECT_EQ(w->findChild<QProgressDialog*>(QStringLiteral("frmProgresso")), nullptr);

    bool coveredWhileSaid = true;
    test::prompter().arm({QString(), {}, [&] { coveredWhileSaid = !w->isEnabled(); }});
    result = w->perform<int>(WorkProgress::Kind::Notice, [w](WorkProgress& progress) -> int {
        progress.working();
        EXPECT_FALSE(w->isEnabled()) << "the notice covers the window";
        throw std::runtime_error("disco cheio");
    });
    test::prompter().disarm();
    EXPECT_FALSE(result);
    EXPECT_FALSE(coveredWhileSaid);
    ASSERT_FALSE(test::prompter().shown().empty());
    EXPECT_TRUE(test::prompter().shown().back().text.startsWith(QStringLiteral("Erro 4242"))) 
        << test::prompter().shown().back().text.toStdString();
    EXPECT_TRUE(w->isEnabled());
}

// The hook itself: a box left for another control is checked; leaving for a
// pop-up or while checks are paused is not; a refused box gets the focus back.
TEST(Leaving, TheBoxLeftIsCheckedOnceAndARefusalKeepsTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    layout->addWidget(a);
    layout->addWidget(b);
    int checks = 0;
    bool accept = true;
    ui::onLeave(a, [&] {
        ++checks;
        return accept;
    });
    ASSERT_TRUE(test::activate(&window));

    a->setFocus();
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(checks, 1) << "left unchanged, it is checked again";
    a->setFocus();
    b->setFocus(Qt::PopupFocusReason);
    EXPECT_EQ(checks, 1) << "a pop-up is not leaving";
    a->setFocus();
    {
        const ui::LeaveChecksPaused paused;
        b->setFocus();
    }
    EXPECT_EQ(checks, 1);

    accept = false;
    a->setFocus();
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(checks, 2);
    QApplication::processEvents();
    EXPECT_TRUE(a->hasFocus()) << "refused: the focus returns";
    EXPECT_EQ(checks, 2) << "the window's own move is not checked";
    a->setEnabled(false);
    EXPECT_EQ(checks, 2);
}
