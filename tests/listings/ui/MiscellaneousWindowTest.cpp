/*
 * Drives the miscellaneous-listings window through its tab pages the way a user would, and checks
 * the widgets, the warnings and the report previews it produces. Before each test, the fixture's
 * seed() fills the database, and then the test opens the window. Helpers find children by object
 * name, switch pages and let events settle, pick combo entries by emitting activated, and type
 * into boxes inside answering(), which expects a given number of message boxes and returns their
 * texts. Printing goes through the test presenter. Its previews are reset before each Imprimir, so
 * each check sees only that run's report number, caption, values and text.
 */
#include "ListingWindowFirm.h"

#include "listings/ui/ListingsWindows.h"
#include "listings/ui/MiscellaneousWindow.h"

#include "listings/CashMap.h"
#include "listings/ChequeDeposit.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::listings;
using lumiro::listings::ui::MiscellaneousWindow;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;

namespace {

// Active C001 "Aurora" (main account "BPI - 0001") and C002 "Brisa", an
// inactive C009; the general-use account "Banco Geral - 999"; a cheque
// received by C001 in June; users "Gestora" (07) and "Rui" (08); headings
// and litigation states; the settings row's place "Lisboa", not printed.
class MiscellaneousWindowTest : public test::ListingWindowFirm<MiscellaneousWindow> {
protected:
    // Registers the cheque-deposit and cash-map reports before any row is inserted, so those two
    // pages can print; everything after that only adds the rows that the window's lists and
    // listings read.
    void seed() override
    {
        registerChequeDepositReport(reports());
        registerCashMapReport(reports());
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Rui')"));
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Aurora"));
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Brisa"));
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        // Inserts an account row and returns its generated CodConta, which the TContaCondom link
        // below needs. The last argument is the account type: the type-4 account is the one the
        // deposit page's general-account box lists, while the type-1 account becomes C001's main
        // account.
        auto account = [&](const char* banco, const char* conta, int tipo) {
            return db::insertRow(db(), QStringLiteral("contas.TConta"),
                                 {{QStringLiteral("Banco"), QString::fromLatin1(banco)},
                                  {QStringLiteral("Conta"), QString::fromLatin1(conta)},
                                  {QStringLiteral("CodTipoConta"), tipo}},
                                 QStringLiteral("CodConta"));
        };
        const std::int64_t bpi = account("BPI", "0001", 1);
        account("Banco Geral", "999", 4);
        // The ContaPrincipal flag on this link is why the deposit report for C001 names "BPI -
        // 0001" as its bank.
        db::insertRow(db(), QStringLiteral("TContaCondom"),
                      {{QStringLiteral("CodCondominio"), QStringLiteral("C001")}, {QStringLiteral("CodConta"), bpi},
                       {QStringLiteral("ContaPrincipal"), true}});
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana"));
        // One cheque of 15000 cents, that is 150,00, from payer Ana; the deposit and cash-map
        // tests find it again as 150,00 in their report text.
        chequeReceivedToday(ana, 5, Money::fromCents(15000));
        // Two headings and two litigation states; the states box lists "Advogado" first, as the
        // opening test checks.
        for (const char* nome : {"Limpeza", "Água"})
            test::RowBuilder(QStringLiteral("TRubrica")).set(QStringLiteral("Nome"), QString::fromUtf8(nome)).insert(db());
        for (const char* nome : {"Tribunal", "Advogado"})
            test::RowBuilder(QStringLiteral("TEstadoContenc")).set(QStringLiteral("Nome"), QString::fromUtf8(nome)).insert(db());
        // Imprime is false while a place is set, so the declaration page's place box opens empty,
        // yet Limpar still brings "Lisboa" back.
        db().exec(QStringLiteral("UPDATE TSetup SET Local = ?, Imprime = ?"), {QStringLiteral("Lisboa"), false});
    }
    QComboBox* combo(const char* name) { return child<QComboBox>(window_.get(), name); }
    QTabWidget* tabs() { return child<QTabWidget>(window_.get(), "aTab"); }
    // Each date box has a tick box named after it with "Marcada" appended, so
    // tick("dtInicioCaixa") finds dtInicioCaixaMarcada.
    QCheckBox* tick(const char* date) { return child<QCheckBox>(window_.get(), (std::string(date) + "Marcada").c_str()); }
    void page(int index)
    {
        // settle() lets the window handle the tab change before the caller looks for that page's
        // widgets, which may only just have been built.
        tabs()->setCurrentIndex(index);
        test::settle();
    }
    // Chooses the entry of `code` in a condominium box, as a click in its list does.
    void choose(const char* box, int index)
    {
        QComboBox* c = combo(box);
        c->setCurrentIndex(index);
        // setCurrentIndex does not emit activated by itself, since Qt emits that signal only on
        // user interaction; emitting it by hand makes the window's handlers for a user's choice
        // run.
        emit c->activated(index);
        test::settle();
    }
    // Types `text` into a box and leaves it with Tab; returns the messages shown.
    QStringList typeAndLeave(QWidget* box, const QString& text, int messages)
    {
        return answering(messages, [&] {
            box->setFocus();
            // A masked box is emptied and its cursor sent home, so the keys fill the mask from its
            // first position. A line edit has its whole text selected, so the first key replaces
            // it.
            if (auto* m = qobject_cast<lumiro::ui::MaskedBox*>(box)) {
                m->setMaskedText(QString());
                m->home(false);
                QTest::keyClicks(m, text);
            } else if (auto* e = qobject_cast<QLineEdit*>(box)) {
                e->selectAll();
                // Typing nothing would leave the selected text in place, so Backspace deletes it;
                // the empty-input case of the cash box relies on this.
                if (text.isEmpty())
                    QTest::keyClick(e, Qt::Key_Backspace);
                QTest::keyClicks(e, text);
            }
            // Tab moves focus out of the box, which is when its check or formatting runs;
            // processEvents delivers the focus change before the lambda returns.
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
        });
    }
    // Uses isHidden rather than isVisible, so a widget on a page that is not current still counts
    // as shown unless it was itself hidden.
    bool shown(const char* name) { return !child<QWidget>(window_.get(), name)->isHidden(); }
};

// Instantiates the TEST_P cases below for the fixture's parameters; without this line none of them
// would run.
LUMIRO_BOTH_ENGINES(MiscellaneousWindowTest);

TEST_P(MiscellaneousWindowTest, OpensWithItsPagesAndListsFilled)
{
    open();
    EXPECT_EQ(window_->objectName(), QStringLiteral("l_frmValGerais"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Listagens diversas"));
    // Six tabs exist even though the direct-debit tab is hidden; a hidden tab keeps its index, so
    // constants such as DebitoConta still address it.
    EXPECT_EQ(tabs()->count(), 6);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Depósito de cheques"));
    EXPECT_FALSE(tabs()->isTabVisible(MiscellaneousWindow::DebitoConta));
    EXPECT_EQ(tabs()->currentIndex(), MiscellaneousWindow::MapaCaixa);
    // Active condominiums only; users with their codes. The other pages are
    // made, and their lists read, when they are first shown.
    EXPECT_EQ(combo("cmbCondominio1")->count(), 2);
    EXPECT_EQ(combo("cmbCondominio1")->itemText(0), QStringLiteral("C001 - Aurora"));
    // Each user's item data holds the code as a number, so the code '08' comes back as 8.
    EXPECT_EQ(combo("cboUtilizador")->itemData(combo("cboUtilizador")->findText(QStringLiteral("Rui"))).toLongLong(), 8);
    EXPECT_EQ(combo("cmbGestor1")->currentIndex(), -1);
    // A null findChild shows that these controls are not built yet; the names cover the pages
    // after the first.
    for (const char* later : {"cboContasGerais", "cmbEstCont", "cmbRubrica", "txtBanco", "CmbCondominio"})
        EXPECT_EQ(window_->findChild<QWidget*>(QString::fromLatin1(later)), nullptr) << later;
    // With no cash amount entered, the window reports a default Money and no cash.
    EXPECT_EQ(window_->numerario(), Money());
    EXPECT_FALSE(window_->temNumerario());
    page(1);
    // The page made is shown with its controls.
    EXPECT_TRUE(combo("cboContasGerais")->isVisible());
    // Only the type-4 account is listed, shown as bank and account joined by " - ", and nothing is
    // chosen at first.
    EXPECT_EQ(combo("cboContasGerais")->count(), 1);
    EXPECT_EQ(combo("cboContasGerais")->itemText(0), QStringLiteral("Banco Geral - 999"));
    EXPECT_EQ(combo("cboContasGerais")->currentIndex(), -1);
    EXPECT_EQ(combo("cmbCondominio2")->count(), 2);
    EXPECT_EQ(combo("cmbGestor2")->count(), combo("cmbGestor1")->count());
    page(2);
    EXPECT_EQ(combo("cmbEstCont")->itemText(0), QStringLiteral("Advogado"));
    EXPECT_EQ(combo("cmbEstCont")->currentIndex(), -1);
    page(3);
    EXPECT_EQ(combo("cmbRubrica")->count(), 2);
    EXPECT_EQ(combo("cmbRubrica")->currentText(), QString());
    page(5);
    EXPECT_EQ(combo("CmbCondominio")->count(), 2);
    // Back on page 0 after visiting the others, so every page checked below has already been
    // built.
    page(0);
    // Page 0: every method ticked, the type frame waiting for a condominium,
    // the dates unticked from the month's first day to today.
    for (int i = 0; i < kPaymentMethods; ++i)
        EXPECT_TRUE(child<QCheckBox>(window_.get(), QStringLiteral("chkFormaPagamento%1").arg(i).toLatin1().constData())->isChecked());
    EXPECT_FALSE(child<QGroupBox>(window_.get(), "FrameTipo")->isEnabled());
    EXPECT_FALSE(tick("dtInicioCaixa")->isChecked());
    // The start date is already set to the first of the fixture's month although its tick is off,
    // so ticking it alone gives a range starting on that day.
    EXPECT_EQ(child<QDateEdit>(window_.get(), "dtInicioCaixa")->date(), QDate(2025, 6, 1));
    // optOrder2 is the default order, and Limpar restores it as well.
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optOrder2")->isChecked());
    // Page 1: today to today, the account box shown and the cash box hidden.
    EXPECT_TRUE(tick("DtInicioDeposito")->isChecked());
    EXPECT_EQ(child<QDateEdit>(window_.get(), "DtFimDeposito")->date(), today());
    EXPECT_TRUE(shown("cboContasGerais"));
    EXPECT_FALSE(shown("txtNumerario"));
    // Page 5: the current year, "Individual", the place not printed.
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_.get(), "MkeAno")->maskedText(), QStringLiteral("2025"));
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optIndividual")->isChecked());
    // Empty because the seeded settings row has Imprime false, even though its place is set.
    EXPECT_EQ(child<QLineEdit>(window_.get(), "txtLocal")->text(), QString());
    // "Imprimir" runs the listing of every page.
    for (int p : {0, 1, 2, 3, 5}) {
        page(p);
        EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled()) << p;
    }
}

