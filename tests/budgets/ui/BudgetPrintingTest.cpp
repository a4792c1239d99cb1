// The budget printing driven offscreen from the budget window's "Imprimir",
// and the five budget reports rendered to PDF for a small budget: two
// zones, three fractions, a common heading, a reserve fund and premiums.
#include "budgets/BudgetFixtures.h"
#include "budgets/BudgetReports.h"
#include "budgets/InsuranceFixtures.h"
#include "budgets/InsuranceReport.h"
#include "budgets/ui/BudgetPrintWindow.h"
#include "budgets/ui/BudgetWindow.h"
#include "budgets/ui/BudgetWindows.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "shell/ui/MainWindow.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::ui::BudgetPrintWindow;
using lumiro::budgets::ui::BudgetWindow;
using lumiro::test::typeAndEnter;

namespace {

// Fixed print time handed to every report build below, so the rendered text does not depend on
// when the test runs.
const QDateTime kBudgetPrintedAt(QDate(2024, 5, 2), QTime(10, 15));


// Fixture for budget printing, run per engine: user U1 with full budget rights, condominium C1
// with a 2024 budget holding headings, reserve fund and premiums, and a second condominium whose
// fraction must stay out of C1's prints.
class BudgetPrintingTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        // The session name is what the grouped print reports as "utilizador".
        session().userCode = QStringLiteral("U1");
        session().userName = QStringLiteral("Ana");
        session().userLevel = 3;
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 1, 1);
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
        addCondominium(db(), {.counter = false});
        // XY9's fraction "  77" is the one the by-fraction print must not show.
        addCondominium(db(), {.codigo = QStringLiteral("XY9"), .nome = QStringLiteral("Torre Lua"), .counter = false});
        const std::int64_t a = addZone(db(), c1, {.nome = QStringLiteral("Bloco A"), .permilagem = eur("600")});
        const std::int64_t b = addZone(db(), c1, {.nome = QStringLiteral("Bloco B"), .permilagem = eur("400")});
        // Zone A holds fractions 1 and 2 (350 + 250 = 600), zone B fraction 3 (400).
        addInsuredFraction(db(), c1, {.codigo = QStringLiteral("   1"), .permilagem = eur("350")}, a);
        addInsuredFraction(db(), c1, {.codigo = QStringLiteral("   2"), .permilagem = eur("250")}, a);
        addInsuredFraction(db(), c1, {.codigo = QStringLiteral("   3"), .permilagem = eur("400")}, b);
        addInsuredFraction(db(), QStringLiteral("XY9"), {.codigo = QStringLiteral("  77"), .permilagem = eur("1000")});

        orc = addBudget(db(), c1, 2024);
        const std::int64_t limpeza = addHeading(db(), QStringLiteral("Limpeza"), 1);
        const std::int64_t elevador = addHeading(db(), QStringLiteral("Elevador"), 2);
        const std::int64_t agua = addHeading(db(), QStringLiteral("Água"), 3);
        addBudgetHeading(db(), orc, a, limpeza, eur("100"), QStringLiteral("P"));
        addBudgetHeading(db(), orc, b, limpeza, eur("100"), QStringLiteral("P"));
        addBudgetHeading(db(), orc, a, elevador, eur("50"), QStringLiteral("P"));
        addBudgetHeading(db(), orc, b, agua, eur("30,25"), QStringLiteral("E"));
        // Limpeza is the only common heading; the second update clears Comum on every other
        // TOrcRubrica row.
        db().exec(QStringLiteral("UPDATE TOrcRubrica SET Comum = ? WHERE CodRubrica = ?"), {true, limpeza});
        db().exec(QStringLiteral("UPDATE TOrcRubrica SET Comum = ? WHERE CodRubrica <> ?"), {false, limpeza});
        // Zone A carries a 300 reserve fund on key P; zone B's row has no fund months.
        addZoneRow(db(), orc, a, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"), eur("300"),
                   QStringLiteral("P"));
        addZoneRow(db(), orc, b, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("NNNNNNNNNNNN"));
        // Zone A's 150 (Limpeza 100 + Elevador 50) over 350 and 250 of 600 gives 87,5 and 62,5,
        // and its 300 fund gives 175 and 125; fraction 3 holds zone B's 100 + 30,25 = 130,25, all
        // stored under Limpeza.
        for (auto [fraccao, zona, valor, fr] : {std::tuple{"   1", a, "87,5", "175"}, std::tuple{"   2", a, "62,5", "125"},
                                               std::tuple{"   3", b, "130,25", "0"}}) {
            test::RowBuilder(QStringLiteral("TOrcFraccao"))
                .set(QStringLiteral("CodOrcamento"), orc)
                .set(QStringLiteral("CodZona"), zona)
                .set(QStringLiteral("CodRubrica"), limpeza)
                .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
                .set(QStringLiteral("Valor"), eur(valor))
                .insert(db(), QStringLiteral("CodOrcFraccao"));
            test::RowBuilder(QStringLiteral("TOrcFraccaoFR"))
                .set(QStringLiteral("CodOrcamento"), orc)
                .set(QStringLiteral("CodZona"), zona)
                .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
                .set(QStringLiteral("Valor"), eur(fr))
                .insert(db(), QStringLiteral("CodOrcFraccaoFR"));
        }
        const std::int64_t policy = addPolicy(db(), {.companhia = addInsurer(db(), QStringLiteral("Fidelidade"))});
        const std::int64_t update = addUpdate(db(), policy, "01-01-2024", nullptr, "60", true);
        // Premiums 35 + 25 for zone A's fractions match the policy's 60 that the grouped print
        // shows as "60,00".
        for (auto [fraccao, premio] : {std::pair{"   1", "35"}, std::pair{"   2", "25"}})
            test::RowBuilder(QStringLiteral("TOrcSegFrac"))
                .set(QStringLiteral("CodCondominio"), c1)
                .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
                .set(QStringLiteral("CodActSeguro"), update)
                .set(QStringLiteral("CodZona"), a)
                .set(QStringLiteral("CodSeguro"), policy)
                .set(QStringLiteral("Premio"), eur(premio))
                .insert(db());
        // Windows and report builders must be registered before openBudget and reports().build can
        // find them.
        budgets::ui::registerWindows(registry_);
        budgets::registerReports(reports());
    }
    // Clears queued prompt answers and destroys the main window, and the budget window with it,
    // after every test.
    void TearDown() override
    {
        test::prompter().reset();
        main_.reset();
    }

    // The budget window as the menu opens it, showing the 2024 budget.
    BudgetWindow* openBudget()
    {
        main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
        main_->show();
        main_->runCommand(QStringLiteral("Orcamentos"));
        auto* w = qobject_cast<BudgetWindow*>(registry_.openInstance(QStringLiteral("frmOrcamentos")));
        // EXPECT, not ASSERT, since this helper returns a pointer; callers check for nullptr
        // themselves.
        EXPECT_TRUE(w);
        if (!w)
            return nullptr;
        QApplication::setActiveWindow(w);
        // Entering the condominium code loads its budget into the window.
        typeAndEnter(test::child<QComboBox>(w, "cmbCondominio"), c1);
        return w;
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t orc = 0;
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<shell::ui::MainWindow> main_;
};

} // namespace

