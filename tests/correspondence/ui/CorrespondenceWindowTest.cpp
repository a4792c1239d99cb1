// The correspondence window driven offscreen on both engines: opened from the
// main menu, its tabs, panels and litigation combo; the condominium check;
// the fraction grids' marks through the pop-up menu and the labels; the
// letter texts picked and kept; and the collection letters printed from the
// debtors grid.
#include "correspondence/Circulars.h"
#include "correspondence/DocumentTemplates.h"
#include "correspondence/OdtDocument.h"
#include "correspondence/CollectionLetterReport.h"
#include "correspondence/LetterFixtures.h"
#include "correspondence/LetterTexts.h"
#include "correspondence/RegisteredMail.h"
#include "correspondence/ReserveFundDeclaration.h"
#include "correspondence/ui/CorrespondenceWindow.h"
#include "correspondence/ui/CorrespondenceWindows.h"
#include "correspondence/ui/FractionGrid.h"
#include "correspondence/ui/LetterTextWindows.h"
#include "correspondence/ui/PlaceDateDialog.h"

#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/WindowArguments.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Desktop.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Picker.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::correspondence;
using lumiro::correspondence::ui::CorrespondenceWindow;
using lumiro::correspondence::ui::FractionGrid;
using lumiro::test::answering;

namespace {

// Drives the correspondence window offscreen on both database engines and checks its behaviour
// through its widgets and the reports it previews. seed() creates an active and an inactive
// condominium, six fractions with notices, two payers and two letter texts, and registers the
// windows in registry_. open() builds a window that windows_ owns; TearDown clears windows_, which
// destroys those windows. choose(), popup(), marks() and clickLabel() stand in for user actions on
// a tab's condominium box and fraction grid. Previews go to test::presenter(), files go through a
// stubbed chooser, and message boxes are answered through answering(). kWindowToday is the date
// open() gives the window; the end-date box shows it after "Limpar".
const QDate kWindowToday(2025, 6, 1);

// Condominium 0007 "Jardim" (active) with six fractions "   1" .. "   6":
// owner Rui on each, a tenant (Ana) on "   2" and "   5" only; open notices
// of 10,00 times the fraction's number, due 05-02-2025. Condominium 0009 is
// under construction. Two letter texts.
class CorrespondenceWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Rights of all four kinds on "Texto" for user "1", so the text list shows every command
        // unless a test lowers them.
        test::noConfirmations(db());
        session().userCode = QStringLiteral("1");
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("Texto"), 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        // The extra "1" marks 0009 as under construction, and choosing it is refused.
        test::addCondominium(db(), QStringLiteral("0009"), QStringLiteral("Obra"), QStringLiteral("1"));
        rui = test::addPayer(db(), QStringLiteral("Rui Sousa"));
        ana = test::addPayer(db(), QStringLiteral("Ana Lima"));
        // Notice amounts are 10,00 × i, so the six fractions owe 10, 20, 30, 40, 50 and 60, 210,00
        // in total.
        for (int i = 1; i <= 6; ++i) {
            const QString code = QStringLiteral("   %1").arg(i);
            test::addFraction(db(), QStringLiteral("0007"), {.codigo = code,
                                                             .nome = QStringLiteral("Andar %1").arg(i),
                                                             .proprietario = rui,
                                                             .inquilino = i == 2 || i == 5 ? ana : 0});
            test::addOwedNotice(db(), code, rui, QDate(2025, 2, 5), Money::fromUnits(10 * i));
        }
        // Two texts, "Início de <name>" and "Fim". Sorted by name, "Aviso" comes first.
        for (const char* name : {"Cobrança 2", "Aviso"})
            LetterTexts::save(session(), records::Mode::Insert,
                              {0, QString::fromUtf8(name), QStringLiteral("Início de %1").arg(QString::fromUtf8(name)),
                               QStringLiteral("Fim")});
        correspondence::ui::registerWindows(registry_);
    }
    void TearDown() override { windows_.clear(); }

    CorrespondenceWindow* open()
    {
        // No parent, so the window is top-level and windows_ owns it. kWindowToday fixes the dates
        // the window starts with.
        auto* w = new CorrespondenceWindow(session(), &registry_, nullptr, kWindowToday);
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    // Chooses a condominium in a tab's box as the user does, and leaves it.
    static void choose(CorrespondenceWindow* w, Tab tab, const QString& code)
    {
        lumiro::ui::CondominiumBox* box = w->condominiumBox(tab);
        box->combo()->setEditText(code);
        // Setting the edit text alone does nothing. check() validates the code and, if it is
        // accepted, fills the tab's grid.
        box->check();
    }
    static QStringList marks(FractionGrid* g)
    {
        QStringList out;
        // One "X" or empty string per grid row, in row order, for direct comparison with
        // QStringList literals.
        for (const bool m : g->marked())
            out << (m ? QStringLiteral("X") : QString());
        return out;
    }
    // The right button goes down on row `from` and comes up on row `to`,
    // then the pop-up's item `item` (0..5) is chosen.
    static void popup(FractionGrid* g, int from, int to, int item)
    {
        lumiro::ui::DataGrid* grid = g->grid();
        QWidget* view = grid->viewport();
        // x = 20 and 2 pixels below a row's top give a point inside that row for any row height.
        const auto at = [grid](int row) { return QPoint(20, grid->rowViewportPosition(row) + 2); };
        QTest::mousePress(view, Qt::RightButton, {}, at(from));
        QTest::mouseRelease(view, Qt::RightButton, {}, at(to));
        QMenu* menu = g->marks()->menu();
        // The cases below use items 0 Seleccionar, 1 Limpar, 2 Inverter selecções, 3 Seleccionar
        // tudo, 4 Limpar tudo, 5 Inverter tudo.
        menu->actions().at(item)->trigger();
        // The menu is hidden after its action fires, so the next case starts with it closed.
        menu->hide();
    }
    static void clickLabel(FractionGrid* g, int column)
    {
        // Emits the header's signal directly rather than clicking, so the section's width and
        // position do not matter.
        emit g->grid()->horizontalHeader()->sectionClicked(column);
    }

    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::int64_t rui = 0, ana = 0;
};

