// The information sheets window, opened from the condominium record's
// "Imprimir": which sheets it previews and in which order, what the budget
// sheet is asked for, and the sheets built here rendered to PDF.
#include "budgets/CondominiumSheets.h"
#include "budgets/InsuranceReport.h"
#include "budgets/SheetFixtures.h"
#include "budgets/ui/BudgetWindows.h"
#include "budgets/ui/CondominiumSheetsWindow.h"
#include "condominiums/ui/CondominiumWindow.h"

#include "core/report/ReportRegistry.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::ui::CondominiumSheetsWindow;
using lumiro::condominiums::ui::CondominiumWindow;

// A namespace of its own: the test files of this folder are built together.
namespace sheets_window_test {

// A fixed print time, passed to every report build here, so the rendered text is the same on each
// run and can be compared with the golden files.
const QDateTime kPrintedAt(QDate(2024, 5, 2), QTime(10, 15));

using Preview = test::TestPresenter::Report;

// Runs once per database engine. Before each test, seed gives the clerk rights, loads the sheet
// fixture, and fills the report registry and windows_, which the condominium record is handed to
// open the sheets window.
class CondominiumSheetsWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(), {"Condominio", "Zona", "Fraccao"});
        seedSheetFixture(db());
        // Both the budget reports and the condominium sheets go into the one registry that
        // expectGolden builds from through reports().
        budgets::registerReports(reports());
        budgets::registerCondominiumSheets(reports());
        budgets::ui::registerWindows(windows_);
    }
    // The prompter is reset so that an answer armed by one test, as in the exercise without
    // budget, cannot reach the next. The record window is destroyed between tests.
    void TearDown() override
    {
        test::prompter().reset();
        record_.reset();
    }

    // Opens the record, prints from it with `choose` applied to the sheets
    // window, and gives the previews shown, in order.
    std::vector<Preview> printFromRecord(const std::function<void(CondominiumSheetsWindow*)>& choose)
    {
        // The record is opened to alter condominium C1, with C1 as the only key it can move over.
        record_ = std::make_unique<CondominiumWindow>(session(), &windows_, records::Mode::Alter,
                                                      QStringList{QStringLiteral("C1")}, QStringLiteral("C1"));
        record_->show();
        // Cleared first, so previews() gives only what this print shows.
        test::presenter().reset();
        bool enabledAfter = false;
        // Armed before the record's command is triggered below, because the sheets window is
        // handled while that command runs. Sair closes the window after printing, which ends the
        // print.
        test::whenModal<CondominiumSheetsWindow>([&](CondominiumSheetsWindow* w) {
            choose(w);
            w->findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
            // Read between Imprimir and Sair: the sheets window must be usable again once its
            // previews are done.
            enabledAfter = w->isEnabled();
            w->findChild<QPushButton*>(QStringLiteral("btnSair"))->click();
        });
        // On the record, the command at index 3 is the one that brings up the sheets window here.
        EXPECT_TRUE(record_->command(3)->isEnabled());
        record_->command(3)->trigger();
        EXPECT_TRUE(enabledAfter);
        // The record too must be enabled again after the sheets window closes.
        EXPECT_TRUE(record_->isEnabled());
        return test::presenter().previews();
    }
    // The previews' captions, each the page header's title too.
    static QStringList titles(const std::vector<Preview>& previews)
    {
        QStringList out;
        for (const Preview& p : previews) {
            // Checked for every preview, so each test that calls titles also holds the caption
            // equal to the header's title.
            EXPECT_EQ(p.caption, p.title());
            out << p.caption;
        }
        return out;
    }
    // Finds the checkbox by its object name. With `on` left out, it ticks.
    static void tick(CondominiumSheetsWindow* w, const char* name, bool on = true)
    {
        w->findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(on);
    }

    template <typename Options>
    void expectGolden(report::ReportNumber<Options> number, const Options& options, const QString& name)
    {
        // The 0 and the empty text are passed as they stand; only the time, kPrintedAt, is fixed
        // for the golden comparison.
        const report::BuiltReport built = reports().build(number, db(), options, {0, QString(), kPrintedAt});
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
        // Written through the real report presenter, not the test one, so the PDF is what a user
        // would get.
        ui::report::reportPresenter().writePdf(session(), {number, QString(), built}, pdf);
        const QString actual = test::pdfText(pdf);
        // An empty extraction would make any golden comparison meaningless, so the test stops
        // here.
        ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
        // The last argument is true only on the Sqlite engine.
        test::expectGolden(actual, QStringLiteral(LUMIRO_GOLDEN_DIR "/") + name, GetParam() == db::Backend::Sqlite);
    }

    lumiro::ui::WindowRegistry windows_;
    // Held here, not on the stack, so the record outlives the modal sheets window and is destroyed
    // in TearDown.
    std::unique_ptr<CondominiumWindow> record_;
};

