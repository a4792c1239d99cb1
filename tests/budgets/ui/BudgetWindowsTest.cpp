// The budget window and the new-budget window driven offscreen: from the
// menu to a new empty budget and its months saved; what a budget shows; the
// exercise's checks; edit mode's refusals; the deletion.
#include "budgets/BudgetFixtures.h"
#include "budgets/ui/BudgetWindow.h"
#include "budgets/ui/BudgetWindows.h"
#include "budgets/ui/NewBudgetWindow.h"
#include "budgets/ui/ZoneGrid.h"

#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainWindow.h"
#include "support/Captions.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::ui::BudgetWindow;
using lumiro::budgets::ui::NewBudgetWindow;
using lumiro::budgets::ui::ZoneGrid;
using lumiro::test::answering;
using lumiro::test::typeAndEnter;
using lumiro::ui::MaskedBox;

namespace {

// Fixture for the budget window tests. seed() gives C1 a budget payment setting of 5, which leaves
// the budget months to the user, and a reserve-fund setting of 2, which gives quarterly months,
// plus zones of 600 and 400 per-mille. No budget is seeded, so each test adds its own.
class BudgetWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        session().userName = QStringLiteral("Ana");
        session().userLevel = 3;
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        // Budget months left to the user, reserve-fund months quarterly.
        addCondominium(db(), {.pagOrcamento = 5, .pagFR = 2, .counter = false});
        zoneA = addZone(db(), c1, {.nome = QStringLiteral("Bloco A"), .permilagem = eur("600")});
        zoneB = addZone(db(), c1, {.nome = QStringLiteral("Bloco B"), .permilagem = eur("400")});
        budgets::ui::registerWindows(registry_);
    }
    void TearDown() override
    {
        test::prompter().reset();
        main_.reset();
    }

    // The budget window as the menu opens it.
    BudgetWindow* open()
    {
        main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
        main_->show();
        main_->runCommand(QStringLiteral("Orcamentos"));
        auto* w = qobject_cast<BudgetWindow*>(registry_.openInstance(QStringLiteral("frmOrcamentos")));
        EXPECT_TRUE(w);
        if (w)
            QApplication::setActiveWindow(w);
        return w;
    }
    static QComboBox* combo(QWidget* w) { return test::child<QComboBox>(w, "cmbCondominio"); }
    static MaskedBox* box(QWidget* w, const char* name) { return test::child<MaskedBox>(w, name); }
    // Reads count cells of row r, starting at column from.
    static QStringList row(lumiro::ui::DataGrid* grid, int r, int from, int count)
    {
        QStringList out;
        for (int c = from; c < from + count; ++c)
            out << grid->text(r, c);
        return out;
    }
    // Renders twelve month cells as X where the cell holds the grid's mark and as "." elsewhere.
    // For example, quarterly months from January give "X..X..X..X..".
    static QString months(ZoneGrid* grid, int r, int first)
    {
        QString out;
        for (int c = first; c < first + 12; ++c)
            out += grid->text(r, c) == ZoneGrid::mark() ? QLatin1Char('X') : QLatin1Char('.');
        return out;
    }
    static void doubleClick(ZoneGrid* grid, int r, int c)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(r, c));
        // The view takes a double click on the cell it was pressed on.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Picks the condominium and exercise as a user types them.
    void choose(BudgetWindow* w, const QString& exercise = {})
    {
        typeAndEnter(combo(w), c1);
        if (!exercise.isEmpty())
            typeAndEnter(box(w, "mkbPeriodo"), exercise);
    }
    // The column name is pasted into the SQL text, while the budget and zone codes are bound. The
    // result is the stored mask, with S for each marked month.
    QString storedMask(std::int64_t orc, std::int64_t zona, const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TOrcZona WHERE CodOrcamento = ? AND CodZona = ?")
                               .arg(QLatin1String(column)),
                           {orc, zona})
            .toText();
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<shell::ui::MainWindow> main_;
};

} // namespace

