/*
 * Drives the seven-page current accounts window through its widgets, the way a user would, and
 * checks what each page shows and prints. seed registers every listing the window can print, then
 * writes C001 with seven fractions "   A" to "   G" owned by Ana, active C002, inactive C009 and
 * three processings. Fraction n gets a notice of n×10,00 issued on day n of January 2025 and due
 * 20 days later, so the seven notices total 280,00. Helpers find children by object name, type
 * into boxes and leave them with Tab, read grid columns and marks, and drive the grid's mark menu
 * with the mouse. The tests cover page defaults, validation messages, Limpar on each page, marking
 * and sorting, and the report each page's Imprimir hands to the test presenter.
 */
#include "ListingWindowFirm.h"

#include "listings/ui/CurrentAccountsWindow.h"
#include "listings/ui/ListingsWindows.h"

#include "listings/AccountStatement.h"
#include "listings/CondominiumsAccount.h"
#include "listings/DebtAgeing.h"
#include "listings/FractionAccount.h"
#include "listings/FractionAccountAtDate.h"
#include "listings/OutstandingValues.h"
#include "listings/PayerAccount.h"
#include "listings/ProcessingAccount.h"
#include "listings/ThirdPartyAccount.h"

#include "core/Texts.h"
#include "core/Validators.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::listings;
using lumiro::listings::ui::CurrentAccountsWindow;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;

