/*
 * Drives the summary-tables window through its named child widgets. Choosing the condominium fills
 * in the exercise, the budget dates and the zone list. Switching the table kind disables and
 * empties the zone combo or fills it again. Printing checks the required fields before previewing
 * report 88, and the window registry opens the window by name only once. seed registers report 88
 * and inserts one condominium with two zones, a fraction in "Norte", a March notice and a
 * calendar-year budget. chooseC001 selects the first condominium entry as a user pick would.
 */
#include "ListingWindowFirm.h"

#include "listings/ui/ListingsWindows.h"
#include "listings/ui/SummaryTablesWindow.h"

#include "listings/SummaryTables.h"

#include "core/TextIds.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::listings;
using lumiro::listings::ui::SummaryTablesWindow;
using lumiro::test::answering;
using lumiro::test::child;

namespace {

// C001 "Aurora" (exercise 2025, budgeted over the calendar year) with the
// zones "Norte" and "Sul" and a fraction with a notice of March.
class SummaryTablesWindowTest : public test::ListingWindowFirm<SummaryTablesWindow> {
protected:
    void seed() override
    {
        registerSummaryTablesReport(reports());
        test::addCondominium(db(),
                             {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Aurora"), .exercicio = 2025});
        const std::int64_t norte = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Norte"));
        test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Sul"));
        test::addFraction(db(), QStringLiteral("C001"),
                          {.codigo = QStringLiteral("   A"), .zona = norte, .nome = QStringLiteral("R/C")});
        test::addNotice(db(), QStringLiteral("C001"),
                        {.dtEmissao = QDate(2025, 3, 1),
                         .numero = 1,
                         .fraccao = QStringLiteral("   A"),
                         .tipoProc = QStringLiteral("O"),
                         .valor = Money::fromCents(25000),
                         .debito = Money::fromCents(10000)});
        // The budget period "2025" runs from 1 January to 31 December; these are the dates the
        // window shows after C001 is chosen.
        test::addBudget(db(), QStringLiteral("C001"),
                        {.periodo = QStringLiteral("2025"), .inicio = QDate(2025, 1, 1), .fim = QDate(2025, 12, 31)});
    }
    // Looks up a MaskedBox child of the open window by its object name.
    lumiro::ui::MaskedBox* masked(const char* name) { return child<lumiro::ui::MaskedBox>(window_.get(), name); }
    void chooseC001()
    {
        auto* box = child<QComboBox>(window_.get(), "cmbCondominio");
        // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the
        // signal is emitted by hand to run the window's reaction; settle then lets pending work
        // finish.
        box->setCurrentIndex(0);
        emit box->activated(0);
        test::settle();
    }
};

LUMIRO_BOTH_ENGINES(SummaryTablesWindowTest);

TEST_P(SummaryTablesWindowTest, TheCondominiumBringsItsExerciseBudgetDatesAndZones)
{
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Quadros resumo"));
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optListagem0")->isChecked());
    chooseC001();
    EXPECT_EQ(masked("mkbExercicio")->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(masked("mkbDtInicialOrcamento")->maskedText(), QStringLiteral("01-01-2025"));
    EXPECT_EQ(masked("mkbDtFinalOrcamento")->maskedText(), QStringLiteral("31-12-2025"));
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbZona")->count(), 3);   // a blank entry and the two zones
    EXPECT_TRUE(child<QComboBox>(window_.get(), "cmbZona")->isEnabled());

    // An expense table: no zone; a quota table again: the zones back.
    child<QRadioButton>(window_.get(), "optListagem1")->click();
    // The expense table option leaves the zone combo disabled and with no entries.
    EXPECT_FALSE(child<QComboBox>(window_.get(), "cmbZona")->isEnabled());
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbZona")->count(), 0);
    child<QRadioButton>(window_.get(), "optListagem3")->click();
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbZona")->count(), 3);

    // An exercise without budget empties both dates; printing then refuses.
    masked("mkbExercicio")->setMaskedText(QStringLiteral("2024"));
    // An empty date shows only the mask's placeholders.
    EXPECT_EQ(masked("mkbDtInicialOrcamento")->maskedText(), QStringLiteral("__-__-____"));
    EXPECT_EQ(masked("mkbDtFinalOrcamento")->maskedText(), QStringLiteral("__-__-____"));
    test::presenter().reset();
    // The returned list holds the one message shown, which reports an invalid start date.
    EXPECT_EQ(answering(1, [&] { child<QPushButton>(window_.get(), "btnImprimir")->click(); }),
              QStringList{session().text(txt::DataInicialInvalida)});
    // The refused print produced no preview.
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(SummaryTablesWindowTest, PrintingPreviewsTheChosenTable)
{
    open();
    // With no condominium chosen, printing only asks for one.
    EXPECT_EQ(answering(1, [&] { child<QPushButton>(window_.get(), "btnImprimir")->click(); }),
              QStringList{session().text(txt::PorFavorPreenchaOCondominio)});
    chooseC001();
    test::presenter().reset();
    answering(0, [&] { child<QPushButton>(window_.get(), "btnImprimir")->click(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 88);
    EXPECT_EQ(report.caption, QStringLiteral("Mapa de quotas liquidadas"));
    // The period text joins the exercise with the budget's start and end dates.
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), QStringLiteral("Exercício 2025 - 01-01-2025 a 31-12-2025"));
    EXPECT_EQ(report.values.text(QStringLiteral("condominio")), QStringLiteral("Aurora"));
    // 150,00 is the paid part of the March notice: 250,00 valor minus 100,00 debito, that is 25000
    // - 10000 cents.
    EXPECT_TRUE(report.text.contains(QStringLiteral("150,00"))) << report.text.toStdString();
    // The preview written to a PDF file, as the preview's command does.
    QTemporaryDir dir;
    // Rebuilds a PresentedReport from the preview's number, title, values and caption only, then
    // writes it as a PDF file.
    lumiro::ui::report::PresentedReport presented;
    presented.number = report.number;
    presented.built.title = report.title();
    presented.built.values = report.values;
    presented.caption = report.caption;
    const QString path = dir.filePath(QStringLiteral("quadro.pdf"));
    test::presenter().writePdf(session(), presented, path);
    EXPECT_TRUE(test::pdfText(path).contains(QStringLiteral("Previsto Receber")));

    // Separated by type, the outstanding quotas.
    child<QRadioButton>(window_.get(), "optListagem3")->click();
    // The outstanding-quotas option with the by-type split changes the caption and sets the
    // porLiquidar flag on the values.
    child<QCheckBox>(window_.get(), "chkSepararPorTipo")->setChecked(true);
    test::presenter().reset();
    answering(0, [&] { child<QPushButton>(window_.get(), "btnImprimir")->click(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews().front().caption, QStringLiteral("Mapa de quotas por liquidar por processamento"));
    EXPECT_TRUE(test::presenter().previews().front().values.flag(QStringLiteral("porLiquidar")));
}

TEST_P(SummaryTablesWindowTest, IsOpenedByNameOnce)
{
    lumiro::ui::WindowRegistry registry;
    listings::ui::registerWindows(registry);
    lumiro::ui::WindowRequest request;
    request.session = &session();
    // openModeless returns the window it opened, and a second request under the same name returns
    // that same widget.
    QWidget* first = registry.openModeless(SummaryTablesWindow::name(), request);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry.openModeless(SummaryTablesWindow::name(), request), first);
    // Closes the window and lets pending events run before the registry goes out of scope.
    first->close();
    test::settle();
}

} // namespace