TEST_P(BudgetWindowsTest, FromTheMenuANewEmptyBudgetGetsItsMonthsChangedAndSaved)
{
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    // The maintenance toolbar stays hidden until a budget is shown.
    EXPECT_FALSE(test::child<QToolBar>(w, "Manutencao")->isVisibleTo(w));

    // The condominium typed by its code: its current exercise has no budget,
    // so the new-budget window opens with the calendar year.
    typeAndEnter(combo(w), c1);
    EXPECT_EQ(combo(w)->currentText(), QStringLiteral("C1 - Edifício Sol"));
    EXPECT_EQ(box(w, "mkbPeriodo")->maskedText(), QStringLiteral("2024"));
    NewBudgetWindow* novo = w->newBudgetWindow();
    ASSERT_TRUE(novo);
    EXPECT_TRUE(novo->isVisible());
    EXPECT_EQ(box(novo, "mkbPeriodoDe")->maskedText(), QStringLiteral("01-01-2024"));
    EXPECT_EQ(box(novo, "mkbPeriodoAte")->maskedText(), QStringLiteral("31-12-2024"));
    EXPECT_TRUE(box(novo, "mkbPeriodoDe")->isEnabled());
    EXPECT_TRUE(test::child<QRadioButton>(novo, "OptNovo")->isChecked());

    // The settings row asks before executing.
    const QStringList seen = answering(1, [&] { test::child<QPushButton>(novo, "btnInserir")->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma novo orçamento?")});
    test::settle();
    EXPECT_FALSE(w->newBudgetWindow());

    // The budget shown: its zones with the months of the periodicities.
    ZoneGrid* grid = w->zoneGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(0, ZoneGrid::Zona), QStringLiteral("Bloco A"));
    EXPECT_EQ(grid->text(0, ZoneGrid::Permilagem), QStringLiteral("600"));
    // The budget months start blank, since they are left to the user, while the reserve-fund
    // months are quarterly.
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstBudgetMonth), QStringLiteral("............"));
    EXPECT_EQ(months(grid, 1, ZoneGrid::FirstReserveMonth), QStringLiteral("X..X..X..X.."));
    EXPECT_EQ(box(w, "mkbPeriodoDe")->maskedText(), QStringLiteral("01-01-2024"));
    EXPECT_TRUE(test::child<QToolBar>(w, "Manutencao")->isVisibleTo(w));
    // With no headings, the headings grid has four columns.
    EXPECT_EQ(w->headingsGrid()->model()->columnCount(), 4);
    const std::int64_t orc = w->context()->budget().codOrcamento;
    EXPECT_NE(orc, 0);
    EXPECT_TRUE(w->context()->budget().isCurrentExercise());

    // Edit mode: the budget months toggle, the fixed reserve-fund months do not.
    ASSERT_TRUE(w->command(BudgetWindow::Alterar)->isEnabled());
    w->command(BudgetWindow::Alterar)->trigger();
    EXPECT_TRUE(w->editing());
    EXPECT_TRUE(w->command(BudgetWindow::Alterar)->text().contains(QStringLiteral("Gravar")));
    EXPECT_FALSE(box(w, "mkbPeriodo")->isEnabled());
    EXPECT_TRUE(box(w, "mkbPeriodoDe")->isEnabled());
    // In edit mode, a double click toggles budget month 3. The click on reserve-fund month 2
    // changes nothing, since those months are fixed.
    doubleClick(grid, 0, ZoneGrid::FirstBudgetMonth + 2);
    doubleClick(grid, 0, ZoneGrid::FirstReserveMonth + 1);
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstBudgetMonth), QStringLiteral("..X........."));
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstReserveMonth), QStringLiteral("X..X..X..X.."));

    // The second trigger saves, since the command's caption now reads "Gravar". Zone A's budget
    // mask stores S only in month 3, and zone B stays all N.
    w->command(BudgetWindow::Alterar)->trigger();
    EXPECT_FALSE(w->editing());
    EXPECT_TRUE(box(w, "mkbPeriodo")->isEnabled());
    EXPECT_FALSE(box(w, "mkbPeriodoDe")->isEnabled());
    EXPECT_EQ(storedMask(orc, zoneA, "MesesOrc"), QStringLiteral("NNSNNNNNNNNN"));
    EXPECT_EQ(storedMask(orc, zoneA, "MesesFR"), QStringLiteral("SNNSNNSNNSNN"));
    EXPECT_EQ(storedMask(orc, zoneB, "MesesOrc"), QStringLiteral("NNNNNNNNNNNN"));
    // Outside edit mode a double click changes nothing.
    doubleClick(grid, 1, ZoneGrid::FirstBudgetMonth);
    EXPECT_EQ(months(grid, 1, ZoneGrid::FirstBudgetMonth), QStringLiteral("............"));
}