namespace {

// Condominium C001 "Edifício Aurora" (exercise 2025) with seven fractions,
// "   A" to "   G", each with a notice of 2025; an active C002 and an
// inactive C009; three processings of C001's 2025 issued on 03-02-2025,
// 15-01-2025 and 20-12-2024.
class CurrentAccountsWindowTest : public test::ListingWindowFirm<CurrentAccountsWindow> {
protected:
    void seed() override
    {
        // All nine registrations are needed because the print tests reach reports 35, 37, 34, 100,
        // 5, 38, 32, 63 and 40 from the different pages.
        registerFractionAccountReports(reports());
        registerPayerAccountReports(reports());
        registerProcessingAccountReports(reports());
        registerOutstandingReport(reports());
        registerAgeingReports(reports());
        registerThirdPartyAccountReports(reports());
        registerCondominiumsAccountReport(reports());
        registerFractionAccountAtDateReports(reports());
        registerAccountStatementReport(reports());
        test::addCondominium(
            db(), {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Edifício Aurora"), .exercicio = 2025});
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Mar"));
        // C009 is the condominium that must not be offered or accepted; the tests treat it as
        // inactive.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sá"));
        // n runs from 1 to 7 and sets each notice's day, number and amount. Fraction G, for
        // example, gets notice 7 of 07-01-2025, due 27-01-2025, for 70,00.
        int n = 0;
        for (const char* f : {"   A", "   B", "   C", "   D", "   E", "   F", "   G"}) {
            test::addFraction(db(), QStringLiteral("C001"),
                              {.codigo = QString::fromLatin1(f),
                               .nome = QStringLiteral("Fracção %1").arg(QString::fromLatin1(f).trimmed()),
                               .proprietario = ana});
            ++n;
            test::addNotice(db(), QStringLiteral("C001"),
                            {.dtEmissao = QDate(2025, 1, n),
                             .numero = n,
                             .fraccao = QString::fromLatin1(f),
                             .pagador = ana,
                             .dtVencimento = QDate(2025, 1, n + 20),
                             .valor = Money::fromCents(1000 * n),
                             .debito = Money::fromCents(1000 * n),
                             .descricao = QStringLiteral("Quota da fracção %1").arg(QString::fromLatin1(f).trimmed())});
        }
        // The processings are written out of date order on purpose, so the sort test can show that
        // dates sort as dates.
        const struct {
            const char* descricao;
            QDate data;
            std::int64_t cents;
        } processings[] = {{"Quota de Fevereiro", {2025, 2, 3}, 30000},
                           {"Quota de Janeiro", {2025, 1, 15}, 10000},
                           {"Obras", {2024, 12, 20}, 20000}};
        // Every processing belongs to exercise "2025", so typing 2024 into the exercise box leaves
        // the processings grid empty.
        for (const auto& p : processings)
            test::RowBuilder(QStringLiteral("TProcessamento"))
                .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                .set(QStringLiteral("Exercicio"), QStringLiteral("2025"))
                .set(QStringLiteral("Descricao"), QString::fromUtf8(p.descricao))
                .set(QStringLiteral("Data"), p.data)
                .set(QStringLiteral("DataVenc"), p.data.addDays(10))
                .set(QStringLiteral("Valor"), Money::fromCents(p.cents))
                .insert(db(), QStringLiteral("CodProcessamento"));
    }
    QComboBox* combo(const char* name) { return child<QComboBox>(window_.get(), name); }
    lumiro::ui::MaskedBox* masked(const char* name) { return child<lumiro::ui::MaskedBox>(window_.get(), name); }
    lumiro::ui::DataGrid* grid(const char* name) { return child<lumiro::ui::DataGrid>(window_.get(), name); }
    QTabWidget* tabs() { return child<QTabWidget>(window_.get(), "SSTab1"); }

    // Types `text` into a box from its start and leaves it with Tab; returns
    // the messages shown.
    QStringList typeAndLeave(QWidget* box, const QString& text, int messages)
    {
        // The box's focus-out handling runs only once it receives the Tab, so each branch types
        // first and leaves afterwards.
        return answering(messages, [&] {
            box->setFocus();
            // Selecting all makes the typed text replace what the combo's line edit held, rather
            // than add to it.
            if (auto* c = qobject_cast<QComboBox*>(box)) {
                c->lineEdit()->selectAll();
                QTest::keyClicks(c->lineEdit(), text);
            } else if (auto* m = qobject_cast<lumiro::ui::MaskedBox*>(box)) {
                m->setMaskedText(QString());
                m->home(false);
                QTest::keyClicks(m, text);
            } else if (auto* e = qobject_cast<QLineEdit*>(box)) {
                e->selectAll();
                QTest::keyClicks(e, text);
            }
            // A box that is none of the three kinds still receives the Tab.
            QTest::keyClick(box, Qt::Key_Tab);
            // Events are processed so that any message raised on leaving the box is shown before
            // answering returns.
            QApplication::processEvents();
        });
    }
    static QStringList column(const lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        // Reads the column as the grid displays it, row by row, in its current order.
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // The rows marked in the mark column `c`.
    static std::vector<int> marked(const lumiro::ui::DataGrid* grid, int c)
    {
        std::vector<int> rows;
        // A row counts as marked only when its cell in column `c` displays exactly "X".
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->text(r, c) == QLatin1String("X"))
                rows.push_back(r);
        return rows;
    }
    // The point of row `row` in the grid's viewport.
    static QPoint rowPoint(lumiro::ui::DataGrid* grid, int row)
    {
        // Column 1 is used because it holds the code and is never the mark column; the centre of
        // that cell lies inside the row.
        return grid->visualRect(grid->model()->index(row, 1)).center();
    }
    static void doubleClick(lumiro::ui::DataGrid* grid, int row)
    {
        // The view takes a double click on the row it was pressed on.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPoint(grid, row));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowPoint(grid, row));
    }
    // A press on row `from` and the right button let go on row `to`, then
    // the pop-up menu's command `action`.
    static void rangeCommand(lumiro::ui::DataGrid* grid, int from, int to, const char* action)
    {
        // The left click makes `from` the current row before the right-button drag.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, rowPoint(grid, from));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, rowPoint(grid, from));
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rowPoint(grid, from));
        // Releasing the right button on `to` ends the range and opens the grid's menu.
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, rowPoint(grid, to));
        auto* menu = grid->findChild<QMenu*>(QStringLiteral("mnuMenuGrid"));
        ASSERT_NE(menu, nullptr);
        // The menu is hidden after the command is triggered, so it does not stay open for the next
        // step.
        menu->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        menu->hide();
    }
    void chooseC001()
    {
        // The code is typed in lower case on purpose. The window still accepts it and shows "C001
        // - Edifício Aurora", and the grid fills with all seven fractions.
        const QStringList seen = typeAndLeave(combo("cmbCondominio"), QStringLiteral("c001"), 0);
        ASSERT_TRUE(seen.isEmpty());
        ASSERT_EQ(grid("Quadro")->rowCount(), 7);
    }
};

LUMIRO_BOTH_ENGINES(CurrentAccountsWindowTest);

TEST_P(CurrentAccountsWindowTest, OpensOnTheFractionsPageWithItsListsFilled)
{
    // The window's name and title identify it, so a mismatch would mean a different window was
    // opened.
    open();
    EXPECT_EQ(window_->objectName(), QStringLiteral("l_frmContasCorrentes"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Conta corrente"));
    EXPECT_EQ(tabs()->count(), 7);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    // Only active condominiums are offered.
    QStringList items;
    for (int i = 0; i < combo("cmbCondominio")->count(); ++i)
        items << combo("cmbCondominio")->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("C001 - Edifício Aurora"), QStringLiteral("C002 - Mar")}));
    // The other pages' lists are read when their page is first shown.
    for (const char* name : {"cmbCondominio1", "cmbEntidade", "cmbFornecedor", "cmbUtilizadores", "cmbRubrica",
                             "cmbGestor", "CboCondominioGeral", "CboGestorGeral", "cboCondominio", "cboGestor"})
        EXPECT_EQ(combo(name)->count(), 0) << name;
    // Showing the payers page fills its payer list with the one payer seeded.
    tabs()->setCurrentIndex(2);
    EXPECT_EQ(combo("cmbEntidade")->count(), 1);
    tabs()->setCurrentIndex(5);
    // The general page offers both active condominiums, but none of them is chosen at first.
    EXPECT_EQ(combo("CboCondominioGeral")->count(), 2);
    EXPECT_EQ(combo("CboCondominioGeral")->currentIndex(), -1);
    const int users = combo("CboGestorGeral")->count();
    EXPECT_GT(users, 0);
    tabs()->setCurrentIndex(6);
    // The ageing page offers the same number of managers as the general page. Page 4's cmbGestor
    // is still empty because that page has not been shown yet.
    EXPECT_EQ(combo("cboGestor")->count(), users);
    EXPECT_EQ(combo("cmbGestor")->count(), 0);
    tabs()->setCurrentIndex(0);
    // The fractions grid stays empty until a condominium is chosen.
    EXPECT_EQ(grid("Quadro")->rowCount(), 0);
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());
    for (int page : {3, 4}) {
        tabs()->setCurrentIndex(page);
        EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled()) << page;
    }
    // The statement and the listings excluding later payments print too.
    tabs()->setCurrentIndex(0);
    // Index 3 of cmbCCorrente is the statement, "Extracto C.C.".
    combo("cmbCCorrente")->setCurrentIndex(3);
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());
    combo("cmbCCorrente")->setCurrentIndex(0);
    child<QCheckBox>(window_.get(), "chkExclPagPost")->setChecked(true);
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, TheCondominiumBoxNamesTheCondominiumAndFillsTheFractions)
{
    open();
    chooseC001();
    EXPECT_EQ(combo("cmbCondominio")->currentText(), QStringLiteral("C001 - Edifício Aurora"));
    EXPECT_EQ(marked(grid("Quadro"), 5), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(column(grid("Quadro"), 1).first(), QStringLiteral("   A"));

    // An inactive condominium and an unknown code are refused, the box
    // emptied, the grid kept.
    const struct {
        const char* typed;
        int message;
    } refused[] = {{"C009", txt::EsteCondominioNaoEstaActivo}, {"C777", txt::RegistoInexistente}};
    for (const auto& r : refused) {
        const QStringList seen = typeAndLeave(combo("cmbCondominio"), QString::fromLatin1(r.typed), 1);
        EXPECT_EQ(seen, QStringList{session().text(r.message)}) << r.typed;
        EXPECT_TRUE(combo("cmbCondominio")->currentText().isEmpty()) << r.typed;
        EXPECT_EQ(grid("Quadro")->rowCount(), 7) << r.typed;
    }
}

TEST_P(CurrentAccountsWindowTest, TheListingChoiceSetsItsDependentControls)
{
    open();
    auto* tipo = combo("cmbListagem");
    auto* agrupar = combo("CboAgrupar");
    auto* excCreditos = child<QCheckBox>(window_.get(), "ChkExcCreditos");
    auto* exclPagPost = child<QCheckBox>(window_.get(), "chkExclPagPost");
    // The statement forces the listing type and the grouping to index 1 and locks both. It also
    // ticks grouping by entity and hides the two exclusion boxes.
    combo("cmbCCorrente")->setCurrentIndex(3); // "Extracto C.C."
    EXPECT_EQ(tipo->currentIndex(), 1);
    EXPECT_FALSE(tipo->isEnabled());
    EXPECT_EQ(agrupar->currentIndex(), 1);
    EXPECT_FALSE(agrupar->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "chKAgruparEntidade")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "chkQuebrarEntidade")->isVisible());
    EXPECT_FALSE(excCreditos->isVisible());
    EXPECT_FALSE(exclPagPost->isVisible());

    // Going back to index 0 unlocks the two choices and shows the exclusion boxes again, but does
    // not hide the page-break-by-entity box.
    combo("cmbCCorrente")->setCurrentIndex(0);
    EXPECT_TRUE(tipo->isEnabled());
    EXPECT_EQ(agrupar->currentIndex(), 0);
    EXPECT_TRUE(agrupar->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(window_.get(), "chkQuebrarEntidade")->isVisible());
    EXPECT_TRUE(excCreditos->isVisible());
    EXPECT_TRUE(exclPagPost->isVisible());

    // Index 2, "Valores liquidados", hides both exclusion boxes again.
    combo("cmbCCorrente")->setCurrentIndex(2); // "Valores liquidados"
    EXPECT_FALSE(excCreditos->isVisible());
    EXPECT_FALSE(exclPagPost->isVisible());
}