// The Imprimir dialog prints three layouts one after another, then is refused once the budget is
// deleted.
TEST_P(BudgetPrintingTest, TheBudgetWindowPrintsEachLayoutOfItsBudget)
{
    BudgetWindow* w = openBudget();
    ASSERT_TRUE(w);
    QAction* imprimir = w->command(BudgetWindow::Imprimir);
    ASSERT_TRUE(imprimir->isEnabled());

    bool opened = false;
    bool blocked = false;
    QStringList refused;
    // The callback runs once the dialog is shown modally, so it must be registered before the
    // action is triggered.
    test::whenModal<BudgetPrintWindow>([&](BudgetPrintWindow* dialog) {
        opened = true;
        // The budget window waits behind the dialog: the dialog is the modal
        // window on top and blocks every other window of the program.
        blocked = QApplication::activeModalWidget() == dialog && dialog->windowModality() == Qt::ApplicationModal;
        EXPECT_EQ(dialog->windowTitle(), texto(txt::ImprimirOrcamento));
        EXPECT_TRUE(test::child<QRadioButton>(dialog, "OptDetalhada")->isChecked());
        // Detailed is preselected and maps to kBudgetReport.
        EXPECT_EQ(dialog->chosenReport(), budgets::kBudgetReport);
        auto* print = test::child<QPushButton>(dialog, "btnImprimir");

        test::child<QRadioButton>(dialog, "OptAgrupada")->setChecked(true);
        // Grouped with the reserve-fund and insurance box ticked: the print should carry both
        // sections.
        test::child<QCheckBox>(dialog, "chkIncluirFRSeg")->setChecked(true);
        print->click();

        test::child<QRadioButton>(dialog, "OptFraccao")->setChecked(true);
        test::child<QCheckBox>(dialog, "chkIncluirFRSeg")->setChecked(false);
        print->click();

        test::child<QRadioButton>(dialog, "OptDetalhada")->setChecked(true);
        print->click();

        // The budget gone meanwhile: the warning and nothing printed.
        db().exec(QStringLiteral("DELETE FROM TOrcamento WHERE CodOrcamento = ?"), {orc});
        // answering answers the one prompt the click raises and returns its text.
        refused = test::answering(1, [&] { print->click(); });
        // After the refusal the dialog stays open and on top.
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        test::child<QPushButton>(dialog, "btnSair")->click();
    });
    // Returns only after the callback has closed the dialog with btnSair.
    imprimir->trigger();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(blocked);
    // The dialog closed, the budget window takes input again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w->isEnabled());

    const auto& previews = test::presenter().previews();
    // Three previews for three successful clicks; the refused click added none.
    ASSERT_EQ(previews.size(), 3u) << "the budget gone, nothing more";
    const auto& grouped = previews[0];
    const auto& byFraction = previews[1];
    const auto& detailed = previews[2];
    // Grouped layout is report 80 with resumo set.
    EXPECT_EQ(grouped.number, 80);
    EXPECT_TRUE(grouped.values.flag(QStringLiteral("resumo")));
    EXPECT_EQ(grouped.caption, QStringLiteral("Orçamento"));
    EXPECT_EQ(grouped.values.text(QStringLiteral("utilizador")), QStringLiteral("Ana"));
    for (const char* expected : {"Orçamento de 2024", "De 01-01-2024 até 31-12-2024", "Despesas comuns a todas as fracções.",
                                 "Comparticipação nas despesas comuns", "Fundo de reserva", "Seguro", "60,00"})
        EXPECT_TRUE(grouped.text.contains(QString::fromUtf8(expected))) << expected;
    // Only the budget's condominium's fractions; no per-zone table without
    // the box ticked.
    EXPECT_EQ(byFraction.number, 81);
    // 81 is built without resumo; the box was unticked, so no "Seguro".
    EXPECT_FALSE(byFraction.values.flag(QStringLiteral("resumo")));
    EXPECT_TRUE(byFraction.text.contains(QStringLiteral("130,25")));
    EXPECT_FALSE(byFraction.text.contains(QStringLiteral("77")));
    EXPECT_FALSE(byFraction.text.contains(QStringLiteral("Seguro")));
    // Detailed layout is report 84, with the non-common Elevador heading.
    EXPECT_EQ(detailed.number, 84);
    EXPECT_TRUE(detailed.text.contains(QStringLiteral("Elevador")));
    EXPECT_EQ(refused, QStringList{texto(txt::OrcamentoInexistenteNesteExercicio)});
}