TEST_P(BudgetWindowsTest, ABudgetShowsItsZonesHeadingsAndTotals)
{
    const std::int64_t b2023 = addBudget(db(), c1, 2023);
    const std::int64_t b2024 = addBudget(db(), c1, 2024);
    const std::int64_t limpeza = addHeading(db(), QStringLiteral("Limpeza"), 1);
    const std::int64_t agua = addHeading(db(), QStringLiteral("Água"), 2);
    // Zone A gets headings of 100 and 50, which show in ValProp and in the column after it. Its
    // reserve fund is 300 of type P. Zone B's reserve fund of 80 has an empty type and shows as
    // blank cells, and the reserve-fund total counts only the 300.
    addBudgetHeading(db(), b2024, zoneA, limpeza, eur("100"), QStringLiteral("P"));
    addBudgetHeading(db(), b2024, zoneA, agua, eur("50"), QStringLiteral("E"));
    addZoneRow(db(), b2024, zoneA, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SNNNNNNNNNNN"), eur("300"),
               QStringLiteral("P"));
    addZoneRow(db(), b2024, zoneB, QStringLiteral("NNNNNNNNNNNN"), QStringLiteral("NNNNNNNNNNNN"), eur("80"), QString());
    addZoneRow(db(), b2023, zoneA, QStringLiteral("SNNNNNNNNNNN"), QStringLiteral("NNNNNNNNNNNN"));
    // The 2023 budget runs from July to December, so its month headers and masks start in July.
    db().exec(QStringLiteral("UPDATE TOrcamento SET DtInicio = ?, DtFim = ? WHERE CodOrcamento = ?"),
              {d("01-07-2023"), d("31-12-2023"), b2023});

    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    typeAndEnter(combo(w), c1);
    ZoneGrid* grid = w->zoneGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(row(grid, 0, ZoneGrid::ValProp, 2), (QStringList{QStringLiteral("100"), QStringLiteral("50")}));
    EXPECT_EQ(row(grid, 0, ZoneGrid::ValorFR, 2), (QStringList{QStringLiteral("300"), QStringLiteral("P")}));
    EXPECT_EQ(row(grid, 1, ZoneGrid::ValorFR, 2), (QStringList{QString(), QString()}));
    // 100 + 50 gives a total of 150, and the per-mille labels add up to 600 + 400 = 1000.
    EXPECT_EQ(test::child<QLabel>(w, "LblTotal")->text(), QStringLiteral("150"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTotalFR")->text(), QStringLiteral("300"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPermilagem")->text(), QStringLiteral("1000"));
    const std::vector<QStringList>& header = grid->headerRows();
    // The grid has three header rows: the group captions sit in row 0 and the month initials in
    // row 2, with the same twelve initials over the budget and reserve-fund months.
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header[0][ZoneGrid::FirstBudgetMonth], QStringLiteral("Orçamento"));
    EXPECT_EQ(header[0][ZoneGrid::FirstReserveMonth], QStringLiteral("Fundo de reserva"));
    EXPECT_EQ(header[2].mid(ZoneGrid::FirstBudgetMonth, 12).join(QLatin1Char('|')),
              QStringLiteral("J|F|M|A|M|J| J|A|S|O|N|D"));
    EXPECT_EQ(header[2].mid(ZoneGrid::FirstReserveMonth, 12), header[2].mid(ZoneGrid::FirstBudgetMonth, 12));
    // Headings in their order, the zone's value under its column.
    lumiro::ui::DataGrid* headings = w->headingsGrid();
    ASSERT_EQ(headings->rowCount(), 2);
    // Columns 1 to 3 hold the heading name, zone A's value and zone B's value, which is blank
    // here.
    EXPECT_EQ(row(headings, 0, 1, 3), (QStringList{QStringLiteral("Limpeza"), QStringLiteral("100"), QString()}));
    EXPECT_EQ(row(headings, 1, 1, 3), (QStringList{QStringLiteral("Água"), QStringLiteral("50"), QString()}));
    EXPECT_TRUE(w->command(BudgetWindow::Alterar)->isEnabled());
    EXPECT_TRUE(w->command(BudgetWindow::Eliminar)->isEnabled());
    // Windows nobody registered stay off; the budget's own windows are on.
    EXPECT_TRUE(w->command(BudgetWindow::Imprimir)->isEnabled());
    EXPECT_FALSE(w->command(BudgetWindow::Simulacao)->isEnabled());
    EXPECT_TRUE(w->command(BudgetWindow::Rubricas)->isEnabled());
    EXPECT_TRUE(w->command(BudgetWindow::FReserva)->isEnabled());
    EXPECT_TRUE(test::child<QAction>(w, "LancarValores")->isEnabled());

    // Another exercise shows, but cannot be altered; its months start in July.
    typeAndEnter(box(w, "mkbPeriodo"), QStringLiteral("2023"));
    EXPECT_EQ(w->context()->budget().codOrcamento, b2023);
    EXPECT_FALSE(w->command(BudgetWindow::Alterar)->isEnabled());
    EXPECT_EQ(grid->headerRows()[2].mid(ZoneGrid::FirstBudgetMonth, 12).join(QLatin1Char('|')),
              QStringLiteral(" J|A|S|O|N|D|J|F|M|A|M|J"));
    // The 2023 mask SNNNNNNNNNNN is shown with July as its first month, so only the first cell is
    // marked.
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstBudgetMonth), QStringLiteral("X..........."));
    // The start is locked while the next exercise has its budget.
    EXPECT_FALSE(box(w, "mkbPeriodoDe")->isEnabled());
}

