// The windows of a budget's shares driven offscreen: from the budget window
// through the headings list and a new heading to the launch into the
// fractions' quotas; the heading window's comparison box; the list's
// delete, manual split and read-only mode; the reserve fund; the launch
// window of a past exercise.
#include "budgets/BudgetFixtures.h"
#include "budgets/ui/BudgetWindow.h"
#include "budgets/ui/BudgetWindows.h"
#include "budgets/ui/BudgetedHeadingWindow.h"
#include "budgets/ui/FractionSplitWindow.h"
#include "budgets/ui/HeadingsListWindow.h"
#include "budgets/ui/LaunchWindow.h"
#include "budgets/ui/ReserveFundWindow.h"
#include "budgets/ui/ValueGrid.h"
#include "budgets/ui/ZoneGrid.h"

#include "core/ui/DataGrid.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainWindow.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::ui::BudgetedHeadingWindow;
using lumiro::budgets::ui::BudgetWindow;
using lumiro::budgets::ui::FractionSplitWindow;
using lumiro::budgets::ui::HeadingsListWindow;
using lumiro::budgets::ui::LaunchWindow;
using lumiro::budgets::ui::ReserveFundWindow;
using lumiro::budgets::ui::ZoneGrid;
using lumiro::test::answering;
using lumiro::test::typeAndEnter;

namespace {

// Fixture shared by the share-window tests. seed() builds one condominium C1 with zone A at 600
// per-mille holding fractions 1 and 2, zone B at 400 holding fraction 3, a 2024 budget with a zone
// row for each zone, and the heading Limpeza. Tests either open the budget window from the menu
// with open(), or build a window on their own from a context made by context().
class BudgetSharesWindowsTest : public test::EngineTest {
protected:
    // The trailing number of each zone matches how many fractions are added to it, and the
    // fraction quotas of 300, 300 and 400 split each zone's per-mille among its fractions. The
    // launch test relies on these quotas: 600 over two quotas of 300 gives 300 per fraction.
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        session().userName = QStringLiteral("Ana");
        session().userLevel = 3;
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        addCondominium(db(), {.counter = false});
        zoneA = addZone(db(), c1, {QStringLiteral("Bloco A"), eur("600"), 2});
        zoneB = addZone(db(), c1, {QStringLiteral("Bloco B"), eur("400"), 1});
        addBudgetFraction(db(), c1, {QStringLiteral("   1"), zoneA, eur("300")});
        addBudgetFraction(db(), c1, {QStringLiteral("   2"), zoneA, eur("300")});
        addBudgetFraction(db(), c1, {QStringLiteral("   3"), zoneB, eur("400")});
        orc = addBudget(db(), c1, 2024);
        // Each zone row gets twelve S marks in both its budget and its reserve-fund month masks,
        // so both zones take part in every month.
        for (std::int64_t z : {zoneA, zoneB})
            addZoneRow(db(), orc, z, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));
        limpeza = addHeading(db(), QStringLiteral("Limpeza"), 1);
        // The windows are registered here so that open() can look up "frmOrcamentos" and the
        // budget window's commands can open their child windows.
        budgets::ui::registerWindows(registry_);
    }
    // Resetting the prompter drops answers a test queued but never used, so they cannot answer the
    // next test's message boxes. Resetting main_ destroys the main window, which is also the
    // parent that context() gives to each BudgetContext.
    void TearDown() override
    {
        test::prompter().reset();
        main_.reset();
    }

    // The budget window from the menu, showing the exercise's budget.
    BudgetWindow* open(const QString& exercise = {})
    {
        // The main window must exist and be shown before runCommand, because the menu command
        // opens the budget window, which is then fetched from the registry.
        main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
        main_->show();
        main_->runCommand(QStringLiteral("Orcamentos"));
        auto* w = qobject_cast<BudgetWindow*>(registry_.openInstance(QStringLiteral("frmOrcamentos")));
        EXPECT_TRUE(w);
        if (!w)
            return nullptr;
        // The window is made active so that the keys typed offscreen reach its widgets.
        QApplication::setActiveWindow(w);
        // Typing the condominium code and pressing Enter picks C1. With no exercise typed, the
        // window shows the condominium's current budget, which is the seeded 2024 one.
        typeAndEnter(test::child<QComboBox>(w, "cmbCondominio"), c1);
        if (!exercise.isEmpty())
            typeAndEnter(test::child<QWidget>(w, "mkbPeriodo"), exercise);
        return w;
    }
    // The budget window's context, for a window opened on its own.
    budgets::BudgetContext* context(int periodo = 2024, const QString& fr = QStringLiteral("M"))
    {
        // main_ must be set before this call, since the context is parented to it. When periodo
        // differs from the exercise year 2024, the budget counts as a past exercise. For example,
        // context(2023) makes the headings list read-only. With fr "P", the reserve fund is 10
        // percent of the budget, so a fraction value of 90 becomes 9.
        auto* c = new budgets::BudgetContext(main_.get());
        budgets::ShownBudget b;
        b.codOrcamento = orc;
        b.codCondominio = c1;
        b.exercicio = 2024;
        b.periodo = periodo;
        b.fr = fr;
        b.frPerc = eur("10");
        c->setBudget(b);
        return c;
    }
    // Collects the texts of one column, from the top row to the bottom row.
    static QStringList column(const lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // The single click comes first because the view only accepts a double click on the cell that
    // was pressed beforehand.
    static void doubleClick(lumiro::ui::DataGrid* grid, int r, int c)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(r, c));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Returns the quota of each fraction as money text, ordered by fraction code, so the three
    // seeded fractions give three entries.
    QStringList quotas()
    {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT QuotaOrc FROM TFraccao ORDER BY CodFraccao")))
            out << r.money(u"QuotaOrc").asTyped();
        return out;
    }
    // The SQL runs with the budget code bound as its only parameter and must select a column named
    // Valor.
    QStringList stored(const char* sql)
    {
        QStringList out;
        for (const db::Row& r : db().query(QString::fromLatin1(sql), {orc}))
            out << r.money(u"Valor").asTyped();
        return out;
    }

    // These codes are filled in by seed() and used by the tests to check rows and combo keys.
    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
    std::int64_t orc = 0;
    std::int64_t limpeza = 0;
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<shell::ui::MainWindow> main_;
};

} // namespace