TEST_P(MiscellaneousWindowTest, TheDepositPageShowsTheAccountOrTheCashBox)
{
    open();
    page(1);
    // Choosing a condominium swaps the general-account box and its label for the cash box, because
    // the deposit then goes to the condominium's main account, as the printing test shows.
    choose("cmbCondominio2", 0);
    EXPECT_FALSE(shown("cboContasGerais"));
    EXPECT_FALSE(shown("lblContasGerais"));
    EXPECT_TRUE(shown("txtNumerario"));
    EXPECT_TRUE(window_->temNumerario());
    // Deleting the condominium's text brings the account box back.
    combo("cmbCondominio2")->setFocus();
    // Delete is sent to the combo itself, so the window's own key handling clears the choice, not
    // a setCurrentIndex.
    QTest::keyClick(combo("cmbCondominio2"), Qt::Key_Delete);
    EXPECT_TRUE(shown("cboContasGerais"));
    EXPECT_FALSE(shown("txtNumerario"));
    // An account shows the cash box; Delete in its box hides it again.
    choose("cboContasGerais", 0);
    EXPECT_TRUE(shown("txtNumerario"));
    combo("cboContasGerais")->setFocus();
    QTest::keyClick(combo("cboContasGerais"), Qt::Key_Delete);
    // Delete sets the account box to no entry (index -1), which hides the cash box again and makes
    // temNumerario false.
    EXPECT_EQ(combo("cboContasGerais")->currentIndex(), -1);
    EXPECT_FALSE(shown("txtNumerario"));
    EXPECT_FALSE(window_->temNumerario());
}