TEST_P(BudgetWindowsTest, TheExerciseIsCheckedAndNewBudgetsOnlyBorderTheOthers)
{
    addCondominium(db(), {.codigo = QStringLiteral("X9"), .nome = QStringLiteral("Antigo"),
                          .estado = QStringLiteral("3"), .counter = false});
    addBudget(db(), c1, 2020);
    addBudget(db(), c1, 2021);
    // C1's current exercise becomes 2021, so picking C1 shows the 2021 budget.
    db().exec(QStringLiteral("UPDATE TCondominio SET Exercicio = 2021 WHERE CodCondominio = 'C1'"));
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(combo(w)->count(), 1); // the active condominiums only

    // Not active, by its code or by its list text.
    QStringList seen;
    // Both ways of typing X9 are refused; the combo is then cleared and the exercise box shows an
    // empty mask.
    for (const QString& typed : {QStringLiteral("X9"), QStringLiteral("X9 - Antigo")}) {
        seen = answering(1, [&] { typeAndEnter(combo(w), typed); });
        EXPECT_EQ(seen, QStringList{QStringLiteral("Este condomínio não está activo!")}) << typed.toStdString();
        EXPECT_EQ(combo(w)->currentText(), QString());
        EXPECT_EQ(box(w, "mkbPeriodo")->maskedText(), QStringLiteral("____"));
    }

    typeAndEnter(combo(w), c1);
    EXPECT_EQ(w->context()->budget().periodo, 2021);
    // 1979 is refused as a period.
    seen = answering(1, [&] { typeAndEnter(box(w, "mkbPeriodo"), QStringLiteral("1979")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Período inválido!")});

    // Budgets exist for 2020 and 2021. Typing 2023 would leave 2022 missing before it, and 2018
    // would leave 2019 missing after it. Each case warns, opens no new-budget window and leaves
    // the zones grid empty.
    const struct {
        const char* exercise;
        const char* warning;
    } gaps[] = {{"2023", "anterior(es)"}, {"2018", "posteriores(es)"}};
    for (const auto& g : gaps) {
        seen = answering(1, [&] { typeAndEnter(box(w, "mkbPeriodo"), QString::fromLatin1(g.exercise)); });
        ASSERT_EQ(seen.size(), 1) << g.exercise;
        EXPECT_TRUE(seen[0].contains(QString::fromLatin1(g.warning))) << seen[0].toStdString();
        EXPECT_FALSE(w->newBudgetWindow()) << g.exercise;
        EXPECT_EQ(w->zoneGrid()->rowCount(), 0);
    }
    // 2022 and 2019 border the existing budgets, so the new-budget window opens. Closing it and
    // settling clears the window's pointer to it.
    for (const char* border : {"2022", "2019"}) {
        typeAndEnter(box(w, "mkbPeriodo"), QString::fromLatin1(border));
        ASSERT_TRUE(w->newBudgetWindow()) << border;
        w->newBudgetWindow()->close();
        test::settle();
        EXPECT_FALSE(w->newBudgetWindow());
    }
}

TEST_P(BudgetWindowsTest, EditModeKeepsGoingAfterARefusalAndLaterDocumentsEndIt)
{
    const std::int64_t orc = addBudget(db(), c1, 2024);
    addZoneRow(db(), orc, zoneA, QStringLiteral("NNNNNNNNNNNN"), QStringLiteral("SNNSNNSNNSNN"));
    // The expense is dated 20-12-2024, inside the exercise and before the stored end of
    // 31-12-2024.
    addExpense(db(), c1, 2024, d("20-12-2024"));
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    typeAndEnter(combo(w), c1);
    w->command(BudgetWindow::Alterar)->trigger();
    MaskedBox* ate = box(w, "mkbPeriodoAte");
    // Documents after the stored end: none; the end box takes a new date.
    ASSERT_TRUE(ate->isEnabled());

    // A year and a day: refused, still editing.
    ate->setMaskedText(QStringLiteral("01-01-2025"));
    // From 01-01-2024 to 01-01-2025 is more than a year, so the save is refused and the window
    // stays in edit mode.
    QStringList seen = answering(1, [&] { w->command(BudgetWindow::Alterar)->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("A diferença entre as datas não pode exceder um ano!")});
    EXPECT_TRUE(w->editing());

    // An expense of the exercise after the new end: refused, edit mode over.
    ate->setMaskedText(QStringLiteral("30-11-2024"));
    seen = answering(1, [&] { w->command(BudgetWindow::Alterar)->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem despesas/receitas com data posterior à data que deseja!")});
    EXPECT_FALSE(w->editing());
    EXPECT_FALSE(ate->isEnabled());
    EXPECT_EQ(ate->maskedText(), QStringLiteral("30-11-2024"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DtFim FROM TOrcamento WHERE CodOrcamento = ?"), {orc}).toDate(),
              d("31-12-2024"));

    // The pop-up menu over a dragged block marks only the months left to the user.
    w->command(BudgetWindow::Alterar)->trigger();
    ZoneGrid* grid = w->zoneGrid();
    const auto cell = [grid](int r, int c) { return grid->visualRect(grid->gridModel()->index(r, c)).center(); };
    // The move is sent as a QMouseEvent with the left button held, so the view sees a drag from
    // budget month 11 to reserve-fund month 2 before the releases. The right-button release then
    // opens the menu.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell(0, ZoneGrid::FirstBudgetMonth + 10));
    QMouseEvent move(QEvent::MouseMove, cell(0, ZoneGrid::FirstReserveMonth + 1),
                     grid->viewport()->mapToGlobal(cell(0, ZoneGrid::FirstReserveMonth + 1)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell(0, ZoneGrid::FirstReserveMonth + 1));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cell(0, ZoneGrid::FirstReserveMonth + 1));
    EXPECT_TRUE(grid->menu()->isVisible());
    grid->menu()->hide();
    // Inverting toggles only the budget months 11 and 12 of the block. The fixed quarterly
    // reserve-fund months stay as they were.
    test::child<QAction>(grid->menu(), "MenuInverter")->trigger();
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstBudgetMonth), QStringLiteral("..........XX"));
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstReserveMonth), QStringLiteral("X..X..X..X.."));
    test::child<QAction>(grid->menu(), "MenuLimpar")->trigger();
    EXPECT_EQ(months(grid, 0, ZoneGrid::FirstBudgetMonth), QStringLiteral("............"));

    // Closing in edit mode offers the save; "Não" closes without it.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    seen.clear();
    w->close();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Gravar antes de sair?")});
}

TEST_P(BudgetWindowsTest, ADeletionAsksWithNoAsDefaultAndIsRefusedWhileARunKeepsTheBudget)
{
    const std::int64_t orc = addBudget(db(), c1, 2024);
    addZoneRow(db(), orc, zoneA, QStringLiteral("NNNNNNNNNNNN"), QStringLiteral("NNNNNNNNNNNN"));
    // The run refers to this budget, which is what blocks the deletion below.
    addRun(db(), c1, 2024, QStringLiteral("O"), 1, 2024, orc);
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    typeAndEnter(combo(w), c1);
    ASSERT_TRUE(w->command(BudgetWindow::Eliminar)->isEnabled());

    QStringList seen;
    // Answering "Não" to the confirmation deletes nothing.
    test::answerMessageBoxes(&seen, {texto(txt::Nao)});
    w->command(BudgetWindow::Eliminar)->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma eliminar orçamento?")});
    // Two boxes are answered: the confirmation, then the refusal that names the associated runs.
    seen = answering(2, [&] { w->command(BudgetWindow::Eliminar)->trigger(); });
    EXPECT_EQ(seen.value(1), QStringLiteral("O orçamento não pode ser eliminado pois existem processamentos associados."));
    EXPECT_EQ(count(db(), QStringLiteral("TOrcamento"), orc), 1);

    // Once the runs are gone, the deletion removes the budget and its zone rows, clears the combo
    // and empties the grid.
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    seen = answering(2, [&] { w->command(BudgetWindow::Eliminar)->trigger(); });
    EXPECT_EQ(seen.value(1), QStringLiteral("Orçamento eliminado!"));
    EXPECT_EQ(count(db(), QStringLiteral("TOrcamento"), orc), 0);
    EXPECT_EQ(count(db(), QStringLiteral("TOrcZona"), orc), 0);
    EXPECT_EQ(combo(w)->currentText(), QString());
    EXPECT_EQ(w->zoneGrid()->rowCount(), 0);

    // Without the delete right the button stays off.
    addBudget(db(), c1, 2024);
    // The last right passed is 0, which takes away the delete right, so Eliminar stays disabled
    // for the re-added budget.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 0);
    typeAndEnter(combo(w), c1);
    EXPECT_FALSE(w->command(BudgetWindow::Eliminar)->isEnabled());
}

// A toolbar command does not leave the box: it reads the box's text as it
// stands, and a condominium that is not active, typed there by its code or
// by its list text, has nothing shown or deleted.
TEST_P(BudgetWindowsTest, ACommandRefusesACondominiumThatIsNotActiveLeftUncheckedInTheBox)
{
    // X9 is seeded as not active but has its own 2024 budget, which must survive the test.
    addCondominium(db(), {.codigo = QStringLiteral("X9"), .nome = QStringLiteral("Antigo"),
                          .estado = QStringLiteral("3"), .counter = false});
    const std::int64_t old = addBudget(db(), QStringLiteral("X9"), 2024);
    addBudget(db(), c1, 2024);
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    typeAndEnter(combo(w), c1);
    ASSERT_TRUE(w->command(BudgetWindow::Eliminar)->isEnabled());
    for (const QString& typed : {QStringLiteral("X9"), QStringLiteral("X9 - Antigo")}) {
        // setEditText puts the text in the combo without Enter, so the combo's own check never
        // runs, and the command reads the text as it stands.
        combo(w)->setEditText(typed);
        const QStringList seen = answering(2, [&] { w->command(BudgetWindow::Eliminar)->trigger(); });
        EXPECT_EQ(seen.value(1), QStringLiteral("Este condomínio não está activo!")) << typed.toStdString();
        combo(w)->setEditText(typed);
        EXPECT_EQ(answering(1, [&] { emit w->context()->showRequested(); }),
                  QStringList{QStringLiteral("Este condomínio não está activo!")})
            << typed.toStdString();
    }
    // X9's budget is still stored after both kinds of refusal.
    EXPECT_EQ(count(db(), QStringLiteral("TOrcamento"), old), 1);
}

LUMIRO_BOTH_ENGINES(BudgetWindowsTest);

// A Spanish user reads the budget window in Spanish, the pop-up of its
// zones grid too.
TEST_P(BudgetWindowsTest, ASpanishUserReadsTheBudgetWindowInSpanish)
{
    // The language offset switches the window's texts to Spanish. The expected captions use the
    // same offset and carry the "&" mnemonic prefix the menu actions have.
    session().languageOffset = kSpanishOffset;
    BudgetWindow* w = open();
    ASSERT_TRUE(w);
    auto* menu = w->findChild<QMenu*>(QStringLiteral("MenuGrid"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (const QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&") + texto(txt::SeleccionarTudo, kSpanishOffset),
                                     QStringLiteral("&") + texto(txt::LimparTudo_12905, kSpanishOffset),
                                     QStringLiteral("&") + texto(txt::InverterSeleccoes, kSpanishOffset)}));
    // No caption is left in Portuguese anywhere in the window.
    EXPECT_EQ(test::portugueseCaptions(w), QStringList());
}