TEST_P(BudgetSharesWindowsTest, FromTheBudgetWindowAHeadingIsSavedAndLaunchedIntoTheQuotas)
{
    // open() with no exercise shows the 2024 budget, on which the Rubricas command is enabled.
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->command(BudgetWindow::Rubricas)->isEnabled());

    bool listed = false;
    bool inserted = false;
    QStringList seen;
    // whenModal has to be armed before the trigger that opens the window, because the trigger
    // blocks until the modal window closes. The nested handler is likewise armed before Inserir.
    test::whenModal<HeadingsListWindow>([&](HeadingsListWindow* list) {
        listed = true;
        EXPECT_TRUE(list->toolbar()->isVisibleTo(list));
        // No heading rows are seeded, so the list starts empty.
        EXPECT_EQ(list->grid()->rowCount(), 0);
        test::whenModal<BudgetedHeadingWindow>([&](BudgetedHeadingWindow* h) {
            inserted = true;
            QApplication::setActiveWindow(h);
            // A window opened by Inserir is in insert mode rather than altering an existing
            // heading.
            EXPECT_FALSE(h->altering());
            typeAndEnter(h->headingBox(), QStringLiteral("Limpeza"));
            EXPECT_EQ(h->headingBox()->key(), limpeza);
            // The annual value left with Enter gives it to every zone by per-mille.
            typeAndEnter(h->valueBox(), QStringLiteral("1000"));
            // With a total per-mille of 1000, zone A gets 1000 × 600 / 1000 = 600 and zone B gets
            // 400.
            EXPECT_EQ(h->grid()->values(), (QStringList{QStringLiteral("600"), QStringLiteral("400")}));
            // One answer is queued for the single message box that the save shows, and its text is
            // recorded in seen.
            test::answerMessageBoxes(&seen, {QString()});
            h->task(BudgetedHeadingWindow::Gravar)->trigger();
            EXPECT_FALSE(h->isVisible());
        });
        list->command(HeadingsListWindow::Inserir)->trigger();
        // The list shows the heading by zone.
        EXPECT_EQ(list->grid()->rowCount(), 1);
        EXPECT_EQ(list->grid()->text(0, HeadingsListWindow::Nome), QStringLiteral("Limpeza"));
        EXPECT_EQ(list->grid()->text(0, HeadingsListWindow::FirstZone), QStringLiteral("600"));
        EXPECT_EQ(list->grid()->text(0, HeadingsListWindow::FirstZone + 1), QStringLiteral("400"));
        list->reject();
    });
    w->command(BudgetWindow::Rubricas)->trigger();
    ASSERT_TRUE(listed);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Rubrica lançada!")});
    // The budget window shows the budget again.
    EXPECT_EQ(w->zoneGrid()->text(0, ZoneGrid::ValProp), QStringLiteral("600"));
    EXPECT_EQ(w->headingsGrid()->rowCount(), 1);

    bool launchedWindow = false;
    seen.clear();
    test::whenModal<LaunchWindow>([&](LaunchWindow* l) {
        launchedWindow = true;
        // The launch window spreads each zone's value over its fractions by their quotas: zone A's
        // 600 becomes 300 and 300, and zone B's 400 goes whole to fraction 3.
        EXPECT_EQ(column(l->grid(), LaunchWindow::OrcValor),
                  (QStringList{QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("400")}));
        EXPECT_EQ(column(l->grid(), LaunchWindow::OrcAtribuicao).first(), QStringLiteral("Aut."));
        ASSERT_TRUE(l->launchButton()->isVisible());
        test::answerMessageBoxes(&seen, {QString()});
        l->launchButton()->click();
        EXPECT_FALSE(l->isVisible());
    });
    test::child<QAction>(w, "LancarValores")->trigger();
    ASSERT_TRUE(launchedWindow);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Fracções actualizadas.")});
    // After the launch, each fraction's quota holds its launched value, and the budget's
    // ValLancado flag is set.
    EXPECT_EQ(quotas(), (QStringList{QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("400")}));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT ValLancado FROM TOrcamento WHERE CodOrcamento = ?"), {orc}).toBool());
}