TEST_P(CurrentAccountsWindowTest, APeriodWhoseStartIsAfterItsEndIsRefusedFromEitherBox)
{
    open();
    auto* de = masked("mkbDtDe");
    auto* ate = masked("mkbDtAte");
    // A start date on its own is accepted.
    EXPECT_TRUE(typeAndLeave(de, QStringLiteral("10052025"), 0).isEmpty());
    // An end date one day before the start is refused, the focus stays in the end box, and the box
    // is emptied.
    EXPECT_EQ(typeAndLeave(ate, QStringLiteral("09052025"), 1),
              QStringList{session().text(txt::DataInvalidaInferiorADataInicial_10657)});
    EXPECT_TRUE(ate->hasFocus());
    // The end box of the fractions page is emptied.
    EXPECT_TRUE(validators::dataVazia(ate->maskedText()));

    // The start box is emptied and the end date set directly, so that the check now runs from the
    // start box.
    de->setMaskedText(QString());
    ate->setMaskedText(QStringLiteral("09-05-2025"));
    EXPECT_EQ(typeAndLeave(de, QStringLiteral("10052025"), 1),
              QStringList{session().text(txt::DataInvalidaSuperiorADataDe_10659)});
    EXPECT_TRUE(de->hasFocus());

    // Equal start and end dates are accepted, and the end box keeps its date.
    EXPECT_TRUE(typeAndLeave(de, QStringLiteral("09052025"), 0).isEmpty());
    EXPECT_TRUE(typeAndLeave(ate, QStringLiteral("09052025"), 0).isEmpty());
    EXPECT_EQ(ate->maskedText(), QStringLiteral("09-05-2025"));
    // 31-02-2025 does not exist, so it gets the general invalid-date message.
    EXPECT_EQ(typeAndLeave(de, QStringLiteral("31022025"), 1), QStringList{session().text(txt::DataInvalida)});
}