// Lists the titles of the visible tabs only. The declarations tab is left out, which a later test
// has to show by hand.
QStringList visibleTabs(QTabWidget* pasta)
{
    QStringList out;
    for (int i = 0; i < pasta->count(); ++i)
        if (pasta->isTabVisible(i))
            out << pasta->tabText(i);
    return out;
}

} // namespace

TEST_P(CorrespondenceWindowTest, TheMenuCommandOpensItOnTheFirstTabWithItsDefaults)
{
    // Inserted "Obras" first, yet the combo lists "Dívida" before "Obras", so the states come out
    // ordered by name.
    for (const char* state : {"Obras", "Dívida"})
        test::RowBuilder(QStringLiteral("TEstadoContenc")).set(QStringLiteral("Nome"), QString::fromUtf8(state)).insert(db());
    shell::ui::MainWindow main(session(), registry_);
    main.show();
    main.runCommand(QStringLiteral("Correspondencia"));
    // The main menu command opens the window, and the registry returns the live instance by its
    // form name.
    QPointer<QWidget> opened = registry_.openInstance(QStringLiteral("frmCritParaCorrespondencia"));
    auto* w = qobject_cast<CorrespondenceWindow*>(opened.data());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Correspondência"));
    EXPECT_EQ(w->currentTab(), Tab::CobrancaFraccao);
    EXPECT_EQ(visibleTabs(w->pasta()), (QStringList{"Cartas de cobrança por fracção", "Cartas de cobrança por condómino",
                                                    "Circulares", "Folha registo para CTT"}));
    EXPECT_TRUE(test::child<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_TRUE(test::child<QLineEdit>(w, "msk1Datade")->isEnabled());
    for (const char* name : {"TxDias", "TxValor0", "TxValor1"})
        EXPECT_FALSE(test::child<QLineEdit>(w, name)->isEnabled()) << name;
    for (const char* name : {"lblDias", "lblValorDesde", "lblValorAte"})
        EXPECT_FALSE(test::child<QLabel>(w, name)->isEnabled()) << name;
    // Opened from the menu, the window uses the real date rather than kWindowToday.
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "msk1Dataate")->text(), dates::format(QDate::currentDate()));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "msk1Datade")->maskedText(), QStringLiteral("__-__-____"));
    QStringList shown;
    for (const Panel p : {Panel::Imprimir, Panel::Documentos, Panel::RegistosColectivos, Panel::RegistosIndividuais,
                          Panel::AvisosRecepcao, Panel::FicheiroMoradasCobranca, Panel::FicheiroMoradas, Panel::Limpar})
        if (w->panel(p)->isVisible())
            shown << w->panel(p)->objectName();
    // Only three of the eight panels show on the first tab.
    EXPECT_EQ(shown, (QStringList{"pnlImprimir", "pnlFicheiroMoradasCobranca", "pnlLimpar"}));
    QStringList litigation;
    auto* combo = test::child<QComboBox>(w, "cmbEstContenc");
    for (int i = 0; i < combo->count(); ++i)
        litigation << combo->itemText(i);
    EXPECT_EQ(litigation, (QStringList{"Todas em contencioso", "Todas sem contencioso", "Dívida", "Obras"}));
    // No entry is chosen at first.
    EXPECT_EQ(combo->currentIndex(), -1);
    w->close();
    test::settle();
    // The QPointer is null, so closing the window deleted it.
    EXPECT_TRUE(opened.isNull());

    // Without litigation states the combo has no item at all.
    db().exec(QStringLiteral("DELETE FROM TEstadoContenc"));
    // With no states in the table, the two fixed entries disappear as well.
    EXPECT_EQ(test::child<QComboBox>(open(), "cmbEstContenc")->count(), 0);
}

