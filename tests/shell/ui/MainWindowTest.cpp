#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/ExitDialog.h"
#include "shell/ui/MainWindow.h"
#include "../ShellFixtures.h"
#include "support/Captions.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell::ui;

namespace {

// Windows of later subsystems, played by plain windows that record how they
// were opened. Modal ones close themselves at once.
struct Opened {
    // The registered name of the window that was asked for.
    QString window;
    // The mode string the command passed in its request.
    QString mode;
    // The rights row the request carried, if any. The tests read inserir and alterar from it.
    std::optional<rights::RightsRow> rights;
};

// Adds a factory to the registry that logs each request into `log`, which is captured by reference
// and so must outlive any call to the factory.
void registerStandIn(lumiro::ui::WindowRegistry& registry, const QString& name, bool modal, std::vector<Opened>& log)
{
    registry.add(name, [name, modal, &log](const lumiro::ui::WindowRequest& r) -> QWidget* {
        log.push_back({name, r.mode, r.rights});
        if (modal) {
            auto* dialog = new QDialog(r.parent);
            // Accepting on the first event-loop pass lets a modal open return at once, so the test
            // goes on without a human.
            QTimer::singleShot(0, dialog, &QDialog::accept);
            return dialog;
        }
        auto* w = new QWidget(r.parent, Qt::Window);
        // Named after the window so it can be told apart by object name.
        w->setObjectName(name);
        return w;
    });
}

} // namespace

class MainWindowTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        // Ana has a Pagador row without the consult right (first value 0) and a Despesa row with
        // it.
        test::setRights(db(), QStringLiteral("2"), QStringLiteral("Pagador"), 0, 1, 1, 1);
        test::setRights(db(), QStringLiteral("2"), QStringLiteral("Despesa"), 1, 1, 0, 0);
        // Removing the administrator's Lancamentos row makes the administrator test rely on level
        // 5 alone.
        db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = '1' AND Menu = 'Lancamentos'"));
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = 'Gestão Predial, Lda.'"));
        for (const char* name : {"frmPagadores", "frmRubricas", "frmAgendas"})
            registerStandIn(registry_, QString::fromLatin1(name), true, opened_);
        for (const char* name : {"FrmLancamentos", "frmDespesas", "FrmPagDespesas"})
            registerStandIn(registry_, QString::fromLatin1(name), false, opened_);
    }
    void loginAs(const QString& code, const QString& name, int level)
    {
        // Sets the session as a login would, without going through the login window.
        session().userCode = code;
        session().userName = name;
        session().userLevel = level;
    }
    std::unique_ptr<MainWindow> open()
    {
        auto w = std::make_unique<MainWindow>(session(), registry_);
        w->show();
        return w;
    }
    lumiro::ui::WindowRegistry registry_;
    std::vector<Opened> opened_;
};
LUMIRO_BOTH_ENGINES(MainWindowTest);