TEST_P(MiscellaneousWindowTest, TheCashBoxReadsAnAmountAndShowsItWithTwoDecimals)
{
    open();
    page(1);
    choose("cmbCondominio2", 0);
    auto* box = child<QLineEdit>(window_.get(), "txtNumerario");
    struct Case {
        const char* typed;
        const char* shown;
        std::int64_t cents;
    };
    // Each case gives the typed text, the text shown after leaving the box and the value in cents.
    // For example, "1234,5" is padded to "1234,50", which is 1234 × 100 + 50 = 123450 cents, and
    // empty text reads as zero.
    const Case cases[] = {{"7", "7,00", 700}, {"1234,5", "1234,50", 123450}, {"", "0,00", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // No message box is expected for any of these inputs.
        EXPECT_TRUE(typeAndLeave(box, QString::fromLatin1(c.typed), 0).isEmpty());
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(window_->numerario(), Money::fromCents(c.cents));
    }
    // No minus sign.
    test::typeKeys(box, QStringLiteral("-5"));
    EXPECT_FALSE(box->text().contains(u'-'));
}

TEST_P(MiscellaneousWindowTest, PrintingTheDepositPassesTheCashAndTheCondominiumsMainAccount)
{
    open();
    page(1);
    choose("cmbCondominio2", 0);
    typeAndLeave(child<QLineEdit>(window_.get(), "txtNumerario"), QStringLiteral("1234,5"), 0);
    // Reset after the earlier steps, so only Imprimir's preview is counted.
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 59);
    EXPECT_EQ(report.caption, QStringLiteral("Depósito de cheques"));
    // The report writes the cash with a thousands dot, unlike the box, which showed "1234,50".
    EXPECT_EQ(report.values.text(QStringLiteral("numerario")), QStringLiteral("1.234,50"));
    EXPECT_TRUE(report.values.flag(QStringLiteral("temNumerario")));
    EXPECT_EQ(report.values.text(QStringLiteral("mensagem1")), QStringLiteral("De 30-06-2025 até 30-06-2025"));
    // The bank line comes from C001's account marked ContaPrincipal, because the general-account
    // box is hidden once a condominium is chosen.
    EXPECT_EQ(report.values.text(QStringLiteral("mensagem3")), QStringLiteral("Banco :  BPI - 0001"));
    // The seeded 150,00 cheque appears as one tab-separated row of the report text.
    EXPECT_TRUE(report.text.contains(QStringLiteral("778899\tCGD\tAna\t150,00"))) << report.text.toStdString();
    // The grand total adds the cash to the cheques: 1.234,50 + 150,00 = 1.384,50.
    EXPECT_EQ(report.values.text(QStringLiteral("totalGeral")), QStringLiteral("1.384,50"));

    // Another condominium without cheques: the warning and no preview.
    choose("cmbCondominio2", 1);
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::NaoExisteNenhumCondominioNestasCondicoes)});
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(MiscellaneousWindowTest, PrintingTheCashMapPassesThePagesChoices)
{
    open();
    choose("cmbCondominio1", 0);
    // optTipo1 is set after the condominium is chosen, because choosing one enables the type frame
    // and puts optTipo0 back on.
    child<QRadioButton>(window_.get(), "optTipo1")->setChecked(true);
    child<QRadioButton>(window_.get(), "optOrder0")->setChecked(true);
    child<QCheckBox>(window_.get(), "chkAgrupar")->setChecked(false);
    combo("cboUtilizador")->setCurrentIndex(combo("cboUtilizador")->findText(QStringLiteral("Rui")));
    // Only cheques: no box but "Cheque" ticked.
    for (int i = 0; i < kPaymentMethods; ++i)
        child<QCheckBox>(window_.get(), QStringLiteral("chkFormaPagamento%1").arg(i).toLatin1().constData())->setChecked(i == 1);
    // Every receipt is stamped as created by user '08', so choosing Rui as the operator still
    // keeps the seeded cheque in the map.
    db().exec(QStringLiteral("UPDATE TRecibo SET CriadoPor = '08'"));
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 25);
    EXPECT_EQ(report.caption, QStringLiteral("Mapa de caixa"));
    // With optTipo1 the map is not detailed and shows the summary; optOrder0 is passed as
    // criterion "1".
    EXPECT_FALSE(report.values.flag(QStringLiteral("detalhada")));
    EXPECT_TRUE(report.values.flag(QStringLiteral("mostrarResumo")));
    EXPECT_TRUE(report.values.flag(QStringLiteral("umCondominio")));
    EXPECT_EQ(report.values.text(QStringLiteral("criterioOrdenacao")), QStringLiteral("1"));
    EXPECT_EQ(report.values.text(QStringLiteral("operador")), QStringLiteral("Rui"));
    // With both date ticks off, the map uses the wide default range from 1900 to 3000.
    EXPECT_EQ(report.values.text(QStringLiteral("inicio")), QStringLiteral("01-01-1900"));
    EXPECT_EQ(report.values.text(QStringLiteral("fim")), QStringLiteral("01-01-3000"));
    EXPECT_EQ(report.values.text(QStringLiteral("totalEntradas")), QStringLiteral("150,00"));
    // Only the cheque method is ticked, so the 150,00 appears under Cheques with 0,00 in the next
    // column, and it is also the total of entries.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Cheques\t150,00\t0,00"))) << report.text.toStdString();
}