TEST_P(CurrentAccountsWindowTest, TheExerciseBoxTakesYearsFrom1980To2199)
{
    open();
    tabs()->setCurrentIndex(1);
    // Choosing C001 fills the exercise box with the condominium's exercise, 2025, and lists its
    // three processings.
    EXPECT_TRUE(typeAndLeave(combo("cmbCondominio1"), QStringLiteral("C001"), 0).isEmpty());
    auto* exercicio = masked("mkbExercicio");
    EXPECT_EQ(exercicio->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(grid("Quadro1")->rowCount(), 3);

    // One year below the range and one above it; each is refused and the mask is left empty.
    for (const char* year : {"1979", "2200"}) {
        EXPECT_EQ(typeAndLeave(exercicio, QString::fromLatin1(year), 1), QStringList{session().text(txt::ExercicioInvalido)})
            << year;
        EXPECT_EQ(exercicio->maskedText(), QStringLiteral("____")) << year;
    }
    EXPECT_TRUE(typeAndLeave(exercicio, QStringLiteral("2024"), 0).isEmpty());
    EXPECT_EQ(grid("Quadro1")->rowCount(), 0);
    // Typing 2025 again reads the three processings back, and none of them is marked.
    EXPECT_TRUE(typeAndLeave(exercicio, QStringLiteral("2025"), 0).isEmpty());
    EXPECT_EQ(grid("Quadro1")->rowCount(), 3);
    EXPECT_TRUE(marked(grid("Quadro1"), 6).empty());
}

TEST_P(CurrentAccountsWindowTest, UntickingTheAmountFilterRemovesBothBounds)
{
    open();
    tabs()->setCurrentIndex(5);
    // The amount boxes are enabled only while the filter is ticked.
    child<QCheckBox>(window_.get(), "ChkFiltrarValores")->setChecked(true);
    auto* de = child<QLineEdit>(window_.get(), "TxValor0");
    auto* ate = child<QLineEdit>(window_.get(), "TxValor1");
    ASSERT_TRUE(de->isEnabled());
    EXPECT_TRUE(typeAndLeave(de, QStringLiteral("250"), 0).isEmpty());
    EXPECT_TRUE(typeAndLeave(ate, QStringLiteral("900"), 0).isEmpty());
    // The amounts typed are taken as whole units: "250" becomes 250,00.
    EXPECT_EQ(window_->amountBounds().minimo, Money::fromUnits(250));
    EXPECT_EQ(window_->amountBounds().maximo, Money::fromUnits(900));

    // Unticking the filter resets both boxes to "0", disables them and makes the window's bounds
    // equal to AmountBounds::none().
    child<QCheckBox>(window_.get(), "ChkFiltrarValores")->setChecked(false);
    EXPECT_EQ(de->text(), QStringLiteral("0"));
    EXPECT_EQ(ate->text(), QStringLiteral("0"));
    EXPECT_FALSE(de->isEnabled());
    EXPECT_EQ(window_->amountBounds().minimo, AmountBounds::none().minimo);
    EXPECT_EQ(window_->amountBounds().maximo, AmountBounds::none().maximo);

    // A text that is not an amount puts "0" back and keeps the focus.
    child<QCheckBox>(window_.get(), "ChkFiltrarValores")->setChecked(true);
    // A text that is not an amount is replaced by "0" and keeps the focus; no message is shown.
    EXPECT_TRUE(typeAndLeave(de, QStringLiteral("abc"), 0).isEmpty());
    EXPECT_EQ(de->text(), QStringLiteral("0"));
    EXPECT_TRUE(de->hasFocus());
}

TEST_P(CurrentAccountsWindowTest, EachLimparGivesItsPageBackAndFocusesItsFirstBox)
{
    open();
    chooseC001();
    // Each page is first moved away from its defaults so that every Limpar has something to undo.
    combo("cmbCCorrente")->setCurrentIndex(1);
    child<QCheckBox>(window_.get(), "ChkExcCreditos")->setChecked(true);
    masked("mkbDtDe")->setMaskedText(QStringLiteral("01-01-2025"));
    tabs()->setCurrentIndex(1);
    typeAndLeave(combo("cmbCondominio1"), QStringLiteral("C001"), 0);
    child<QRadioButton>(window_.get(), "optGrupo0")->setChecked(true);
    tabs()->setCurrentIndex(2);
    child<QCheckBox>(window_.get(), "ChkExcluirCondominiosInactivos")->setChecked(false);
    combo("cmbCCorrente2")->setCurrentIndex(2);
    tabs()->setCurrentIndex(3);
    combo("CmbFiltro")->setCurrentIndex(2);
    child<QCheckBox>(window_.get(), "chkInactivos")->setChecked(true);
    tabs()->setCurrentIndex(4);
    child<QCheckBox>(window_.get(), "chkValCorrentes")->setChecked(false);
    combo("cmbGestor")->setCurrentIndex(0);
    tabs()->setCurrentIndex(5);
    child<QRadioButton>(window_.get(), "optOrdem0")->setChecked(true);
    child<QCheckBox>(window_.get(), "DataInicioConsultaMarcada")->setChecked(true);
    tabs()->setCurrentIndex(6);
    // The debt date already shows the window's today before the box is emptied.
    EXPECT_EQ(masked("mskDataDividas")->maskedText(), QStringLiteral("30-06-2025"));
    masked("mskDataDividas")->setMaskedText(QString());
    // Option 0 on the ageing page hides the sort frame, which Limpar must show again.
    child<QRadioButton>(window_.get(), "optAntiguidadeDividas0")->setChecked(true);
    EXPECT_FALSE(child<QGroupBox>(window_.get(), "FrameOrdenacao")->isVisible());

    // Each entry gives a page, the box that must have the focus after its Limpar, and the checks
    // for that page.
    struct Page {
        int index;
        const char* focus;
        std::function<void()> expect;
    };
    const Page pages[] = {
        {0, "cmbCondominio",
         [&] {
             EXPECT_TRUE(combo("cmbCondominio")->currentText().isEmpty());
             EXPECT_EQ(combo("cmbCCorrente")->currentIndex(), 0);
             EXPECT_FALSE(child<QCheckBox>(window_.get(), "ChkExcCreditos")->isChecked());
             EXPECT_TRUE(validators::dataVazia(masked("mkbDtDe")->maskedText()));
             EXPECT_EQ(grid("Quadro")->rowCount(), 0);
         }},
        {1, "cmbCondominio1",
         [&] {
             EXPECT_EQ(masked("mkbExercicio")->maskedText(), QStringLiteral("____"));
             EXPECT_TRUE(child<QRadioButton>(window_.get(), "optGrupo1")->isChecked());
             // The processings stay.
             EXPECT_EQ(grid("Quadro1")->rowCount(), 3);
         }},
        {2, "cmbEntidade",
         [&] {
             EXPECT_TRUE(child<QCheckBox>(window_.get(), "ChkExcluirCondominiosInactivos")->isChecked());
             EXPECT_EQ(combo("cmbCCorrente2")->currentIndex(), 0);
         }},
        {3, "cmbFornecedor",
         [&] {
             // Limpar leaves the filter on page 3 with no item chosen and empties the heading
             // list.
             EXPECT_EQ(combo("CmbFiltro")->currentIndex(), -1);
             EXPECT_EQ(combo("cmbRubrica")->count(), 0);
             EXPECT_FALSE(child<QCheckBox>(window_.get(), "chkInactivos")->isChecked());
         }},
        {4, "cmbCondominio4",
         [&] {
             EXPECT_TRUE(child<QCheckBox>(window_.get(), "chkValCorrentes")->isChecked());
             EXPECT_EQ(combo("cmbGestor")->currentIndex(), -1);
         }},
        {5, "CboCondominioGeral",
         [&] {
             EXPECT_TRUE(child<QRadioButton>(window_.get(), "optOrdem1")->isChecked());
             EXPECT_FALSE(child<QCheckBox>(window_.get(), "DataInicioConsultaMarcada")->isChecked());
             EXPECT_FALSE(child<QDateEdit>(window_.get(), "DataInicioConsulta")->isEnabled());
         }},
        {6, "cboCondominio",
         [&] {
             // The debt date goes back to today, not to empty, and option 1 brings the sort frame
             // back.
             EXPECT_EQ(masked("mskDataDividas")->maskedText(), QStringLiteral("30-06-2025"));
             EXPECT_TRUE(child<QRadioButton>(window_.get(), "optAntiguidadeDividas1")->isChecked());
             EXPECT_TRUE(child<QGroupBox>(window_.get(), "FrameOrdenacao")->isVisible());
         }},
    };
    for (const Page& p : pages) {
        tabs()->setCurrentIndex(p.index);
        // Limpar is expected to show no message on any page.
        answering(0, [&] { cmd(window_.get(), "Limpar")->trigger(); });
        // Events are processed so that Limpar's focus change takes effect before the focus widget
        // is read.
        QApplication::processEvents();
        SCOPED_TRACE(p.index);
        p.expect();
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(window_.get(), p.focus));
    }
}