TEST_P(BudgetSharesWindowsTest, TheHeadingWindowComparesTheZonesWithTheAnnualValue)
{
    // Three zones of one fraction each.
    db().exec(QStringLiteral("UPDATE TZona SET NFraccoes = 1"));
    const std::int64_t zoneC = addZone(db(), c1, {QStringLiteral("Garagens"), eur("0"), 1});
    addBudgetFraction(db(), c1, {QStringLiteral("   4"), zoneC, eur("0")});
    // main_ is created because context() parents the context to it. The 0 passed below opens the
    // heading window in insert mode.
    main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
    BudgetedHeadingWindow h(session(), context(), &registry_, 0);
    h.show();
    QApplication::setActiveWindow(&h);
    typeAndEnter(h.headingBox(), QStringLiteral("Limpeza"));

    // "1-2" is not a number: the one message box is answered, its text is returned, and the value
    // box is cleared.
    QStringList seen = answering(1, [&] { typeAndEnter(h.valueBox(), QStringLiteral("1-2")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_TRUE(h.valueBox()->text().isEmpty());

    // The equal key divides 100 by three zones, giving 33,33 each, with a comma as the decimal
    // sign.
    h.keyOption(budgets::SplitKey::Equitativa)->click();
    typeAndEnter(h.valueBox(), QStringLiteral("100"));
    EXPECT_EQ(h.grid()->values(), (QStringList{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,33")}));

    // "Automática" empties the zones: none to save.
    h.automaticOption()->click();
    // Two boxes appear: one asking for a zone and one reporting that nothing was saved.
    seen = answering(2, [&] { h.gravar(); });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Por favor seleccione uma zona."), QStringLiteral("Rubrica não lançada!")}));

    // With all zones selected again, the grid sums to 99,99 against an annual value of 100.
    // Answering Cancel to the question saves nothing, as the row count below confirms.
    h.selectAllZones()->trigger();
    seen.clear();
    test::answerMessageBoxes(&seen, {texto(txt::Cancelar), QString()});
    h.gravar();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A repartições de valores (99,99) não coincide com o valor total!\n"
                                                "Como deseja Actualizar?"),
                                 QStringLiteral("Rubrica não lançada!")}));
    EXPECT_EQ(count(db(), QStringLiteral("TOrcRubrica"), orc), 0);

    seen.clear();
    // ActZonas adjusts the zones so that they match the total: the missing cent goes to the first
    // zone, giving 33,34.
    test::answerMessageBoxes(&seen, {texto(txt::ActZonas), QString()});
    h.gravar();
    EXPECT_EQ(seen.value(1), QStringLiteral("Rubrica lançada!"));
    EXPECT_EQ(stored("SELECT Valor FROM TOrcRubrica WHERE CodOrcamento = ? ORDER BY CodZona"),
              (QStringList{QStringLiteral("33,34"), QStringLiteral("33,33"), QStringLiteral("33,33")}));

    // Inserting it again is refused after the comparison.
    BudgetedHeadingWindow again(session(), context(), &registry_, 0);
    again.show();
    QApplication::setActiveWindow(&again);
    typeAndEnter(again.headingBox(), QStringLiteral("Limpeza"));
    typeAndEnter(again.valueBox(), QStringLiteral("10"));
    // The heading is already saved for this budget, so the save is refused after the comparison.
    seen = answering(1, [&] { again.gravar(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Rubrica já lançada: não é possível lançar novamente!")});

    // Altered: "Act. total" takes the zones' sum as the annual value.
    BudgetedHeadingWindow altered(session(), context(), &registry_, limpeza);
    EXPECT_TRUE(altered.altering());
    EXPECT_EQ(altered.valueBox()->text(), QStringLiteral("100"));
    EXPECT_TRUE(altered.keyOption(budgets::SplitKey::Equitativa)->isChecked());
    altered.grid()->setValue(0, QStringLiteral("40"));
    seen.clear();
    test::answerMessageBoxes(&seen, {texto(txt::ActTotal), QString()});
    altered.gravar();
    EXPECT_EQ(seen.value(1), QStringLiteral("Rubrica lançada!"));
    EXPECT_EQ(altered.valueBox()->text(), QStringLiteral("106,66"));
    EXPECT_EQ(stored("SELECT Valor FROM TOrcRubrica WHERE CodOrcamento = ? ORDER BY CodZona"),
              (QStringList{QStringLiteral("40"), QStringLiteral("33,33"), QStringLiteral("33,33")}));
}

TEST_P(BudgetSharesWindowsTest, TheListDeletesAskingAndOpensAZonesFractions)
{
    // Limpeza is split 90 and 10 between the two zones. The fraction rows below split zone A's 90
    // into 45 and 45 and give fraction 3 zone B's 10.
    addBudgetHeading(db(), orc, zoneA, limpeza, eur("90"), QStringLiteral("P"));
    addBudgetHeading(db(), orc, zoneB, limpeza, eur("10"), QStringLiteral("P"));
    for (auto [fraccao, zona, valor] : {std::tuple{"   1", zoneA, "45"}, std::tuple{"   2", zoneA, "45"},
                                        std::tuple{"   3", zoneB, "10"}})
        test::RowBuilder(QStringLiteral("TOrcFraccao"))
            .set(QStringLiteral("CodOrcamento"), orc)
            .set(QStringLiteral("CodZona"), zona)
            .set(QStringLiteral("CodRubrica"), limpeza)
            .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
            .set(QStringLiteral("Valor"), eur(valor))
            .insert(db());
    main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
    // All four rights are granted, so the toolbar and its commands are available.
    HeadingsListWindow list(session(), context(), &registry_, rights::RightsRow{true, true, true, true});
    list.show();
    QApplication::setActiveWindow(&list);
    lumiro::ui::DataGrid* grid = list.grid();
    // Both zone rows belong to one heading, so the list shows a single row with one column per
    // zone.
    ASSERT_EQ(grid->rowCount(), 1);

    // The heading's name is no zone cell.
    grid->setCurrentIndex(grid->gridModel()->index(0, HeadingsListWindow::Nome));
    // With the name cell current, Eliminar only asks the user to select a zone cell.
    QStringList seen = answering(1, [&] { list.command(HeadingsListWindow::Eliminar)->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Seleccionar a rubrica a eliminar!")});

    // A zone's value: its fractions, one dropped and the zone split again.
    bool split = false;
    test::whenModal<FractionSplitWindow>([&](FractionSplitWindow* f) {
        split = true;
        EXPECT_EQ(f->objectName(), QStringLiteral("frmOrcFraccoes"));
        EXPECT_EQ(column(f->grid(), FractionSplitWindow::Valor), (QStringList{QStringLiteral("45"), QStringLiteral("45")}));
        // Double-clicking fraction 2's value drops it, and the zone is split again over fraction 1
        // alone: 90 and blank. The blank is stored as 0, as the query below shows.
        doubleClick(f->grid(), 1, FractionSplitWindow::Valor);
        EXPECT_EQ(column(f->grid(), FractionSplitWindow::Valor), (QStringList{QStringLiteral("90"), QString()}));
        f->confirmButton()->click();
        EXPECT_FALSE(f->isVisible());
    });
    doubleClick(grid, 0, HeadingsListWindow::FirstZone);
    ASSERT_TRUE(split);
    EXPECT_EQ(stored("SELECT Valor FROM TOrcFraccao WHERE CodOrcamento = ? ORDER BY CodFraccao"),
              (QStringList{QStringLiteral("90"), QStringLiteral("0"), QStringLiteral("10")}));

    // Deleting asks with "Não" as the answer first.
    grid->setCurrentIndex(grid->gridModel()->index(0, HeadingsListWindow::FirstZone + 1));
    seen.clear();
    // "Não" keeps both zone rows of the heading.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    list.command(HeadingsListWindow::Eliminar)->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma eliminar?")});
    EXPECT_EQ(count(db(), QStringLiteral("TOrcRubrica"), orc), 2);
    // "Sim" deletes the heading in both zones and its fraction rows, although only zone B's cell
    // was current.
    test::answerMessageBoxes(&seen, {texto(txt::Sim)});
    list.command(HeadingsListWindow::Eliminar)->trigger();
    EXPECT_EQ(count(db(), QStringLiteral("TOrcRubrica"), orc), 0);
    EXPECT_EQ(count(db(), QStringLiteral("TOrcFraccao"), orc), 0);
    EXPECT_EQ(grid->rowCount(), 0);
    list.reject();

    // A past exercise is only shown.
    addBudgetHeading(db(), orc, zoneA, limpeza, eur("90"), QStringLiteral("P"));
    // With period 2023 in a 2024 exercise, the list is read-only, and its toolbar is hidden even
    // before the window is shown.
    HeadingsListWindow past(session(), context(2023), &registry_, rights::RightsRow{true, true, true, true});
    EXPECT_FALSE(past.toolbar()->isVisibleTo(&past));
    past.show();
    bool split2 = false;
    test::whenModal<FractionSplitWindow>([&split2](FractionSplitWindow* f) {
        split2 = true;
        f->reject();
    });
    // Zone A has a value but no fraction rows left after the deletion, and no split window opens
    // for it. settle() runs the pending events, so a window queued by the double click would have
    // appeared before the check.
    past.cellDoubleClicked(0, HeadingsListWindow::FirstZone);
    test::settle();
    EXPECT_FALSE(split2);
    // Zone B has no value, so the double click only shows a message.
    seen = answering(1, [&] { past.cellDoubleClicked(0, HeadingsListWindow::FirstZone + 1); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Não tem valor: não pode aceder ao quadro das fracções!")});
    past.reject();
    // Closing this list, whose context has the reserve-fund type "M", writes no reserve-fund rows.
    EXPECT_EQ(count(db(), QStringLiteral("TOrcFraccaoFR"), orc), 0);

    // A reserve fund that is a percentage of the budget is rebuilt on closing.
    test::RowBuilder(QStringLiteral("TOrcFraccao"))
        .set(QStringLiteral("CodOrcamento"), orc)
        .set(QStringLiteral("CodZona"), zoneA)
        .set(QStringLiteral("CodRubrica"), limpeza)
        .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
        .set(QStringLiteral("Valor"), eur("90"))
        .insert(db());
    // With fr "P" and a rate of 10, closing rebuilds the reserve fund per fraction: 90 × 10% = 9
    // for fraction 1, and 0 for fractions 2 and 3, which have no value.
    HeadingsListWindow percentage(session(), context(2024, QStringLiteral("P")), &registry_,
                                  rights::RightsRow{true, true, true, true});
    percentage.show();
    percentage.reject();
    EXPECT_EQ(stored("SELECT Valor FROM TOrcFraccaoFR WHERE CodOrcamento = ? ORDER BY CodFraccao"),
              (QStringList{QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("0")}));
}

TEST_P(BudgetSharesWindowsTest, TheReserveFundIsSplitAndAPastExerciseIsOnlyShown)
{
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->command(BudgetWindow::FReserva)->isEnabled());
    bool opened = false;
    QStringList seen;
    test::whenModal<ReserveFundWindow>([&](ReserveFundWindow* fr) {
        opened = true;
        QApplication::setActiveWindow(fr);
        // 500 split by per-mille gives 300 to zone A and 200 to zone B.
        typeAndEnter(fr->valueBox(), QStringLiteral("500"));
        EXPECT_EQ(fr->grid()->values(), (QStringList{QStringLiteral("300"), QStringLiteral("200")}));
        test::answerMessageBoxes(&seen, {QString()});
        fr->task(ReserveFundWindow::Gravar)->trigger();
        EXPECT_FALSE(fr->isVisible());
    });
    w->command(BudgetWindow::FReserva)->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Fundo de Reserva lançado!")});
    EXPECT_EQ(w->zoneGrid()->text(0, ZoneGrid::ValorFR), QStringLiteral("300"));
    // Each zone's reserve fund is then spread by quota: zone A's 300 becomes 150 and 150, and zone
    // B's 200 goes to fraction 3.
    EXPECT_EQ(stored("SELECT Valor FROM TOrcFraccaoFR WHERE CodOrcamento = ? ORDER BY CodFraccao"),
              (QStringList{QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("200")}));

    // A zone's reserve fund over its fractions, from the budget window.
    opened = false;
    test::whenModal<FractionSplitWindow>([&](FractionSplitWindow* f) {
        opened = true;
        // This object name marks the reserve-fund version of the fraction window, as opposed to
        // "frmOrcFraccoes" for the headings.
        EXPECT_EQ(f->objectName(), QStringLiteral("frmOrcFRFrac"));
        EXPECT_EQ(column(f->grid(), FractionSplitWindow::Valor), (QStringList{QStringLiteral("150"), QStringLiteral("150")}));
        f->reject();
    });
    doubleClick(w->zoneGrid(), 0, ZoneGrid::ValorFR);
    EXPECT_TRUE(opened);

    // Another exercise: nothing saved or launched; leaving the launch asks.
    addBudget(db(), c1, 2023);
    // Adding a 2023 budget and typing 2023 shows a budget other than the current exercise, so its
    // launch window hides the launch button.
    typeAndEnter(test::child<QWidget>(w, "mkbPeriodo"), QStringLiteral("2023"));
    opened = false;
    test::whenModal<LaunchWindow>([&](LaunchWindow* l) {
        opened = true;
        EXPECT_FALSE(l->launchButton()->isVisibleTo(l));
        seen.clear();
        // The first reject is answered "Não" and keeps the window open; the second is answered
        // "Sim" and closes it. Both ask the same question.
        test::answerMessageBoxes(&seen, {texto(txt::Nao), texto(txt::Sim)});
        l->reject();
        EXPECT_TRUE(l->isVisible());
        l->reject();
        EXPECT_FALSE(l->isVisible());
    });
    test::child<QAction>(w, "LancarValores")->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Tem a certeza que pretende sair sem efectuar lançamentos?"),
                                 QStringLiteral("Tem a certeza que pretende sair sem efectuar lançamentos?")}));
}

// This instantiates the TEST_P cases above; gtest does not run parameterized tests that are never
// instantiated.
LUMIRO_BOTH_ENGINES(BudgetSharesWindowsTest);