TEST_P(MainWindowTest, ShowsVersionUserCompanyEveryMenuAndTheSideBar)
{
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    auto w = open();
    // The title carries the program name and version.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Lumiro 2.11.3"));
    EXPECT_EQ(test::child<QLabel>(w.get(), "StatusUtilizador")->text(), QStringLiteral("Ana"));
    EXPECT_EQ(test::child<QLabel>(w.get(), "StatusUtilizador")->toolTip(), QStringLiteral("Ana"));
    EXPECT_EQ(test::child<QLabel>(w.get(), "StatusEmpresa")->text(), QStringLiteral("Gestão Predial, Lda."));

    QStringList tops;
    for (QAction* a : w->menuBar()->actions())
        tops << a->text();
    EXPECT_EQ(tops, (QStringList{QStringLiteral("&Ficheiros"), QStringLiteral("&Processamentos"),
                                 QStringLiteral("&Valores"), QStringLiteral("&Listagens"),
                                 QStringLiteral("&Ocorrências"), QStringLiteral("&Contas bancárias"),
                                 QStringLiteral("&Utilitários"), QStringLiteral("&Ajuda")}));
    // The side bar holds all its entries, registered or not.
    EXPECT_EQ(w->sideBar()->count(), 22);

    // A window that nobody registered yet: its command is disabled and says why.
    QAction* condominios = w->action(QStringLiteral("Condominios"));
    ASSERT_NE(condominios, nullptr);
    EXPECT_FALSE(condominios->isEnabled());
    EXPECT_EQ(condominios->toolTip(), lumiro::ui::WindowRegistry::unavailableText());
    // The side bar entry for an unregistered window is disabled the same way.
    EXPECT_FALSE(w->sideBar()->item(0)->flags() & Qt::ItemIsEnabled);
    // Registered windows and the commands without a window are enabled.
    EXPECT_TRUE(w->action(QStringLiteral("Pagadores"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("Sair"))->isEnabled());
    EXPECT_EQ(w->action(QStringLiteral("Despesas"))->shortcut(), QKeySequence(Qt::Key_F3));
    // Entry 13 is enabled, unlike entry 0.
    EXPECT_TRUE(w->sideBar()->item(13)->flags() & Qt::ItemIsEnabled); // Condóminos
}

TEST_P(MainWindowTest, ARowWithoutTheConsultRightDoesNotOpenTheWindow)
{
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    auto w = open();
    QString seen;
    test::answerNextMessageBox(&seen);
    // Without the consult right the command shows the refusal and nothing is logged as opened.
    w->runCommand(QStringLiteral("Pagadores"));
    EXPECT_EQ(seen, texto(txt::NaoTemPermissoesParaEsteMenu));
    EXPECT_TRUE(opened_.empty());

    // The same command from the side bar.
    test::answerNextMessageBox(&seen);
    seen.clear();
    QListWidget* bar = w->sideBar();
    QListWidgetItem* pagadores = bar->item(13);
    // A list item is not a widget, so the click goes to the viewport at the centre of the item's
    // rectangle.
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(pagadores).center());
    EXPECT_EQ(seen, texto(txt::NaoTemPermissoesParaEsteMenu));
    EXPECT_TRUE(opened_.empty());

    // With the consult right the list opens and gets the row's rights.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Pagador"), 1, 0, 1, 0);
    w->runCommand(QStringLiteral("Pagadores"));
    ASSERT_EQ(opened_.size(), 1u);
    ASSERT_TRUE(opened_[0].rights);
    EXPECT_TRUE(opened_[0].rights->inserir);
    // The window gets the values of the row: inserir set, alterar not.
    EXPECT_FALSE(opened_[0].rights->alterar);
}

// A user who may only consult budgets is refused the budget window, from
// the menu and from the side bar, with the budgets' own words.
TEST_P(MainWindowTest, AConsultOnlyUserIsToldWhyTheBudgetsDoNotOpen)
{
    registerStandIn(registry_, QStringLiteral("frmOrcamentos"), false, opened_);
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    // The budget row grants only consult, which is not enough for the budget window.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Orcamento"), 1, 0, 0, 0);
    auto w = open();
    QString seen;
    test::answerNextMessageBox(&seen);
    w->runCommand(QStringLiteral("Orcamentos"));
    // Budgets refuse with their own message, not the general permission text.
    EXPECT_EQ(seen, texto(txt::OUtilizadorNaoTemPermissaoPara_11555));
    seen.clear();
    test::answerNextMessageBox(&seen);
    QListWidget* bar = w->sideBar();
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(bar->item(1)).center());
    EXPECT_EQ(seen, texto(txt::OUtilizadorNaoTemPermissaoPara_11555));
    EXPECT_TRUE(opened_.empty());

    // With the third right added, the budget window opens.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Orcamento"), 1, 0, 1, 0);
    w->runCommand(QStringLiteral("Orcamentos"));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].window, QStringLiteral("frmOrcamentos"));
}