TEST_P(MiscellaneousWindowTest, ACashMapTotalThatCannotBeReadStopsTheMap)
{
    open();
    // The credits' table gone: their total cannot be read.
    db().exec(QStringLiteral("ALTER TABLE TCredito RENAME TO TCreditoAntigo"));
    test::presenter().reset();
    const QStringList seen = answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(seen.size(), 1);
    // The failure is shown as a single message starting with "Erro ". No preview is made, and both
    // the window and its Imprimir command are left usable.
    EXPECT_TRUE(seen.front().startsWith(QStringLiteral("Erro "))) << seen.front().toStdString();
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());
}

TEST_P(MiscellaneousWindowTest, DatesInTheWrongOrderAreRefusedAndUnticked)
{
    open();
    // Page 0: an end before the start unticks the start.
    tick("dtInicioCaixa")->setChecked(true);
    tick("dtFimCaixa")->setChecked(true);
    child<QDateEdit>(window_.get(), "dtInicioCaixa")->setDate(QDate(2025, 6, 10));
    child<QDateEdit>(window_.get(), "dtFimCaixa")->setDate(QDate(2025, 6, 5));
    EXPECT_EQ(answering(1,
                        [&] {
                            // Leaving the box (Tab moves between its day, month and year).
                            child<QDateEdit>(window_.get(), "dtFimCaixa")->setFocus();
                            combo("cboUtilizador")->setFocus();
                            QApplication::processEvents();
                        }),
              QStringList{session().text(txt::DataInvalidaInferiorADataInicial_10657)});
    // On page 0 the refused order unticks the start, while the end stays ticked.
    EXPECT_FALSE(tick("dtInicioCaixa")->isChecked());
    EXPECT_TRUE(tick("dtFimCaixa")->isChecked());

    // Page 1: Enter in the last day unticks it instead of printing; in the
    // first day it unticks the first.
    page(1);
    // The deposit dates start ticked, so only the dates are changed here.
    child<QDateEdit>(window_.get(), "DtInicioDeposito")->setDate(QDate(2025, 6, 10));
    child<QDateEdit>(window_.get(), "DtFimDeposito")->setDate(QDate(2025, 6, 5));
    test::presenter().reset();
    EXPECT_EQ(answering(1,
                        [&] {
                            child<QDateEdit>(window_.get(), "DtFimDeposito")->setFocus();
                            // Return in the end box runs the date check before anything else; the
                            // failed check unticks the end, and nothing is printed.
                            QTest::keyClick(child<QDateEdit>(window_.get(), "DtFimDeposito"), Qt::Key_Return);
                        }),
              QStringList{session().text(txt::DataInvalidaInferiorADataInicial_10657)});
    EXPECT_FALSE(tick("DtFimDeposito")->isChecked());
    // The end is ticked again so that the start box's own check has a range to compare against.
    tick("DtFimDeposito")->setChecked(true);
    EXPECT_EQ(answering(1,
                        [&] {
                            child<QDateEdit>(window_.get(), "DtInicioDeposito")->setFocus();
                            // In the start box the message is the other text, about a date later
                            // than the end.
                            QTest::keyClick(child<QDateEdit>(window_.get(), "DtInicioDeposito"), Qt::Key_Return);
                        }),
              QStringList{session().text(txt::DataInvalidaSuperiorADataDe_10659)});
    EXPECT_FALSE(tick("DtInicioDeposito")->isChecked());
    EXPECT_TRUE(test::presenter().previews().empty());

    // Page 5: a year of three digits keeps the focus.
    page(5);
    auto* ano = child<lumiro::ui::MaskedBox>(window_.get(), "MkeAno");
    // A three-digit year is refused with one message on leaving, and focus is put back in the year
    // box.
    EXPECT_EQ(typeAndLeave(ano, QStringLiteral("202"), 1), QStringList{session().text(txt::PorFavorInsiraUmAnoValido)});
    EXPECT_EQ(QApplication::focusWidget(), ano);
}