TEST_P(CorrespondenceWindowTest, ACondominiumNotActiveIsRefusedAndTheGridStaysEmpty)
{
    CorrespondenceWindow* w = open();
    w->showTab(Tab::Circulares);
    FractionGrid* grid = w->grid(Tab::Circulares);
    choose(w, Tab::Circulares, QStringLiteral("0007"));
    EXPECT_EQ(grid->rowCount(), 6);
    // Expects exactly one message box and returns its texts.
    const QStringList seen = answering(1, [&] { choose(w, Tab::Circulares, QStringLiteral("0009")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Este condomínio não está activo!")});
    EXPECT_TRUE(w->condominiumBox(Tab::Circulares)->text().isEmpty());
    // The refused code empties the box, but the grid keeps the six rows of 0007.
    EXPECT_EQ(grid->rowCount(), 6) << "a refused condominium does not refill the grid";
    // Left empty, the grid empties.
    w->condominiumBox(Tab::Circulares)->check();
    EXPECT_EQ(grid->rowCount(), 0);
    // check() on an empty box clears the grid and the tab's condominium criterion.
    EXPECT_TRUE(w->criteria().condominio3.isEmpty());
}

TEST_P(CorrespondenceWindowTest, ThePopupMenuChangesTheMarksOfARangeOrOfEveryRow)
{
    CorrespondenceWindow* w = open();
    w->showTab(Tab::Circulares);
    FractionGrid* grid = w->grid(Tab::Circulares);
    const QString X = QStringLiteral("X");
    const QString _;
    struct Case {
        const char* what;
        QStringList before;
        int from, to, item;
        QStringList after;
    };
    const Case cases[] = {
        {"Limpar, rows 4 up to 2", {X, X, X, X, X, X}, 4, 2, 1, {X, X, _, _, _, X}},
        {"Limpar, rows 2 down to 4", {X, X, X, X, X, X}, 2, 4, 1, {X, X, _, _, _, X}},
        {"Inverter tudo", {X, X, _, _, _, X}, 0, 0, 5, {_, _, X, X, X, _}},
        {"Seleccionar, rows 0 to 1", {_, _, X, X, X, _}, 0, 1, 0, {X, X, X, X, X, _}},
        {"Inverter selecções, rows 3 up to 1", {X, _, X, _, X, _}, 3, 1, 2, {X, X, _, X, X, _}},
        {"Limpar tudo", {X, _, X, _, X, _}, 5, 5, 4, {_, _, _, _, _, _}},
        {"Seleccionar tudo", {X, _, X, _, X, _}, 5, 5, 3, {X, X, X, X, X, X}},
    };
    choose(w, Tab::Circulares, QStringLiteral("0007"));
    ASSERT_EQ(grid->rowCount(), 6);
    // Every row comes in marked.
    EXPECT_EQ(marks(grid), QStringList(6, X));
    for (const Case& c : cases) {
        std::vector<bool> before;
        // Turns each case's "X"/empty list into the bools setMarks takes.
        for (const QString& m : c.before)
            before.push_back(m == X);
        grid->setMarks(before);
        popup(grid, c.from, c.to, c.item);
        EXPECT_EQ(marks(grid), c.after) << c.what;
    }
    EXPECT_EQ(grid->marks()->menu()->actions().at(0)->text(), QStringLiteral("Seleccionar"));

    // A double click toggles a row.
    grid->setMarks({true, true, true, true, true, true});
    // Activating a row, as a double click does, toggles only that row.
    emit grid->grid()->rowActivated(3);
    EXPECT_EQ(marks(grid), (QStringList{X, X, X, _, X, X}));
    // The mark label fills the grid again, every row marked, sorted on the
    // marks; the fractions keep their codes.
    clickLabel(grid, 6);
    EXPECT_EQ(marks(grid), QStringList(6, X));
    EXPECT_EQ(grid->sort(), FractionSort::Marca);
    // The owner's label orders by owner, then code.
    clickLabel(grid, 2);
    EXPECT_EQ(grid->fraction(5).codFraccao, QStringLiteral("   6"));
    EXPECT_EQ(grid->fraction(1).codInquilino, ana);
}

TEST_P(CorrespondenceWindowTest, TheRegisteredMailGridFollowsItsAddressee)
{
    CorrespondenceWindow* w = open();
    w->showTab(Tab::RegistosCtt);
    FractionGrid* grid = w->grid(Tab::RegistosCtt);
    choose(w, Tab::RegistosCtt, QStringLiteral("0007"));
    auto* addressee = test::child<QComboBox>(w, "cbo5Entidade");
    // setCurrentIndex does not emit activated, which only user interaction raises. The signal is
    // emitted by hand so the window reacts.
    addressee->setCurrentIndex(1);
    emit addressee->activated(1);
    const QString X = QStringLiteral("X");
    // With tenants as addressees, only rows 1 and 4 ("   2" and "   5") stay marked.
    EXPECT_EQ(marks(grid), (QStringList{{}, X, {}, {}, X, {}})) << "Inquilino: only the rows with a tenant";
    addressee->setCurrentIndex(0);
    emit addressee->activated(0);
    EXPECT_EQ(marks(grid), QStringList(6, X)) << "Proprietário: every row";
    EXPECT_EQ(w->criteria().entidade5, Addressee::Proprietario);
}

TEST_P(CorrespondenceWindowTest, EnterMovesOnAndADateEnteredTakesANewDayAndMonthOverItsOwn)
{
    const struct {
        int tab;
        test::KeyCase keys;
    } cases[] = {
        // The start date typed, Enter to the end date, whose day and month
        // are then typed over; the year stays.
        {1, {{{"msK2Datade", "01012025\n"}}, "msk2Dataate", {}, "msK2Datade", "01-01-2025"}},
        {1, {{{"msK2Datade", "01012025\n0203"}}, "msk2Dataate", {}, "msk2Dataate", "02-03-2025"}},
        // Enter on a text's "..." moves on as from any box (from the last
        // box of its tab to the tabs, as Tab): the letter texts open on a
        // click.
        {0, {{{"CmdTextos", "\n"}}, "ckemail", {}}},
        {1, {{{"btnTextos", "\n"}}, "qt_tabwidget_tabbar", {}}},
    };
    // Shared so that the modal hook copies a handle rather than a reference to a local. Counts
    // every text list that opens.
    const auto textsShown = std::make_shared<int>(0);
    for (const auto& c : cases) {
        // The first step's widget name identifies the case.
        SCOPED_TRACE(c.keys.steps.front().first);
        CorrespondenceWindow* w = open();
        test::child<QTabWidget>(w, "Pasta")->setCurrentIndex(c.tab);
        test::settle(); // the tab puts the focus on its first box
        // If a text list opens it is counted and closed, so an unexpected modal does not block the
        // test.
        test::whenModal<correspondence::ui::LetterTextListWindow>([textsShown](correspondence::ui::LetterTextListWindow* list) {
            ++*textsShown;
            list->close();
        });
        test::expectKeyCase(QPointer<QWidget>(w), c.keys);
        // Enter never opened the texts list.
        EXPECT_EQ(*textsShown, 0);
        // Destroys this case's window before the next case opens a new one.
        windows_.clear();
    }
}

TEST_P(CorrespondenceWindowTest, TheChoicesOfTheFirstTabFollowTheirRules)
{
    CorrespondenceWindow* w = open();
    auto* payers = test::child<QComboBox>(w, "cbo1Pagadores");
    auto* copy = test::child<QComboBox>(w, "cbo1CopiaProp");
    copy->setCurrentIndex(0);
    // The window reacts only to activated, so each choice is set and then signalled.
    payers->setCurrentIndex(2);
    emit payers->activated(2);
    // Payer choice 2 forces the copy combo to 1 and disables it. Choice 1 enables it again and
    // keeps 1.
    EXPECT_EQ(copy->currentIndex(), 1);
    EXPECT_FALSE(copy->isEnabled());
    payers->setCurrentIndex(1);
    emit payers->activated(1);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->currentIndex(), 1);

    // The last grouping combo changed decides, whatever its tab.
    auto* group1 = test::child<QComboBox>(w, "cbo1PagAgrupados");
    auto* group3 = test::child<QComboBox>(w, "cbo3EntidadesAgrup");
    // Only the last grouping combo signalled counts: group1's 1 turns grouping off, then group3's
    // 0 turns it on.
    emit group1->activated(1);
    EXPECT_FALSE(w->criteria().agruparEntidades);
    emit group3->activated(0);
    EXPECT_TRUE(w->criteria().agruparEntidades);

    // The debtors grid: the date criterion lists the six; a value range whose
    // upper bound is typed as 0 has none; an emptied value box is back to "0".
    choose(w, Tab::CobrancaFraccao, QStringLiteral("0007"));
    FractionGrid* grid = w->grid(Tab::CobrancaFraccao);
    EXPECT_EQ(grid->rowCount(), 6);
    // Row 5 ("   6") owes 60,00, shown in column 6 of the debtors grid.
    EXPECT_EQ(grid->grid()->text(5, 6), QStringLiteral("60,00"));
    test::child<QRadioButton>(w, "Option3")->click();
    auto* lower = test::child<QLineEdit>(w, "TxValor0");
    auto* upper = test::child<QLineEdit>(w, "TxValor1");
    EXPECT_TRUE(lower->isEnabled());
    EXPECT_FALSE(test::child<QLineEdit>(w, "msk1Datade")->isEnabled());
    EXPECT_EQ(grid->rowCount(), 6) << "choosing a criterion does not refill";
    // The refill happens when focus leaves the box. A minimum of 30 keeps 30, 40, 50 and 60: four
    // rows.
    lower->setText(QStringLiteral("30"));
    upper->setFocus();
    EXPECT_EQ(grid->rowCount(), 4);
    upper->setText(QStringLiteral("0"));
    lower->setFocus();
    // An upper bound of 0 counts as no bound, so the four rows stay.
    EXPECT_EQ(w->criteria().valorMaximo, std::nullopt);
    EXPECT_EQ(grid->rowCount(), 4);
    lower->setText(QString());
    upper->setFocus();
    test::settle();
    // The emptied lower box is refilled with "0", and focus returns to it.
    EXPECT_EQ(lower->text(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), lower);

    // "Limpar" on the first tab: the condominium emptied, the dates back,
    // the grid kept.
    test::child<lumiro::ui::MaskedBox>(w, "msk1Datade")->setMaskedText(QStringLiteral("01-01-2025"));
    w->pressPanel(Panel::Limpar);
    EXPECT_TRUE(w->condominiumBox(Tab::CobrancaFraccao)->text().isEmpty());
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "msk1Datade")->maskedText(), QStringLiteral("__-__-____"));
    // The end date resets to kWindowToday, 01-06-2025, and the start date empties.
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "msk1Dataate")->text(), QStringLiteral("01-06-2025"));
    EXPECT_EQ(grid->rowCount(), 4);
    // The same condominium chosen again keeps the grid and its marks.
    grid->setMarks({false});
    choose(w, Tab::CobrancaFraccao, QStringLiteral("0007"));
    // Choosing the same code again does not refill, so the unmarked row stays as it is.
    EXPECT_FALSE(grid->marked().front());
}