TEST_P(MainWindowTest, AnAdministratorOpensLevelFiveWindowsWithoutARow)
{
    // Level 5 opens windows even though SetUp deleted this user's Lancamentos row.
    loginAs(QStringLiteral("1"), QStringLiteral("Quelbar"), 5);
    auto w = open();
    w->runCommand(QStringLiteral("Lancamentos"));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].window, QStringLiteral("FrmLancamentos"));
    // The registry keeps the open window, so the test can close it before the next user tries.
    ASSERT_NE(registry_.openInstance(QStringLiteral("FrmLancamentos")), nullptr);

    // Another user needs a row: "Registo inexistente!", then the refusal.
    registry_.openInstance(QStringLiteral("FrmLancamentos"))->close();
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    QStringList seen;
    // Two answers, because the refusal comes as two messages in turn.
    test::answerMessageBoxes(&seen, {QString(), QString()});
    w->runCommand(QStringLiteral("Lancamentos"));
    EXPECT_EQ(seen, (QStringList{texto(txt::RegistoInexistente), texto(txt::NaoTemPermissoesParaEsteMenu)}));
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_P(MainWindowTest, AWorkingWindowOpensOnceAndKeepsItsMode)
{
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    auto w = open();
    w->runCommand(QStringLiteral("Despesas"));
    ASSERT_EQ(opened_.size(), 1u);
    // The command passes its mode along to the window it opens.
    EXPECT_EQ(opened_[0].mode, QStringLiteral("despesas"));
    QWidget* expenses = registry_.openInstance(QStringLiteral("frmDespesas"));
    ASSERT_NE(expenses, nullptr);

    // The revenue command brings the open window forward in its mode.
    w->runCommand(QStringLiteral("ReceitasExtra"));
    w->runCommand(QStringLiteral("Despesas"));
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(registry_.openInstance(QStringLiteral("frmDespesas")), expenses);

    expenses->close();
    // Lets the close finish before the next command, so the registry no longer counts the window
    // as open.
    test::settle();
    w->runCommand(QStringLiteral("ReceitasExtra"));
    ASSERT_EQ(opened_.size(), 2u);
    // A new instance opens, this time in the revenue mode.
    EXPECT_EQ(opened_[1].mode, QStringLiteral("receitas"));
}

TEST_P(MainWindowTest, ClosingAsAnAdministratorOffersTheExitDialog)
{
    loginAs(QStringLiteral("1"), QStringLiteral("Quelbar"), 5);
    auto w = open();
    QSignalSpy exits(w.get(), &MainWindow::exitRequested);

    // Starts true so the check below fails if the dialog callback never ran.
    bool backupEnabled = true;
    test::whenModal<ExitDialog>([&backupEnabled](ExitDialog* d) {
        backupEnabled = test::child<QPushButton>(d, "CmdEfectuarCopiasSeg")->isEnabled();
        test::child<QPushButton>(d, "CMDCancelar")->click();
    });
    // Cancelling the dialog keeps the main window open and emits no exitRequested.
    w->close();
    EXPECT_FALSE(backupEnabled); // the backup window comes later
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(exits.count(), 0);

    test::whenModal<ExitDialog>([](ExitDialog* d) { test::child<QPushButton>(d, "CMDFechar")->click(); });
    // The Sair command goes through the same dialog, and Fechar ends with one exitRequested and
    // the window hidden.
    w->runCommand(QStringLiteral("Sair"));
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(w->isVisible());
}

// The exit dialog tells how to make a backup before leaving only while its
// backup button can open the backup window, and shows its captions whole.
TEST_P(MainWindowTest, TheExitDialogOffersOnlyWhatItCanDo)
{
    loginAs(QStringLiteral("1"), QStringLiteral("Quelbar"), 5);
    const struct {
        bool backupWindow;
        int instructions;
    } cases[] = {{false, txt::SePretenderMesmoSairDoPrograma_12861}, {true, txt::SePretenderMesmoSairDoPrograma_11960}};
    for (const auto& c : cases) {
        // A registry of its own for each case, so the backup window is present only where the case
        // asks.
        lumiro::ui::WindowRegistry registry;
        if (c.backupWindow)
            registerStandIn(registry, QStringLiteral("frmBackup"), true, opened_);
        ExitDialog dialog(session(), registry);
        dialog.show();
        // Sizes are only final once the dialog is on screen, so the test stops if it never becomes
        // exposed.
        ASSERT_TRUE(test::exposed(&dialog));
        EXPECT_EQ(test::child<QLabel>(&dialog, "Labels1")->text(), texto(c.instructions)) << c.backupWindow;
        // Each text is whole: every label as tall as its wrapped lines, each
        // button's caption within the room its style leaves for it.
        for (const char* name : {"Labels0", "Labels2", "Labels1"}) {
            auto* label = test::child<QLabel>(&dialog, name);
            // A label shorter than its height for its width would cut off wrapped lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
        }
        for (const char* name : {"CmdEfectuarCopiasSeg", "CMDCancelar", "CMDFechar"}) {
            auto* button = test::child<QPushButton>(&dialog, name);
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            // The room the style leaves for the caption inside the button's frame. The caption's
            // width must fit in it.
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_GE(room.width(), button->fontMetrics().horizontalAdvance(button->text())) << name;
        }
        // The backup button is enabled only when a backup window is registered.
        EXPECT_EQ(test::child<QPushButton>(&dialog, "CmdEfectuarCopiasSeg")->isEnabled(), c.backupWindow);
    }
}