TEST_P(MiscellaneousWindowTest, TheTypeFrameFollowsTheCondominiumOfTheCashMap)
{
    open();
    // optTipo1 is set before the choice so the test can see the choice reset it to optTipo0.
    child<QRadioButton>(window_.get(), "optTipo1")->setChecked(true);
    choose("cmbCondominio1", 1);
    EXPECT_TRUE(child<QGroupBox>(window_.get(), "FrameTipo")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optTipo0")->isChecked());
    combo("cmbCondominio1")->setFocus();
    // Delete empties the condominium text and disables the type frame again.
    QTest::keyClick(combo("cmbCondominio1"), Qt::Key_Delete);
    EXPECT_EQ(combo("cmbCondominio1")->currentText(), QString());
    EXPECT_FALSE(child<QGroupBox>(window_.get(), "FrameTipo")->isEnabled());
}

TEST_P(MiscellaneousWindowTest, LoteMarksEveryActiveCondominiumAndTheMenuInvertsThem)
{
    open();
    page(5);
    // click() emits clicked as a user's click does, and the window switches between Lote and
    // Individual on that.
    child<QRadioButton>(window_.get(), "OptLote")->click();
    test::settle();
    auto* grid = child<lumiro::ui::DataGrid>(window_.get(), "Quadro");
    EXPECT_TRUE(shown("Quadro"));
    EXPECT_FALSE(shown("CmbCondominio"));
    ASSERT_EQ(grid->rowCount(), 2);
    // Column 2 holds the mark "X", set on both rows of the active condominiums.
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(grid->text(r, 2), QStringLiteral("X"));
    // The grid's context menu is a named child of the grid, so its actions can be triggered
    // without opening it.
    auto* menu = grid->findChild<QMenu*>(QStringLiteral("mnuMenuGrid"));
    ASSERT_NE(menu, nullptr);
    // Inverting turns each "X" into an empty cell.
    menu->findChild<QAction*>(QStringLiteral("mnuInverterTudo"))->trigger();
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(grid->text(r, 2), QString());
    // Going back to Individual hides the grid and shows the single condominium box.
    child<QRadioButton>(window_.get(), "optIndividual")->click();
    test::settle();
    EXPECT_FALSE(shown("Quadro"));
    EXPECT_TRUE(shown("CmbCondominio"));
}

TEST_P(MiscellaneousWindowTest, EachLimparGivesItsPageBack)
{
    open();
    auto limpar = [&] { cmd(window_.get(), "Limpar")->trigger(); };
    // Page 0.
    choose("cmbCondominio1", 0);
    combo("cmbGestor1")->setCurrentIndex(0);
    combo("cboUtilizador")->setCurrentIndex(1);
    tick("dtInicioCaixa")->setChecked(true);
    child<QCheckBox>(window_.get(), "chkFormaPagamento3")->setChecked(false);
    child<QCheckBox>(window_.get(), "chkAgrupar")->setChecked(false);
    child<QRadioButton>(window_.get(), "OptShow2")->setChecked(true);
    child<QRadioButton>(window_.get(), "optOrder0")->setChecked(true);
    // Limpar on page 0 resets every choice except the user box and puts the focus in the
    // condominium box.
    limpar();
    EXPECT_EQ(combo("cmbCondominio1")->currentText(), QString());
    EXPECT_EQ(combo("cmbGestor1")->currentIndex(), -1);
    EXPECT_EQ(combo("cboUtilizador")->currentIndex(), 1);   // kept
    EXPECT_FALSE(tick("dtInicioCaixa")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "chkFormaPagamento3")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "chkAgrupar")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "OptShow0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optOrder2")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), combo("cmbCondominio1"));

    // Page 1: the boxes' visibility stays as it was.
    page(1);
    choose("cmbCondominio2", 0);
    typeAndLeave(child<QLineEdit>(window_.get(), "txtNumerario"), QStringLiteral("50"), 0);
    tick("DtFimDeposito")->setChecked(false);
    child<QDateEdit>(window_.get(), "DtInicioDeposito")->setDate(QDate(2025, 1, 1));
    // After Limpar the condominium text is gone, yet the cash box stays shown and the account box
    // hidden; the cash reads 0,00 and the dates return to today.
    limpar();
    EXPECT_EQ(combo("cmbCondominio2")->currentText(), QString());
    EXPECT_TRUE(tick("DtFimDeposito")->isChecked());
    EXPECT_EQ(child<QDateEdit>(window_.get(), "DtInicioDeposito")->date(), today());
    EXPECT_EQ(child<QLineEdit>(window_.get(), "txtNumerario")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(window_->numerario(), Money());
    EXPECT_TRUE(shown("txtNumerario"));
    EXPECT_FALSE(shown("cboContasGerais"));

    // Page 2.
    page(2);
    combo("cmbEstCont")->setCurrentIndex(1);
    tick("DtInicioContencioso")->setChecked(true);
    limpar();
    EXPECT_EQ(combo("cmbEstCont")->currentIndex(), -1);
    EXPECT_FALSE(tick("DtInicioContencioso")->isChecked());
    // On page 2 Limpar puts the focus in the condominium box, cmbCondominio3, not in the state
    // box.
    EXPECT_EQ(QApplication::focusWidget(), combo("cmbCondominio3"));

    // Page 3: no format chosen.
    page(3);
    combo("cmbRubrica")->setCurrentIndex(0);
    child<lumiro::ui::MaskedBox>(window_.get(), "mkbExercicio")->setMaskedText(QStringLiteral("2024"));
    limpar();
    EXPECT_EQ(combo("cmbRubrica")->currentText(), QString());
    // An empty year mask shows its four placeholders.
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_.get(), "mkbExercicio")->maskedText(), QStringLiteral("____"));
    EXPECT_EQ(combo("cmbListagem4")->currentIndex(), -1);

    // Page 5: the settings row's place whether printed or not.
    page(5);
    child<QRadioButton>(window_.get(), "OptLote")->click();
    child<lumiro::ui::MaskedBox>(window_.get(), "MkeAno")->setMaskedText(QStringLiteral("2020"));
    // On page 5 Limpar fills the place from the settings row even though Imprime is off, resets
    // the year to the current one and switches back to Individual, which hides the grid.
    limpar();
    EXPECT_EQ(child<QLineEdit>(window_.get(), "txtLocal")->text(), QStringLiteral("Lisboa"));
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_.get(), "MkeAno")->maskedText(), QStringLiteral("2025"));
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optIndividual")->isChecked());
    EXPECT_FALSE(shown("Quadro"));
}