TEST_P(CorrespondenceWindowTest, ATextPickedLandsInTheComboItServes)
{
    CorrespondenceWindow* w = open();
    w->showTab(Tab::CobrancaCondomino);
    QStringList listed;
    QString filter;
    // Registered before pickText, which opens the list modally. The hook reads the list, then
    // picks "Cobrança 2" by activating its row.
    test::whenModal<correspondence::ui::LetterTextListWindow>([&](correspondence::ui::LetterTextListWindow* list) {
        filter = test::child<QLineEdit>(list, "txtValor")->text();
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            listed << list->grid()->text(r, 1);
        const int row = int(listed.indexOf(QStringLiteral("Cobrança 2")));
        list->grid()->selectRow(row);
        emit list->grid()->rowActivated(row);
    });
    w->pickText(TextCombo::PorCondomino);
    // The first opening has no filter, so both texts are listed in name order.
    EXPECT_EQ(listed, (QStringList{"Aviso", "Cobrança 2"}));
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_EQ(w->textCombo(TextCombo::PorCondomino)->currentText(), QStringLiteral("Cobrança 2"));
    // The pick lands only in the per-condominium combo. The per-fraction combo stays empty but
    // still lists both texts.
    EXPECT_TRUE(w->textCombo(TextCombo::PorFraccao)->currentText().isEmpty());
    EXPECT_EQ(w->textCombo(TextCombo::PorFraccao)->count(), 2);
    EXPECT_EQ(w->criteria().texto2, QStringLiteral("Cobrança 2"));

    // Opened again, the list shows only the text the combo holds.
    listed.clear();
    test::whenModal<correspondence::ui::LetterTextListWindow>([&](correspondence::ui::LetterTextListWindow* list) {
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            listed << list->grid()->text(r, 1);
        list->close();
    });
    // The combo now holds "Cobrança 2", and the list shows only that text.
    w->pickText(TextCombo::PorCondomino);
    EXPECT_EQ(listed, QStringList{"Cobrança 2"});
    EXPECT_EQ(w->textCombo(TextCombo::PorCondomino)->currentText(), QStringLiteral("Cobrança 2"));
}