TEST_P(CurrentAccountsWindowTest, TheFractionsGridMarksRangesAndEveryRow)
{
    open();
    chooseC001();
    auto* quadro = grid("Quadro");
    auto* marks = quadro->findChild<lumiro::ui::MarkColumn*>();
    ASSERT_NE(marks, nullptr);
    // Choosing C001 marks all seven rows, so every mark is cleared first to start from none.
    marks->apply(marks::Command::LimparTudo, 0, 0);
    // Rows 2 and 5 marked by a double click each.
    for (int row : {2, 5})
        doubleClick(quadro, row);
    // Each double click switches the mark of its own row.
    ASSERT_EQ(marked(quadro, 5), (std::vector<int>{2, 5}));
    // A drag from row 6 up to row 1, then "Limpar" of the range.
    rangeCommand(quadro, 6, 1, "mnuLimparSeleccao");
    EXPECT_TRUE(marked(quadro, 5).empty());
    EXPECT_EQ(quadro->currentRow(), 1);

    doubleClick(quadro, 3);
    // Selecting all marks every row whatever was marked before; inverting all then unmarks the
    // seven.
    rangeCommand(quadro, 0, 0, "mnuSelecionarTudo");
    EXPECT_EQ(marked(quadro, 5).size(), 7u);
    rangeCommand(quadro, 0, 0, "mnuInverterTudo");
    EXPECT_TRUE(marked(quadro, 5).empty());

    // A sort by another heading reads the fractions again, every one marked.
    doubleClick(quadro, 3);
    // Sorting by column 3 reads the fractions again, and every fraction is marked again on reload.
    emit quadro->sortRequested(3);
    EXPECT_EQ(marked(quadro, 5).size(), 7u);
}