TEST_P(MiscellaneousWindowTest, TheHiddenDirectDebitPageHasItsControlsAndPrintsItsListFromItsDateBox)
{
    // A payer with a bank and a NIB, so that a notice of theirs can come out in the direct-debit
    // list.
    const std::int64_t ana = test::payerRow(QStringLiteral("Ana Débito"))
                                 .set(QStringLiteral("Banco"), QStringLiteral("CGD"))
                                 .set(QStringLiteral("NIB"), QStringLiteral("003500000000000000001"))
                                 .insert(db(), QStringLiteral("CodPagador"));
    // One notice of 4500 cents, with the same debit amount, due before the date box's default.
    test::addNotice(db(), QStringLiteral("C001"),
                    {.numero = 41,
                     .fraccao = QStringLiteral("A"),
                     .pagador = ana,
                     .dtVencimento = QDate(2025, 6, 1),
                     .valor = Money::fromCents(4500),
                     .debito = Money::fromCents(4500)});
    open();
    EXPECT_FALSE(tabs()->isTabVisible(MiscellaneousWindow::DebitoConta));
    // The tab is hidden, so the test shows it in order to reach the page.
    tabs()->setTabVisible(MiscellaneousWindow::DebitoConta, true);
    page(MiscellaneousWindow::DebitoConta);
    // The date box starts on the fixture's today.
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(window_.get(), "mkbDtAteBAnco")->maskedText(), QStringLiteral("30-06-2025"));
    EXPECT_EQ(child<QLabel>(window_.get(), "Labels17")->text(), QStringLiteral("Banco"));
    test::presenter().reset();
    answering(0, [&] {
        child<QLineEdit>(window_.get(), "txtBanco")->setFocus();
        // The spaces around CGD are typed on purpose; the listing still matches the payer's bank
        // "CGD".
        QTest::keyClicks(child<QLineEdit>(window_.get(), "txtBanco"), QStringLiteral(" CGD "));
        // Return in the bank box moves the focus to the date box, and Return there prints.
        QTest::keyClick(child<QLineEdit>(window_.get(), "txtBanco"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(window_.get(), "mkbDtAteBAnco"));
        QTest::keyClick(child<QWidget>(window_.get(), "mkbDtAteBAnco"), Qt::Key_Return);
    });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 53);
    EXPECT_EQ(report.caption, QStringLiteral("Débito em conta"));
    // The notice row gives condominium, fraction, number, due date and 45,00, which comes from
    // 4500 cents.
    EXPECT_TRUE(report.text.contains(QStringLiteral("C001\tA\t41\t01-06-2025\t45,00"))) << report.text.toStdString();

    // An empty date: the warning, the focus in the box and no list.
    child<lumiro::ui::MaskedBox>(window_.get(), "mkbDtAteBAnco")->setMaskedText(QString());
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::DataEDePreenchimentoObrigatorio)});
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(window_.get(), "mkbDtAteBAnco"));
}