// Only the general information is ticked at first. The two options below stay disabled because
// their boxes are unticked.
TEST_P(CondominiumSheetsWindowTest, TheInitialTicksPreviewOnlyTheGeneralInformation)
{
    const auto previews = printFromRecord([](CondominiumSheetsWindow* w) {
        // The options follow their boxes.
        EXPECT_FALSE(w->findChild<QRadioButton*>(QStringLiteral("optResFrac"))->isEnabled());
        EXPECT_FALSE(w->findChild<QRadioButton*>(QStringLiteral("optOrcCompleta"))->isEnabled());
    });
    EXPECT_EQ(titles(previews), QStringList{texto(txt::InformacaoGeral)});
    // Asserted before previews[0] is read, so a missing preview fails cleanly.
    ASSERT_EQ(previews.size(), 1u);
    // Every section, observations included.
    for (const char* seen : {"Rua do Sol, 10", "FD-2024/1", "Canalizações Lda", "001000001234567890154", "U-1234",
                             "Porteiro às terças.", "Bloco B"})
        EXPECT_TRUE(previews[0].text.contains(QString::fromUtf8(seen))) << seen;
    EXPECT_FALSE(previews[0].text.contains(QStringLiteral("FD-OLD")));
}

TEST_P(CondominiumSheetsWindowTest, EverySheetTickedPreviewsTheFourInOrder)
{
    // A 2024 budget for C1, so the active budget sheet has one to show. Compare the test without
    // budget, where the exercise has none.
    addBudget(db(), QStringLiteral("C1"), 2024);
    const auto previews = printFromRecord([](CondominiumSheetsWindow* w) {
        // btnTudo ticks every sheet, which is what enables optDetFrac.
        w->findChild<QPushButton*>(QStringLiteral("btnTudo"))->click();
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("optDetFrac"))->isEnabled());
        w->findChild<QRadioButton*>(QStringLiteral("optDetFrac"))->setChecked(true);
        // Observations are unticked, so the first preview must leave them out.
        tick(w, "ChkObs", false);
    });
    EXPECT_EQ(titles(previews), (QStringList{texto(txt::InformacaoGeral), texto(txt::Fraccoes),
                                             texto(txt::OrcamentoActivo), texto(txt::FolhaDeDados)}));
    ASSERT_EQ(previews.size(), 4u);
    // Observations unticked: none on the sheet.
    EXPECT_FALSE(previews[0].text.contains(QStringLiteral("Porteiro")));
    EXPECT_TRUE(previews[1].text.contains(QStringLiteral("Rui Matos")));   // owners (67)
    // With optDetFrac chosen, the fractions sheet is number 67, the owners sheet also rendered in
    // TheSheetsRenderAsStored.
    EXPECT_EQ(previews[1].number, 67);
    // The budget of the exercise the record shows, without the per-zone table.
    EXPECT_EQ(previews[2].number, 84);
    EXPECT_EQ(previews[2].values.text(QStringLiteral("orcamento")), QStringLiteral("Orçamento de 2024"));
    // resumo follows optOrcCompleta: false here, where it was not chosen, and true in the next
    // test, where it is.
    EXPECT_FALSE(previews[2].values.flag(QStringLiteral("resumo")));
    // The budget exists, so no message was shown.
    EXPECT_TRUE(test::prompter().shown().empty());
}

TEST_P(CondominiumSheetsWindowTest, TheBudgetSheetOfAnExerciseWithoutBudget)
{
    // With reserve fund and insurance the missing budget is told, and the
    // empty budget still previewed.
    QString warned;
    // The armed answer keeps the text of the message shown in `warned`.
    test::prompter().arm({QString(), [&warned](const QString& text) { warned = text; }, {}});
    const auto previews = printFromRecord([](CondominiumSheetsWindow* w) {
        // btnLimpar unticks everything, so only the active budget is printed.
        w->findChild<QPushButton*>(QStringLiteral("btnLimpar"))->click();
        tick(w, "chkOrcActivo");
        w->findChild<QRadioButton*>(QStringLiteral("optOrcCompleta"))->setChecked(true);
    });
    EXPECT_EQ(titles(previews), QStringList{texto(txt::OrcamentoActivo)});
    EXPECT_EQ(warned, texto(txt::OrcamentoInexistenteNesteExercicio));
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews[0].values.flag(QStringLiteral("resumo")));
    // An empty condominio value is how the preview marks an empty budget.
    EXPECT_EQ(previews[0].values.text(QStringLiteral("condominio")), QString()) << "an empty budget";
}

TEST_P(CondominiumSheetsWindowTest, TheSheetsRenderAsStored)
{
    // The licence name gets an ampersand and accents before the sheets are rendered, so the golden
    // texts include them.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    const report::CondominiumReportOptions c1{QStringLiteral("C1")};
    // The general information options come from planSheets for C1 and exercise 2024 with default
    // choices. The first planned sheet is the general information, and std::get throws if its
    // options were of another type.
    const auto general =
        std::get<budgets::GeneralInfoOptions>(budgets::planSheets(db(), QStringLiteral("C1"), 2024, {}).sheets.at(0).options);
    expectGolden(budgets::kGeneralInfoSheet, general, QStringLiteral("budgets-64-general-information.txt"));
    // The other three sheets need only the condominium code.
    expectGolden(budgets::kFractionQuotasSheet, c1, QStringLiteral("budgets-65-fraction-quotas.txt"));
    expectGolden(budgets::kFractionOwnersSheet, c1, QStringLiteral("budgets-67-fraction-owners.txt"));
    expectGolden(budgets::kDataRequestSheet, c1, QStringLiteral("budgets-51-data-request.txt"));
}

// Instantiates every test of the fixture on both engines.
LUMIRO_BOTH_ENGINES(CondominiumSheetsWindowTest);

} // namespace sheets_window_test