TEST_P(CurrentAccountsWindowTest, TheProcessingsGridSortsDatesAsDatesAndKeepsMarksWhereItDoesNotReload)
{
    open();
    tabs()->setCurrentIndex(1);
    typeAndLeave(combo("cmbCondominio1"), QStringLiteral("C001"), 0);
    auto* quadro = grid("Quadro1");
    ASSERT_EQ(quadro->rowCount(), 3);
    doubleClick(quadro, 0);
    // The marked processing is remembered by its code, so it can be found again after the rows
    // move.
    const QString markedOne = quadro->text(0, 1);

    // "Valor avisos" sorts the rows as they stand, each with its mark.
    emit quadro->sortRequested(5);
    ASSERT_EQ(marked(quadro, 6).size(), 1u);
    EXPECT_EQ(quadro->text(marked(quadro, 6).front(), 1), markedOne);

    // "Data" reads them again, unmarked, oldest first.
    emit quadro->sortRequested(2);
    EXPECT_EQ(column(quadro, 2),
              (QStringList{QStringLiteral("20-12-2024"), QStringLiteral("15-01-2025"), QStringLiteral("03-02-2025")}));
    EXPECT_TRUE(marked(quadro, 6).empty());
}

TEST_P(CurrentAccountsWindowTest, PrintingTheCurrentAccountListsOnlyTheMarkedFractions)
{
    open();
    chooseC001();
    auto* quadro = grid("Quadro");
    // Fractions B and C unmarked.
    for (int row : {1, 2})
        doubleClick(quadro, row);
    combo("cmbCCorrente")->setCurrentIndex(0);
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 35);
    EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
    // One line per fraction ("Resumida"), each headed by its code and name.
    for (const char* f : {"A", "D", "E", "F", "G"})
        EXPECT_TRUE(report.text.contains(QStringLiteral("Fracção %1 - ").arg(QLatin1String(f)))) << f;
    for (const char* f : {"B", "C"})
        EXPECT_FALSE(report.text.contains(QStringLiteral("Fracção %1 - ").arg(QLatin1String(f)))) << f;
    // The five fractions still marked give 10 + 40 + 50 + 60 + 70 = 230,00.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Total (5)\t230,00")));
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingRefusesWhatTheListingRefuses)
{
    open();
    // No condominium, then no fraction marked: each its warning, nothing shown.
    test::presenter().reset();
    // The first check is on the condominium; the fraction check comes only once C001 is chosen.
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::CondominioEDePreenchimentoObrigatorio)});
    chooseC001();
    // With every mark cleared, no fraction is selected.
    grid("Quadro")->findChild<lumiro::ui::MarkColumn*>()->apply(marks::Command::LimparTudo, 0, 0);
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::SeleccioneUmaFraccao)});
    // Enter in "Tipo" prints as "Imprimir" does.
    EXPECT_EQ(answering(1,
                        [&] {
                            combo("cmbListagem")->setFocus();
                            QTest::keyClick(combo("cmbListagem"), Qt::Key_Return);
                        }),
              QStringList{session().text(txt::SeleccioneUmaFraccao)});
    // Neither refused print reached the presenter, and the print command is enabled again
    // afterwards.
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingThePayersCurrentAccountListsTheChosenPayer)
{
    open();
    tabs()->setCurrentIndex(2);
    // Nobody chosen: the warning, nothing shown.
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::CondominoEDePreenchimentoObrigatorio)});
    auto* entidade = child<lumiro::ui::NamedCombo>(window_.get(), "cmbEntidade");
    // Typing the full name and leaving with Tab chooses Ana without any message.
    EXPECT_TRUE(answering(0, [&] {
                    entidade->setFocus();
                    entidade->lineEdit()->setText(QStringLiteral("Ana Sá"));
                    QTest::keyClick(entidade, Qt::Key_Tab);
                }).isEmpty());
    // The page's own "Excluir créditos", clear after "Limpar".
    EXPECT_FALSE(child<QCheckBox>(window_.get(), "ChkExcCreditosCondomino")->isChecked());
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 37);
    EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
    // Without "até": up to the window's today.
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), QStringLiteral("Até 30-06-2025"));
    EXPECT_EQ(report.values.text(QStringLiteral("pagador")), QStringLiteral("Ana Sá"));
    EXPECT_TRUE(report.text.contains(QStringLiteral("C001 - Edifício Aurora")));
    // All seven of Ana's notices are listed, 10,00 to 70,00, for 280,00.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Total (7)\t280,00")));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingTheProcessingsAccountListsTheMarkedOnesInGridOrder)
{
    open();
    tabs()->setCurrentIndex(1);
    typeAndLeave(combo("cmbCondominio1"), QStringLiteral("C001"), 0);
    auto* quadro = grid("Quadro1");
    ASSERT_EQ(quadro->rowCount(), 3);
    // None marked: the warning.
    test::presenter().reset();
    // The processings grid starts unmarked, so printing straight away is refused.
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::SeleccioneUmProcessamento)});
    // A processing without notices shows "0,00" in "Valor avisos".
    EXPECT_EQ(quadro->text(0, 5), QStringLiteral("0,00"));
    doubleClick(quadro, 0);
    doubleClick(quadro, 2);
    // The codes are read after the marks are set, in grid order: rows 0 and 2 are marked and row 1
    // is not.
    const QString first = quadro->text(0, 1);
    const QString second = quadro->text(1, 1);
    const QString third = quadro->text(2, 1);
    // Index 1 of cmbListagem4 selects the variant printed as report 34.
    combo("cmbListagem4")->setCurrentIndex(1);
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 34);
    EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
    const qsizetype at1 = report.text.indexOf(first);
    const qsizetype at3 = report.text.indexOf(third);
    EXPECT_GE(at1, 0);
    // The marked processings appear in grid order, the first before the third, and the unmarked
    // one is absent.
    EXPECT_GT(at3, at1);
    EXPECT_FALSE(report.text.contains(second));
    // No exercise: the warning.
    masked("mkbExercicio")->setMaskedText(QString());
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::CondominioEExercicioSaoDePreenchimento)});
}