TEST_P(MiscellaneousWindowTest, PrintsTheFractionsInLitigationAfterCheckingTheDatesOrder)
{
    // The fraction is given a state of its own, Penhora, and its litigation starts on the tenth of
    // January.
    const std::int64_t estado = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                                    .set(QStringLiteral("Nome"), QStringLiteral("Penhora"))
                                    .insert(db(), QStringLiteral("CodEstadoContenc"));
    const std::int64_t rui = test::addPayer(db(), QStringLiteral("Rui Contencioso"));
    test::addFraction(db(), QStringLiteral("C001"),
                      {.codigo = QStringLiteral("B"),
                       .nome = QStringLiteral("2º Esq"),
                       .proprietario = rui,
                       .dtInicioContenc = QDate(2025, 1, 10),
                       .codEstadoContenc = estado});
    open();
    page(MiscellaneousWindow::Contencioso);
    // The last day before the first: the warning, the last day unticked, nothing run.
    tick("DtInicioContencioso")->setChecked(true);
    tick("DtFimContencioso")->setChecked(true);
    child<QDateEdit>(window_.get(), "DtInicioContencioso")->setDate(QDate(2025, 6, 1));
    // The end is set before the start.
    child<QDateEdit>(window_.get(), "DtFimContencioso")->setDate(QDate(2025, 1, 1));
    test::presenter().reset();
    // On this page the order is checked when printing, and the end is unticked, not the start.
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::DataInvalidaADataFinalNao)});
    EXPECT_FALSE(tick("DtFimContencioso")->isChecked());
    EXPECT_TRUE(test::presenter().previews().empty());

    // Enter in the state box runs it: C001's fraction since 01-01-2025.
    child<QDateEdit>(window_.get(), "DtInicioContencioso")->setDate(QDate(2025, 1, 1));
    choose("cmbCondominio3", 0);
    combo("cmbEstCont")->setCurrentIndex(combo("cmbEstCont")->findText(QStringLiteral("Penhora")));
    answering(0, [&] {
        combo("cmbEstCont")->setFocus();
        // Return in the state box prints, just as Imprimir does.
        QTest::keyClick(combo("cmbEstCont"), Qt::Key_Return);
    });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 66);
    EXPECT_EQ(report.caption, QStringLiteral("Fracções em contencioso"));
    // mensagem carries the chosen condominium's name.
    EXPECT_EQ(report.values.text(QStringLiteral("mensagem")), QStringLiteral("Aurora"));
    EXPECT_TRUE(report.text.contains(QStringLiteral("B\t2º Esq\tRui Contencioso\t10-01-2025\tPenhora")))
        << report.text.toStdString();
}