TEST_P(CorrespondenceWindowTest, TheTextRecordRefusesAnotherTextsNameAndFollowsTheRights)
{
    auto* list = qobject_cast<correspondence::ui::LetterTextListWindow*>(
        registry_.create(QStringLiteral("frmTextos"), {&session(), nullptr, {}, {}, rights::RightsRow{true, true, true, true}}));
    ASSERT_TRUE(list);
    windows_.emplace_back(list);
    test::activate(list);
    // Row 0 is "Aviso", since names sort with it first.
    list->grid()->selectRow(0); // "Aviso"
    test::cmd(list, "Alterar")->trigger();
    auto* rec = list->record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->nameBox()->objectName(), QStringLiteral("txtNomeTexto"));
    EXPECT_EQ(rec->openingBox()->toPlainText(), QStringLiteral("Início de Aviso"));
    // Differs from "Cobrança 2" only in case, yet is refused as a duplicate name.
    rec->nameBox()->setText(QStringLiteral("COBRANÇA 2"));
    const QStringList seen = answering(1, [&] { rec->button(lumiro::ui::RecordWindow::Save)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Nome de texto já existente: não é permitido repetir!")});
    // Leading and trailing spaces are stripped from the name and from the closing text when saved.
    rec->nameBox()->setText(QStringLiteral(" Aviso final "));
    rec->closingBox()->setPlainText(QStringLiteral("  Cumprimentos  "));
    rec->button(lumiro::ui::RecordWindow::Save)->click();
    test::settle();
    const auto stored = LetterTexts::byName(db(), QStringLiteral("Aviso final"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nome, QStringLiteral("Aviso final"));
    EXPECT_EQ(stored->textoFinal, QStringLiteral("Cumprimentos"));

    // As a picker the commands follow the user's own rights on "Texto".
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Texto"), 1, 1, 0, 0);
    auto* picker = qobject_cast<lumiro::ui::ListWindow*>(registry_.create(
        QStringLiteral("frmTextos"), {&session(), nullptr, lumiro::ui::pickerMode(), windows::Picker{}, std::nullopt}));
    ASSERT_TRUE(picker);
    windows_.emplace_back(picker);
    EXPECT_FALSE(picker->command(0)->isEnabled());
    EXPECT_TRUE(picker->command(1)->isEnabled());
}

TEST_P(CorrespondenceWindowTest, ImprimirPrintsTheLettersOfTheMarkedFractionsOnly)
{
    // With "Imprime" false, Imprimir previews without the place-and-date dialog that the next test
    // meets when "Imprime" is true.
    SetupRow::write(db(), {{QStringLiteral("Imprime"), false}});
    correspondence::registerReports(reports());
    // Clears previews recorded by earlier tests, so the counts below start at zero.
    test::presenter().reset();
    CorrespondenceWindow* w = open();
    // Nothing chosen: the condominium and the text are required.
    QStringList seen = answering(1, [&] { w->pressPanel(Panel::Imprimir); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Condomínio e textos são de preenchimento obrigatório!")});

    choose(w, Tab::CobrancaFraccao, QStringLiteral("0007"));
    w->textCombo(TextCombo::PorFraccao)->setEditText(QStringLiteral("Aviso"));
    // Index 1 with activated turns grouping off for the first tab.
    test::child<QComboBox>(w, "cbo1PagAgrupados")->setCurrentIndex(1);
    emit test::child<QComboBox>(w, "cbo1PagAgrupados")->activated(1);
    FractionGrid* grid = w->grid(Tab::CobrancaFraccao);
    ASSERT_EQ(grid->rowCount(), 6);
    // Row 1 ("   2") is unmarked, so its line is missing from the letters.
    grid->setMarks({true, false, true, true, true, true});
    w->pressPanel(Panel::Imprimir);
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 27);
    const std::vector<report::Values>* letters = report.values.findList(QStringLiteral("cartas"));
    ASSERT_TRUE(letters);
    QStringList fractions;
    for (const report::Values& letter : *letters) {
        EXPECT_EQ(letter.text(QStringLiteral("textoInicial")), QStringLiteral("Início de Aviso"));
        for (const report::Values& line : *letter.findList(QStringLiteral("linhas")))
            fractions << line.text(QStringLiteral("fraccao"));
    }
    // Lines gathered across every letter: the five marked fractions in code order, each as "code -
    // name".
    EXPECT_EQ(fractions, (QStringList{"   1 - Andar 1", "   3 - Andar 3", "   4 - Andar 4", "   5 - Andar 5",
                                      "   6 - Andar 6"}));
    EXPECT_TRUE(w->panel(Panel::Imprimir)->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    // Printing stores the chosen text's code in the setup row.
    EXPECT_EQ(SetupRow::read(db()).row().integer(u"CodTexto"), LetterTexts::byName(db(), QStringLiteral("Aviso"))->codTexto);

    // No fraction marked.
    grid->setMarks(std::vector<bool>(6, false));
    seen = answering(1, [&] { w->pressPanel(Panel::Imprimir); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Seleccione uma fracção!")});
    // Refused, so the preview count stays at one.
    EXPECT_EQ(test::presenter().previews().size(), 1u);
}

TEST_P(CorrespondenceWindowTest, ImprimirOnThePayersTabPrintsTheirOneLetter)
{
    SetupRow::write(db(), {{QStringLiteral("Imprime"), true}, {QStringLiteral("Local"), QStringLiteral("Braga")}});
    correspondence::registerReports(reports());
    test::presenter().reset();
    CorrespondenceWindow* w = open();
    w->showTab(Tab::CobrancaCondomino);
    EXPECT_TRUE(w->panel(Panel::Imprimir)->isEnabled());
    test::child<lumiro::ui::NamedCombo>(w, "cbo2Entidade")->setChoice(rui, QStringLiteral("Rui Sousa"));
    w->textCombo(TextCombo::PorCondomino)->setEditText(QStringLiteral("Aviso"));
    // The place-and-date dialog closed: nothing printed.
    test::whenModal<correspondence::ui::PlaceDateDialog>([](correspondence::ui::PlaceDateDialog* d) { d->reject(); });
    w->pressPanel(Panel::Imprimir);
    EXPECT_TRUE(test::presenter().previews().empty());

    SetupRow::write(db(), {{QStringLiteral("Imprime"), false}});
    w->pressPanel(Panel::Imprimir);
    // With "Imprime" false there is no dialog, and the letter is previewed.
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.caption, QStringLiteral("Cartas de cobrança por condómino"));
    const std::vector<report::Values>* letters = report.values.findList(QStringLiteral("cartas"));
    ASSERT_TRUE(letters);
    ASSERT_EQ(letters->size(), 1u);
    EXPECT_EQ(letters->front().text(QStringLiteral("destinatario")), QStringLiteral("Rui Sousa"));
    EXPECT_EQ(letters->front().findList(QStringLiteral("linhas"))->size(), 6u);
    // One letter for Rui with all six fractions' lines: 10 + 20 + … + 60 = 210,00.
    EXPECT_EQ(letters->front().text(QStringLiteral("total")), QStringLiteral("210,00"));
}

TEST_P(CorrespondenceWindowTest, FicheiroMoradasWritesTheMarkedFractionsAddressees)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Moradas.csv"));
    CorrespondenceWindow* w = open();
    w->showTab(Tab::Circulares);
    QString answer, proposed;
    // The stub records the path the window proposes and returns `answer`. An empty answer stands
    // for cancel.
    w->setFileChooser([&](QWidget*, const QString& p) {
        proposed = p;
        return answer;
    });
    // Cancelled: nothing written, nothing said.
    QStringList seen = answering(0, [&] { w->pressPanel(Panel::FicheiroMoradas); });
    // Cancelling shows no message and writes nothing.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Moradas.csv")));
    answer = path;
    seen = answering(1, [&] { w->pressPanel(Panel::FicheiroMoradas); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Condomínio é de preenchimento obrigatório!")});
    EXPECT_FALSE(QFile::exists(path));

    choose(w, Tab::Circulares, QStringLiteral("0007"));
    auto* tenants = test::child<QComboBox>(w, "cbo3Entidade");
    tenants->setCurrentIndex(1);
    // Tenants as addressees, not grouped: one line per marked fraction with a tenant.
    emit test::child<QComboBox>(w, "cbo3EntidadesAgrup")->activated(1);
    w->grid(Tab::Circulares)->setMarks({true, true, true, true, false, true});
    seen = answering(1, [&] { w->pressPanel(Panel::FicheiroMoradas); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().startsWith(QStringLiteral("O ficheiro de moradas para impressão em série encontra-se em ")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CRLF. The first line is a header, so two lines mean a single addressee line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    f.close();
    // Ana rents "   2" and "   5"; "   5" is not marked.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\"Ana Lima\"")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\"   2\"")));

    // An existing file is replaced only after "Sim"; the program's folders
    // are refused.
    w->grid(Tab::Circulares)->setMarks({false, false, false, false, true, false});
    seen.clear();
    // "Não" to the overwrite question leaves the first file, still naming "   2".
    test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
    w->pressPanel(Panel::FicheiroMoradas);
    // Disarms the message-box answers armed just above.
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().contains(QStringLiteral("já existe")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("\"   2\"")));
    f.close();
    // The program's own database folder is refused as a destination.
    answer = QDir(session().install.databaseFolder()).filePath(QStringLiteral("Lumiro.db"));
    seen = answering(1, [&] { w->pressPanel(Panel::FicheiroMoradas); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Não é permitido gravar o ficheiro numa pasta do programa.")});
}

TEST_P(CorrespondenceWindowTest, FicheiroMoradasOfTheLettersWritesTheirAddressees)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cobranca.csv"));
    CorrespondenceWindow* w = open();
    ASSERT_TRUE(w->panel(Panel::FicheiroMoradasCobranca)->isEnabled());
    QString answer;
    w->setFileChooser([&](QWidget*, const QString&) { return answer; });
    // Cancelled: nothing checked, nothing said.
    EXPECT_TRUE(answering(0, [&] { w->pressPanel(Panel::FicheiroMoradasCobranca); }).isEmpty());
    answer = path;
    EXPECT_EQ(answering(1, [&] { w->pressPanel(Panel::FicheiroMoradasCobranca); }),
              QStringList{QStringLiteral("Condomínio é de preenchimento obrigatório!")});
    choose(w, Tab::CobrancaFraccao, QStringLiteral("0007"));
    FractionGrid* grid = w->grid(Tab::CobrancaFraccao);
    ASSERT_EQ(grid->rowCount(), 6);
    grid->setMarks(std::vector<bool>(6, false));
    EXPECT_EQ(answering(1, [&] { w->pressPanel(Panel::FicheiroMoradasCobranca); }),
              QStringList{QStringLiteral("Por favor, seleccione uma fracção!")});
    EXPECT_FALSE(QFile::exists(path));

    // Ungrouped: Rui once per marked fraction.
    test::child<QComboBox>(w, "cbo1PagAgrupados")->setCurrentIndex(1);
    emit test::child<QComboBox>(w, "cbo1PagAgrupados")->activated(1);
    // Rows 1 and 3 ("   2" and "   4"): ungrouped, Rui appears once for each.
    grid->setMarks({false, true, false, true, false, false});
    const QStringList seen = answering(1, [&] { w->pressPanel(Panel::FicheiroMoradasCobranca); });
    ASSERT_EQ(seen.size(), 1);
    // The message gives the path in native separators.
    EXPECT_TRUE(seen.front().contains(QDir::toNativeSeparators(path)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\"Rui Sousa\"")) && lines.at(1).contains(QStringLiteral("\"   2\"")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("\"Rui Sousa\"")) && lines.at(2).contains(QStringLiteral("\"   4\"")));
}

TEST_P(CorrespondenceWindowTest, FicheiroMoradasAlsoWritesTheLettersMergedFromTheCircular)
{
    QStringList opened;
    // Replaces the desktop opener with one that records paths and reports success. The previous
    // one is kept and restored at the end.
    const lumiro::ui::FileOpener previous = lumiro::ui::setFileOpener([&opened](const QString& path) {
        opened << path;
        return true;
    });
    const DocumentTemplates templates = DocumentTemplates::of(session().install);
    // Writes the document templates, including the circular's, into the installation.
    ASSERT_TRUE(templates.seed());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Moradas.csv"));
    const QString document = dir.filePath(QStringLiteral("Moradas.odt"));
    CorrespondenceWindow* w = open();
    w->showTab(Tab::Circulares);
    w->setFileChooser([&](QWidget*, const QString&) { return path; });
    choose(w, Tab::Circulares, QStringLiteral("0007"));
    // Not grouped, tenants as addressees, every row marked: Ana's letters for "   2" and "   5".
    emit test::child<QComboBox>(w, "cbo3EntidadesAgrup")->activated(1);
    test::child<QComboBox>(w, "cbo3Entidade")->setCurrentIndex(1);
    w->grid(Tab::Circulares)->setMarks(std::vector<bool>(6, true));

    // Ana's letter for each fraction she rents, handed to the desktop; the
    // message names both files.
    QStringList seen = answering(1, [&] { w->pressPanel(Panel::FicheiroMoradas); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front(), QStringLiteral("O ficheiro de moradas para impressão em série encontra-se em %1.\n"
                                           "O documento das cartas encontra-se em %2.")
                                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(document)));
    EXPECT_EQ(opened, QStringList{document});
    EXPECT_TRUE(QFile::exists(path));
    const QString text = odt::plainText(document).value_or(QString());
    // Four occurrences of "Ana Lima" for two letters, and "   2" comes before "   5".
    EXPECT_EQ(text.count(QStringLiteral("Ana Lima")), 4) << text.toStdString(); // twice a letter
    EXPECT_LT(text.indexOf(QStringLiteral("Fracção:    2")), text.indexOf(QStringLiteral("Fracção:    5")));
    EXPECT_FALSE(text.contains(QStringLiteral("«")));

    // Letters written before are replaced only after "Sim".
    w->grid(Tab::Circulares)->setMarks({false, true, false, false, false, false});
    const QByteArray before = test::fileBytes(document);
    opened.clear();
    seen.clear();
    // Answers, in order: "Sim" to replacing the address file, "Não" to replacing the letters
    // document, then the closing message.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Não"), QString()});
    w->pressPanel(Panel::FicheiroMoradas);
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[1].contains(QDir::toNativeSeparators(document)) && seen[1].contains(QStringLiteral("já existe")));
    EXPECT_FALSE(seen[2].contains(QStringLiteral("documento das cartas")));
    // The document keeps its bytes and nothing is opened.
    EXPECT_EQ(test::fileBytes(document), before);
    EXPECT_TRUE(opened.isEmpty());

    // The circular's document gone: the address file is written all the
    // same and the message says why there are no letters.
    ASSERT_TRUE(QFile::remove(templates.placeOf(DocumentKind::Circular)));
    ASSERT_TRUE(QFile::remove(path));
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    w->pressPanel(Panel::FicheiroMoradas);
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].endsWith(QStringLiteral("O modelo %1 não existe: o documento das cartas não foi feito.")
                                     .arg(QDir::toNativeSeparators(templates.placeOf(DocumentKind::Circular)))))
        << seen[1].toStdString();
    // The address file is written even though no letters document was made.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(test::fileBytes(document), before);
    lumiro::ui::setFileOpener(previous);
}

TEST_P(CorrespondenceWindowTest, ImprimirOnTheCircularsTabPreviewsByAddressee)
{
    correspondence::registerCircularReport(reports());
    test::presenter().reset();
    CorrespondenceWindow* w = open();
    w->showTab(Tab::Circulares);
    ASSERT_TRUE(w->panel(Panel::Imprimir)->isEnabled());
    choose(w, Tab::Circulares, QStringLiteral("0007"));
    FractionGrid* grid = w->grid(Tab::Circulares);
    ASSERT_EQ(grid->rowCount(), 6);
    const auto& previews = test::presenter().previews();

    // Grouped owners: Rui's one circular.
    grid->setMarks(std::vector<bool>(6, true));
    w->pressPanel(Panel::Imprimir);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].number, 29);
    EXPECT_EQ(previews[0].caption, QStringLiteral("Circulares"));
    // Owners grouped: Rui owns all six fractions, so there is a single circular.
    EXPECT_EQ(previews[0].values.findList(QStringLiteral("circulares"))->size(), 1u);

    // Grouped tenants over fractions without tenant: nothing to print.
    test::child<QComboBox>(w, "cbo3Entidade")->setCurrentIndex(1);
    // Rows 0 and 2 have no tenant, so there is nothing to print.
    grid->setMarks({true, false, true, false, false, false});
    EXPECT_EQ(answering(1, [&] { w->pressPanel(Panel::Imprimir); }),
              QStringList{QStringLiteral("Não existem registos que satisfaçam as condições!")});
    EXPECT_EQ(previews.size(), 1u);

    // Not grouped: one preview per fraction with a tenant, in grid order.
    test::child<QComboBox>(w, "cbo3EntidadesAgrup")->setCurrentIndex(1);
    emit test::child<QComboBox>(w, "cbo3EntidadesAgrup")->activated(1);
    grid->setMarks(std::vector<bool>(6, true));
    w->pressPanel(Panel::Imprimir);
    ASSERT_EQ(previews.size(), 3u);
    QStringList fractions;
    // Index 0 is the earlier grouped preview, so the two new ones are 1 and 2.
    for (std::size_t i = 1; i < 3; ++i) {
        const std::vector<report::Values>* c = previews[i].values.findList(QStringLiteral("circulares"));
        ASSERT_EQ(c->size(), 1u);
        fractions << c->front().text(QStringLiteral("fraccao")) + QLatin1Char(' ') + c->front().text(QStringLiteral("destinatario"));
    }
    // The "fraccao" field reads "2" and "5", without the code's leading spaces.
    EXPECT_EQ(fractions, (QStringList{"2 Ana Lima", "5 Ana Lima"}));
}

TEST_P(CorrespondenceWindowTest, TheDeclarationsTabRefusesAYearNotOfFourDigits)
{
    correspondence::registerDeclarationReport(reports());
    test::presenter().reset();
    CorrespondenceWindow* w = open();
    // The tab stays hidden; shown here to drive it.
    w->pasta()->setTabVisible(4, true);
    w->showTab(Tab::DeclaracaoFR);
    ASSERT_TRUE(w->panel(Panel::Imprimir)->isEnabled());
    choose(w, Tab::DeclaracaoFR, QStringLiteral("0007"));
    FractionGrid* grid = w->grid(Tab::DeclaracaoFR);
    ASSERT_EQ(grid->rowCount(), 6);
    grid->setMarks(std::vector<bool>(6, true));
    auto* year = test::child<QLineEdit>(w, "txt6Exercicio");
    // A letter "O" in place of a zero: refused, and nothing previewed.
    year->setText(QStringLiteral("2O24"));
    EXPECT_EQ(answering(1, [&] { w->pressPanel(Panel::Imprimir); }), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_TRUE(test::presenter().previews().empty());
    year->setText(QStringLiteral("2024"));
    w->pressPanel(Panel::Imprimir);
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews()[0].number, 1001);
    EXPECT_EQ(test::presenter().previews()[0].caption, QStringLiteral("Correspondência"));
}

TEST_P(CorrespondenceWindowTest, TheRegisteredMailPanelsPreviewTheirForms)
{
    correspondence::registerRegisteredMailReports(reports());
    test::presenter().reset();
    CorrespondenceWindow* w = open();
    w->showTab(Tab::RegistosCtt);
    choose(w, Tab::RegistosCtt, QStringLiteral("0007"));
    const auto& previews = test::presenter().previews();
    ASSERT_TRUE(w->panel(Panel::RegistosColectivos)->isEnabled());
    w->pressPanel(Panel::RegistosColectivos);
    ASSERT_EQ(previews.size(), 1u);
    // Grouped by default: form 46, one entry listing all six fractions.
    EXPECT_EQ(previews[0].number, 46);
    EXPECT_EQ(previews[0].values.findList(QStringLiteral("registos"))->size(), 1u);
    EXPECT_EQ(previews[0].values.findList(QStringLiteral("registos"))->front().text(QStringLiteral("fraccoes")),
              QStringLiteral("1, 2, 3, 4, 5, 6"));

    EXPECT_EQ(previews[0].copies, 1);

    // Not grouped, acknowledgement cards: one per fraction, in the two
    // copies chosen.
    test::child<QComboBox>(w, "cbo5Copias")->setCurrentIndex(1);
    test::child<QComboBox>(w, "cbo5EntidadesAgup")->setCurrentIndex(1);
    emit test::child<QComboBox>(w, "cbo5EntidadesAgup")->activated(1);
    w->pressPanel(Panel::AvisosRecepcao);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].number, 49);
    EXPECT_EQ(previews[1].values.findList(QStringLiteral("registos"))->size(), 6u);
    EXPECT_EQ(previews[1].copies, 2);

    // Tenants, with only rows without a tenant marked: nothing to print,
    // and the rows lose their marks.
    auto* addressee = test::child<QComboBox>(w, "cbo5Entidade");
    addressee->setCurrentIndex(1);
    emit addressee->activated(1);
    FractionGrid* grid = w->grid(Tab::RegistosCtt);
    // Tenants, with only tenantless rows marked: refused, and every mark is cleared.
    grid->setMarks({true, false, true, false, false, false});
    EXPECT_EQ(answering(1, [&] { w->pressPanel(Panel::RegistosIndividuais); }),
              QStringList{QStringLiteral("Não existem registos que satisfaçam as condições!")});
    EXPECT_EQ(previews.size(), 2u);
    EXPECT_EQ(marks(grid), QStringList(6, QString()));
}

LUMIRO_BOTH_ENGINES(CorrespondenceWindowTest);