TEST_P(CurrentAccountsWindowTest, PrintingTheGeneralPageListsTheValuesOutstandingByPayer)
{
    open();
    tabs()->setCurrentIndex(5);
    // Bounds the wrong way round: refused before the run.
    child<QCheckBox>(window_.get(), "ChkFiltrarValores")->setChecked(true);
    child<QLineEdit>(window_.get(), "TxValor0")->setText(QStringLiteral("500"));
    child<QLineEdit>(window_.get(), "TxValor1")->setText(QStringLiteral("100"));
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::OValorMinimoNaoPodeSer)});
    EXPECT_TRUE(test::presenter().previews().empty());
    // Unticking the filter removes both bounds, so every outstanding value is included.
    child<QCheckBox>(window_.get(), "ChkFiltrarValores")->setChecked(false);
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 100);
    EXPECT_EQ(report.caption, session().text(txt::ValoresPorLiquidar_12193));
    // Ana's seven notices read back from the work table, one payer.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Ana Sá")));
    // One payer, Ana, with seven notices for 280,00.
    EXPECT_TRUE(report.text.contains(QStringLiteral("(7)\t280,00")));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingTheDebtAgeingAgesTheDebtsAtTheChosenDay)
{
    open();
    tabs()->setCurrentIndex(6);
    // The page opens with today as "Considerar dívidas até".
    EXPECT_EQ(masked("mskDataDividas")->maskedText(), QStringLiteral("30-06-2025"));
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 5);
    EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
    // Ana's seven notices, due from 21-01-2025 to 27-01-2025: 154 to 160 days overdue.
    EXPECT_EQ(report.text.count(QStringLiteral("De 91 a 180 dias")), 7 + 2);
    EXPECT_TRUE(report.text.contains(QStringLiteral("Total C001 (7)\t280,00\t0,00\t280,00")));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingTheThirdPartiesAccountListsOnlyTheChosenThirdParty)
{
    // Two third parties named "Obras Silva", each with an expense of C001.
    std::vector<std::int64_t> silva;
    for (const std::int64_t cents : {12000, 3350}) {
        silva.push_back(test::RowBuilder(QStringLiteral("TFornecedor"))
                            .set(QStringLiteral("Nome"), QStringLiteral("Obras Silva"))
                            .insert(db(), QStringLiteral("CodFornecedor")));
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), false)
            .set(QStringLiteral("CodFornecedor"), silva.back())
            .set(QStringLiteral("DtDesp"), QDate(2025, 5, 5))
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .insert(db());
    }
    open();
    tabs()->setCurrentIndex(3);
    // A typed manager that is no user: the warning, nothing shown.
    test::presenter().reset();
    // The manager name is typed without picking it from the list, so printing looks it up and
    // finds no such user.
    child<lumiro::ui::NamedCombo>(window_.get(), "cmbUtilizadores")->lineEdit()->setText(QStringLiteral("Ninguém"));
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::RegistoInexistente)});
    EXPECT_TRUE(test::presenter().previews().empty());
    // Choice 0 with an empty text clears the manager filter.
    child<lumiro::ui::NamedCombo>(window_.get(), "cmbUtilizadores")->setChoice(0, QString());
    // The second "Obras Silva" picked from the list.
    auto* fornecedor = child<lumiro::ui::NamedCombo>(window_.get(), "cmbFornecedor");
    // The second supplier is picked by its code, so its identically named twin is left out of the
    // report.
    fornecedor->setChoice(silva[1], QStringLiteral("Obras Silva"));
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 38);
    EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
    EXPECT_EQ(report.values.text(QStringLiteral("data")), QStringLiteral("Até 30-06-2025"));
    EXPECT_EQ(report.values.text(QStringLiteral("tituloListagem")), session().text(txt::ContaCorrenteDeTerceiros));
    // Only the 33,50 expense of the chosen supplier is listed; the twin's 120,00 is absent.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Obras Silva (1)\t33,50\t0,00\t33,50")));
    EXPECT_FALSE(report.text.contains(QStringLiteral("120,00")));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingTheCondominiumsAccountGivesEachActiveCondominiumsBalances)
{
    // User '07' is added and made C001's manager.
    db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora')"));
    db().exec(QStringLiteral("UPDATE TCondominio SET CodGestor = '07' WHERE CodCondominio = 'C001'"));
    open();
    tabs()->setCurrentIndex(4);
    // Neither scope: the warning, nothing shown.
    test::presenter().reset();
    // With the current-values box unticked, no scope is selected.
    child<QCheckBox>(window_.get(), "chkValCorrentes")->setChecked(false);
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::SeleccioneUmDosValores)});
    EXPECT_TRUE(test::presenter().previews().empty());
    // C001 with a manager that does not manage it: none found.
    child<QCheckBox>(window_.get(), "chkValCorrentes")->setChecked(true);
    // C002 is chosen together with Gestora, who manages only C001, so no condominium meets both
    // conditions.
    typeAndLeave(combo("cmbCondominio4"), QStringLiteral("C002"), 0);
    combo("cmbGestor")->setCurrentText(QStringLiteral("Gestora"));
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::NaoExisteNenhumCondominioNestasCondicoes)});
    EXPECT_TRUE(test::presenter().previews().empty());
    // Every active condominium at the window's today: C001's seven notices are all to receive.
    cmd(window_.get(), "Limpar")->trigger();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 32);
    EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
    EXPECT_EQ(report.values.text(QStringLiteral("data")), QStringLiteral("Até 30-06-2025"));
    // C001's seven unpaid notices give 280,00 to receive; C002 has nothing. C009, being inactive,
    // is left out.
    EXPECT_TRUE(report.text.contains(QStringLiteral("C001\tEdifício Aurora\t280,00\t0,00\t280,00\t0,00")));
    EXPECT_TRUE(report.text.contains(QStringLiteral("C002\tMar\t0,00\t0,00\t0,00\t0,00")));
    EXPECT_FALSE(report.text.contains(QStringLiteral("Velho")));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, PrintingTheStatementAndTheAccountAtTheEndOfThePeriod)
{
    open();
    chooseC001();
    // Fractions B to G unmarked: Ana's statement of fraction A alone.
    for (int row = 1; row < 7; ++row)
        doubleClick(grid("Quadro"), row);
    combo("cmbCCorrente")->setCurrentIndex(3);
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    {
        const auto& report = test::presenter().previews().front();
        EXPECT_EQ(report.number, 63);
        EXPECT_EQ(report.caption, session().text(txt::ContasCorrentes));
        EXPECT_EQ(report.values.text(QStringLiteral("condominio")), QStringLiteral("Edifício Aurora"));
        // Notice A, for 10,00, appears as a debit and as the running balance after it.
        EXPECT_TRUE(report.text.contains(QStringLiteral("Aviso\tA\t01-01-2025\t1\tQuota da fracção A\t-10,00\t-10,00")))
            << report.text.toStdString();
        EXPECT_FALSE(report.text.contains(QStringLiteral("Quota da fracção B")));
    }
    // "Conta corrente" excluding later payments, by fraction: the notice owed.
    combo("cmbCCorrente")->setCurrentIndex(0);
    child<QCheckBox>(window_.get(), "chkExclPagPost")->setChecked(true);
    // The end date 31-01-2025 is typed straight into the masked box.
    masked("mkbDtAte")->setMaskedText(QStringLiteral("31-01-2025"));
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 40);
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), QStringLiteral("Até 31-01-2025"));
    // Only fraction A is still marked, so one line of 10,00 is owed and nothing has been paid.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Total (1)\t10,00\t0,00")));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(CurrentAccountsWindowTest, IsOpenedByNameOnce)
{
    lumiro::ui::WindowRegistry registry;
    listings::ui::registerWindows(registry);
    lumiro::ui::WindowRequest request;
    request.session = &session();
    // The window is opened by the name it registers under.
    QWidget* first = registry.openModeless(CurrentAccountsWindow::name(), request);
    ASSERT_NE(first, nullptr);
    // A second request by the same name returns the window already open, not a new one.
    EXPECT_EQ(registry.openModeless(CurrentAccountsWindow::name(), request), first);
    // The window is closed and pending events are settled before the registry goes out of scope.
    first->close();
    test::settle();
}

} // namespace