TEST_P(MiscellaneousWindowTest, TheBudgetedHeadingsAskForTheYearAndComeOutDetailedWithoutAFormat)
{
    open();
    page(MiscellaneousWindow::Rubricas);
    auto* exercicio = child<lumiro::ui::MaskedBox>(window_.get(), "mkbExercicio");
    test::presenter().reset();
    // An empty year and a two-digit year give the same warning, and the focus moves to the year
    // box even though it was on the heading box.
    for (const char* typed : {"", "20"}) {
        SCOPED_TRACE(typed);
        exercicio->setMaskedText(QString::fromLatin1(typed));
        combo("cmbRubrica")->setFocus();
        EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
                  QStringList{session().text(txt::ExercicioEDePreenchimentoObrigatorio)});
        EXPECT_EQ(QApplication::focusWidget(), exercicio);
    }
    EXPECT_TRUE(test::presenter().previews().empty());
    // "Limpar" leaves no format: the report comes out detailed.
    cmd(window_.get(), "Limpar")->trigger();
    exercicio->setMaskedText(QStringLiteral("2025"));
    answering(0, [&] {
        combo("cmbListagem4")->setFocus();
        // Return in the format box prints.
        QTest::keyClick(combo("cmbListagem4"), Qt::Key_Return);
    });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews().front().number, 96);
    EXPECT_TRUE(test::presenter().previews().front().values.flag(QStringLiteral("detalhada")));
    EXPECT_EQ(test::presenter().previews().front().caption, QStringLiteral("Rubricas Orçamentadas"));
}

TEST_P(MiscellaneousWindowTest, PrintsTheTaxDeclarationOfOneCondominiumOrOfTheMarkedOnes)
{
    // Imprime is on, so the place box opens filled with Porto.
    db().exec(QStringLiteral("UPDATE TSetup SET Local = ?, Imprime = ?"), {QStringLiteral("Porto"), true});
    // A zone and a fraction, each with a permilagem of 1000 units, so the fraction takes the whole
    // zone's share.
    const std::int64_t zona = test::addZone(db(), QStringLiteral("C002"),
                                            {.nome = QStringLiteral("Geral"), .permilagem = Money::fromUnits(1000)});
    const std::int64_t eva = test::addPayer(db(), QStringLiteral("Eva Dona"));
    test::addFraction(db(), QStringLiteral("C002"),
                      {.codigo = QStringLiteral("A"),
                       .zona = zona,
                       .permilagem = Money::fromUnits(1000),
                       .nome = QStringLiteral("Loja"),
                       .proprietario = eva});
    // An expense row marked E and IRS, paid in March, of 120000 cents, assigned to the zone
    // through one line of the same value.
    const std::int64_t receita = test::RowBuilder(QStringLiteral("TDespesa"))
                                     .set(QStringLiteral("CodCondominio"), QStringLiteral("C002"))
                                     .set(QStringLiteral("E"), true)
                                     .set(QStringLiteral("IRS"), true)
                                     .set(QStringLiteral("DtPag"), QDate(2025, 3, 1))
                                     .set(QStringLiteral("Valor"), Money::fromCents(120000))
                                     .insert(db(), QStringLiteral("CodDespesa"));
    test::RowBuilder(QStringLiteral("TLinhasDespesa"))
        .set(QStringLiteral("CodDespesa"), receita)
        .set(QStringLiteral("CodZona"), zona)
        .set(QStringLiteral("Valor"), Money::fromCents(120000))
        .insert(db());
    open();
    page(MiscellaneousWindow::DeclaracaoIRS);
    EXPECT_EQ(child<QLineEdit>(window_.get(), "txtLocal")->text(), QStringLiteral("Porto"));
    // "Individual" without a condominium.
    test::presenter().reset();
    // Individual with no condominium chosen gives one warning and no preview.
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::PorFavorSeleccioneOCondominio)});
    choose("CmbCondominio", 1);
    child<QDateEdit>(window_.get(), "dtIRS")->setDate(QDate(2025, 12, 1));
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 60);
    EXPECT_EQ(report.caption, QStringLiteral("Declaração de rendimentos prediais"));
    // localData joins the place and the dtIRS date, written out in Portuguese.
    EXPECT_EQ(report.values.text(QStringLiteral("localData")), QStringLiteral("Porto, 01 de dezembro de 2025"));
    // The row shows C002, an empty field, the fraction with its name, the permilagem with three
    // decimals, and 1.200,00 from 120000 cents.
    EXPECT_TRUE(report.text.contains(QStringLiteral("C002\t\tA Loja\t1.000,000\t1.200,00"))) << report.text.toStdString();

    // "Lote" with every mark cleared.
    child<QRadioButton>(window_.get(), "OptLote")->click();
    test::settle();
    auto* grid = child<lumiro::ui::DataGrid>(window_.get(), "Quadro");
    // mnuLimparTudo clears every mark, so Lote has no condominium and the other warning text is
    // shown.
    grid->findChild<QMenu*>(QStringLiteral("mnuMenuGrid"))->findChild<QAction*>(QStringLiteral("mnuLimparTudo"))->trigger();
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::PorFavorSeleccioneUmCondominio)});
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(MiscellaneousWindowTest, IsOpenedByNameOnce)
{
    // A fresh registry with the listing windows registered; opening the window by name twice
    // returns the same widget, so it is made only once.
    lumiro::ui::WindowRegistry registry;
    listings::ui::registerWindows(registry);
    lumiro::ui::WindowRequest request;
    request.session = &session();
    QWidget* first = registry.openModeless(MiscellaneousWindow::name(), request);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry.openModeless(MiscellaneousWindow::name(), request), first);
    // The window is closed and events are run before the registry goes out of scope.
    first->close();
    test::settle();
}

} // namespace