// Builds each of the five registered reports directly, renders it to PDF and compares the
// extracted text with a golden file.
TEST_P(BudgetPrintingTest, EachLayoutRendersItsBudget)
{
    const QTemporaryDir out;
    for (const auto& [number, name] : {std::pair{budgets::kGroupedBudgetReport, "80-grouped"},
                                       std::pair{budgets::kFractionBudgetReport, "81-by-fraction"},
                                       std::pair{budgets::kSummaryBudgetReport, "82-summary"},
                                       std::pair{budgets::kBudgetTableReport, "83-table"},
                                       std::pair{budgets::kBudgetReport, "84-by-zone"}}) {
        // The registered builder, with the options another window hands it.
        const bool resumo = number == budgets::kGroupedBudgetReport || number == budgets::kBudgetReport;
        // Only reports 80 and 84 get resumo, matching what the dialog handed them above.
        const report::BuiltReport built = reports().build(number, db(), budgets::BudgetReportOptions{orc, resumo},
                                                          {0, QString(), kBudgetPrintedAt});
        const QString pdf = out.filePath(QString::number(number) + QStringLiteral(".pdf"));
        ui::report::reportPresenter().writePdf(session(), {number, QString(), built}, pdf);
        const QString actual = test::pdfText(pdf);
        // An empty extraction would otherwise reach the golden comparison as a mere mismatch.
        ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing for " << number;
        // The last argument is true only on the SQLite run.
        test::expectGolden(actual,
                           QStringLiteral(LUMIRO_GOLDEN_DIR "/budgets-") + QString::fromLatin1(name) + QStringLiteral(".txt"),
                           GetParam() == db::Backend::Sqlite);
    }
    // No budget: an empty budget, its titles only.
    const report::BuiltReport empty = reports().build(budgets::kBudgetReport, db(), budgets::BudgetReportOptions(),
                                                      {0, QString(), kBudgetPrintedAt});
    // Default options name no budget, so the report has no total and no resumo.
    EXPECT_EQ(empty.values.text(QStringLiteral("total_Valor")), QString());
    EXPECT_FALSE(empty.values.flag(QStringLiteral("resumo")));
}

// Instantiates both TEST_P cases per database backend, which GetParam() exposes.
LUMIRO_BOTH_ENGINES(BudgetPrintingTest);