TEST_P(MainWindowTest, AUserWithoutBackupRightsLeavesAtOnce)
{
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    auto w = open();
    QSignalSpy exits(w.get(), &MainWindow::exitRequested);
    QString seen;
    test::answerNextMessageBox(&seen);
    w->close();
    // A user without backup rights gets the missing-row message and then leaves with no exit
    // dialog.
    EXPECT_EQ(seen, texto(txt::RegistoInexistente));
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_P(MainWindowTest, GreetingOffersTodaysTasksAndWarnsOfRepeatedHeadings)
{
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Agenda"), 1, 0, 0, 0);
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Rubrica"), 1, 1, 0, 0);
    // A fixed date, so the agenda row inserted for it is the task found for "today".
    const QDate today(2024, 5, 2);
    db().exec(QStringLiteral("UPDATE TSetup SET AvisoAgenda = 'G'"));
    db().exec(QStringLiteral("INSERT INTO TAgenda (Data, CodGestor) VALUES (?, '2')"), {today});
    db().exec(QStringLiteral("INSERT INTO TRubrica (Nome) VALUES ('Limpeza')"));
    // Two headings that differ only in case produce the repeated-headings warning.
    db().exec(QStringLiteral("INSERT INTO TRubrica (Nome) VALUES ('LIMPEZA')"));
    auto w = open();

    // The question, then the warning once the agenda has closed.
    QStringList seen;
    // "Sim" answers the tasks question. The empty answer closes the warning that follows.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    w->greet(today);
    ASSERT_EQ(seen.size(), 2);
    const QString question = seen[0];
    const QString warning = seen[1];
    EXPECT_EQ(question, texto(txt::ExistemTarefasAgendadasPretendeVisualiza));
    EXPECT_TRUE(warning.contains(QStringLiteral(" - Limpeza"), Qt::CaseInsensitive)) << warning.toStdString();
    // The agenda opens first, in its tasks mode, and the headings window follows with the Rubrica
    // rights: alterar set, inserir not.
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[0].window, QStringLiteral("frmAgendas"));
    EXPECT_EQ(opened_[0].mode, QStringLiteral("tarefas"));
    EXPECT_EQ(opened_[1].window, QStringLiteral("frmRubricas"));
    ASSERT_TRUE(opened_[1].rights);
    EXPECT_TRUE(opened_[1].rights->alterar);
    EXPECT_FALSE(opened_[1].rights->inserir);
}

TEST_P(MainWindowTest, MenusSpeakTheUsersLanguage)
{
    loginAs(QStringLiteral("2"), QStringLiteral("Ana"), 3);
    session().languageOffset = kSpanishOffset;
    auto w = open();
    EXPECT_EQ(w->menuBar()->actions().first()->text(), texto(txt::Ficheiros, kSpanishOffset));
    EXPECT_EQ(w->action(QStringLiteral("Despesas"))->text(), texto(txt::Despesas, kSpanishOffset));
    EXPECT_EQ(w->sideBar()->item(0)->text(), texto(txt::Condominios_10410, kSpanishOffset));
    // Collects any caption still in Portuguese. With the Spanish offset none may remain.
    EXPECT_EQ(test::portugueseCaptions(w.get()), QStringList());
}
