/*
 * Exercises the year-end reports window on each database engine. seed() fills the registry with
 * six report families and the database with condominium C001 and its accounts, movements, expense
 * and notice. Window tests open the window through open(), set criteria, trigger "Imprimir" and
 * read what the test presenter captured as previews. The PDF tests skip the window: they build a
 * report straight from reports() with a fixed context and compare the PDF's text against a stored
 * file. budgetLines() and balanceFixture() add data on top of seed() and must run before the
 * window or report that reads it.
 */
#include "yearend/ui/YearEndWindow.h"
#include "yearend/ui/YearEndWindows.h"

#include "yearend/BalanceSheet.h"
#include "yearend/BudgetJustification.h"
#include "yearend/ExerciseAnalysis.h"
#include "yearend/FractionBalance.h"
#include "yearend/ThirdPartyBalance.h"
#include "yearend/TrialBalance.h"
#include "yearend/YearEndFixtures.h"

#include "banking/BankingFixtures.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;
using lumiro::test::euros;
using lumiro::yearend::ui::YearEndWindow;

namespace {

// Condominium C001 "Edifício Sol" (exercise 2025, budgeted from 01-01-2025
// to 31-12-2025) with a current account and a reserve-fund account, an
// uncollected revenue and an unpaid reserve-fund quota; an inactive C009.
class YearEndWindowTest : public test::EngineTest {
protected:
    // Registers every report family the window can print, so each report number asked for below,
    // from the window or from reports().build, has a builder.
    void seed() override
    {
        yearend::registerBalanceSheetReport(reports());
        yearend::registerJustificationReports(reports());
        yearend::registerAnalysisReports(reports());
        yearend::registerTrialBalanceReports(reports());
        yearend::registerFractionBalanceReports(reports());
        yearend::registerThirdPartyBalanceReports(reports());
        test::addCondominium(
            db(), {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Edifício Sol"), .exercicio = 2025});
        // The combo check in ACondominiumBringsItsExerciseAndBudgetDates expects exactly one
        // entry, "C001 - Edifício Sol", so this condominium must never be listed.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        // The dates this budget holds are the ones the window fills in once C001 is picked:
        // 01-01-2025 and 31-12-2025.
        test::addBudget(db(), QStringLiteral("C001"),
                        {.periodo = QStringLiteral("2025"), .inicio = QDate(2025, 1, 1), .fim = QDate(2025, 12, 31)});
        // gc is linked with the extra true and fr without it; the balance sheet reports them apart
        // as BancoGC and BancoFR.
        const std::int64_t gc = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("1"), 1);
        const std::int64_t fr = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("2"), 3);
        test::linkAccount(db(), QStringLiteral("C001"), gc, true);
        test::linkAccount(db(), QStringLiteral("C001"), fr);
        // Inside exercise 2025, so it is counted: BancoGC is 1.000,00 at 31-12-2025.
        test::addMovement(db(), gc, QDate(2025, 12, 10), euros("1000"));
        // Dated one day after the budget's end, so a balance sheet to 31-12-2025 leaves it out; if
        // it were counted, BancoGC would read 1.200,00.
        test::addMovement(db(), gc, QDate(2026, 1, 1), euros("200"));
        // The only movement on fr, giving BancoFR 500,00 and bancosFimFR 500,00 in the trial
        // balance.
        test::addMovement(db(), fr, QDate(2025, 6, 1), euros("500"));
        // Inserted as a raw row because only these columns matter. Its 75 reappears as
        // DivTerceiros in the balance sheet and SaldoExercicioECorrente in the exercise analysis.
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), true)
            .set(QStringLiteral("DtDesp"), QDate(2025, 12, 15))
            .set(QStringLiteral("Valor"), euros("75"))
            .insert(db(), QStringLiteral("CodDespesa"));
        // The fraction code keeps its three leading spaces, as every fraction code in this file
        // does. The 30 issued and 30 owed shows up as FunReserva, DivCondominos and
        // SaldoExercicioEFR, all 30,00.
        test::addNotice(db(), QStringLiteral("C001"),
                        {.dtEmissao = QDate(2025, 12, 1),
                         .numero = 1,
                         .fraccao = QStringLiteral("   A"),
                         .tipoProc = QStringLiteral("F"),
                         .valor = euros("30"),
                         .debito = euros("30")});
    }
    // The budget of 2025 by heading and zone, with an expense and a revenue
    // in each zone, one of them paid after the period's end.
    void budgetLines()
    {
        // seed() gave C001 a single budget, so this scalar query returns that budget's key.
        const std::int64_t orcamento =
            db().scalar(QStringLiteral("SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = 'C001'")).toInt();
        const std::int64_t a = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Habitação"));
        const std::int64_t b = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Comércio"));
        // The three headings are created without zones; the zones are attached per budget line
        // below.
        const std::int64_t limpeza = test::addHeading(db(), "Limpeza", 1, false);
        const std::int64_t seguro = test::addHeading(db(), "Seguro", 2, false);
        const std::int64_t publicidade = test::addHeading(db(), "Publicidade", 3, true);
        // Budget lines total 1200 + 600 + 480 - 360 = 1920 for the year. Report 71 to 30-06-2025
        // shows half of that, 960,00.
        test::addBudgetLine(db(), orcamento, a, limpeza, "1200", true);
        test::addBudgetLine(db(), orcamento, b, limpeza, "600", true);
        test::addBudgetLine(db(), orcamento, a, seguro, "480");
        test::addBudgetLine(db(), orcamento, b, publicidade, "-360");
        // Payer 0: these documents are not tied to any payer.
        test::YearEndDocuments docs(db(), QStringLiteral("C001"), 0);
        // Both parts of this document fall inside the half year: 600 counted as real and paid on
        // 20-03. That 600 is the start of total_pago.
        docs.zoneDocument(limpeza, false, "O", {2025, 3, 10}, {2025, 3, 20}, {{a, "400"}, {b, "200"}});
        // Issued in June but paid on 15-07, after the 30-06 end. It adds 150,75 to total_real and
        // nothing to total_pago.
        docs.zoneDocument(limpeza, false, "O", {2025, 6, 10}, {2025, 7, 15}, {{a, "100,50"}, {b, "50,25"}});
        // No payment date, so its 475 is real but never paid.
        docs.zoneDocument(seguro, false, "O", {2025, 1, 15}, {}, {{a, "475"}});
        // On the heading whose budget line is negative. The totals to June match 600 + 150,75 +
        // 475 - 150 = 1.075,75 real and 600 - 150 = 450,00 paid.
        docs.zoneDocument(publicidade, true, "O", {2025, 5, 1}, {2025, 5, 3}, {{b, "150"}});
    }
    void balanceFixture();
    // The window is destroyed first, while the session it was built with still exists, and only
    // then is the engine torn down.
    void TearDown() override
    {
        window_.reset();
        test::EngineTest::TearDown();
    }
    // Uses EXPECT rather than ASSERT, since an ASSERT cannot return from a function that returns a
    // value. A failed activation is recorded and the test goes on.
    YearEndWindow* open()
    {
        window_ = std::make_unique<YearEndWindow>(session());
        EXPECT_TRUE(test::activate(window_.get()));
        return window_.get();
    }
    // Looks the box up by object name in the window open() created, so open() must come first.
    lumiro::ui::MaskedBox* masked(const char* name) { return child<lumiro::ui::MaskedBox>(window_.get(), name); }
    // Index 0 is the only entry, C001. setCurrentIndex does not emit QComboBox::activated, which
    // Qt emits only on a user's choice. The signal is emitted by hand so the window's handling of
    // a pick, filling the exercise and dates, runs as it would after a click.
    void chooseC001()
    {
        auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
        combo->setCurrentIndex(0);
        emit combo->activated(0);
    }

    // Owns the window open() created; TearDown() destroys it.
    std::unique_ptr<YearEndWindow> window_;
};

// Instantiates every TEST_P below once per database backend; GetParam() gives the backend of the
// current run.
LUMIRO_BOTH_ENGINES(YearEndWindowTest);

TEST_P(YearEndWindowTest, ACondominiumBringsItsExerciseAndBudgetDates)
{
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Relatórios de exercício"));
    auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
    // C009 is not offered, only C001.
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("C001 - Edifício Sol"));
    // Nothing is chosen when the window opens.
    EXPECT_EQ(combo->currentIndex(), -1);
    // The budget's start comes from the budget and is never typed.
    EXPECT_FALSE(masked("mkbDtInicialOrcamento")->isEnabled());

    chooseC001();
    EXPECT_EQ(masked("mkbExercicio")->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(masked("mkbDtInicialOrcamento")->maskedText(), QStringLiteral("01-01-2025"));
    EXPECT_EQ(masked("mkbDtFinalOrcamento")->maskedText(), QStringLiteral("31-12-2025"));

    // An exercise without a budget empties both dates.
    masked("mkbExercicio")->setMaskedText(QStringLiteral("2024"));
    // Checked with dataVazia rather than an exact mask, so whatever placeholder the box uses
    // counts as empty.
    EXPECT_TRUE(validators::dataVazia(masked("mkbDtInicialOrcamento")->maskedText()));
    EXPECT_TRUE(validators::dataVazia(masked("mkbDtFinalOrcamento")->maskedText()));
}

TEST_P(YearEndWindowTest, TheReportChoiceShowsItsCriteriaAndTheBalanceSheetAsksOnlyForItsDate)
{
    open();
    // Every report can be chosen.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(child<QRadioButton>(window_.get(), QStringLiteral("optListagem%1").arg(i).toLatin1().constData())->isEnabled()) << i;
    // FrameListagem0 belongs to the default choice and is the frame visible at open.
    EXPECT_TRUE(child<QGroupBox>(window_.get(), "FrameListagem0")->isVisible());
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());

    // "Separar despesas e receitas" only while both kinds are ticked.
    auto* separar = child<QCheckBox>(window_.get(), "chkDespesasReceitas2");
    // Unticking one kind both disables "Separar" and clears it.
    child<QCheckBox>(window_.get(), "chkDespesasReceitas1")->setChecked(false);
    EXPECT_FALSE(separar->isEnabled());
    EXPECT_FALSE(separar->isChecked());
    // Ticking the kind again enables "Separar" but does not tick it back on.
    child<QCheckBox>(window_.get(), "chkDespesasReceitas1")->setChecked(true);
    EXPECT_TRUE(separar->isEnabled());
    EXPECT_FALSE(separar->isChecked());

    // optListagem4 is the balance sheet, report 16 in the next test. It hides the exercise and the
    // "Desde" label and keeps only the end date.
    child<QRadioButton>(window_.get(), "optListagem4")->click();
    EXPECT_FALSE(masked("mkbExercicio")->isVisible());
    EXPECT_FALSE(child<QLabel>(window_.get(), "lblDesde")->isVisible());
    EXPECT_EQ(child<QLabel>(window_.get(), "lblAte")->text(), QStringLiteral("Até"));
    for (const char* frame : {"FrameListagem0", "FrameListagem1", "FrameListagem2", "FrameListagem3"})
        EXPECT_FALSE(child<QGroupBox>(window_.get(), frame)->isVisible()) << frame;
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());

    // Enter moves on and runs nothing.
    test::presenter().reset();
    chooseC001();
    masked("mkbDtFinalOrcamento")->setFocus();
    // No message is expected from Enter on the end date.
    answering(0, [&] { QTest::keyClick(masked("mkbDtFinalOrcamento"), Qt::Key_Return); });
    // Only checks that the focus left the box, not where it went.
    EXPECT_NE(QApplication::focusWidget(), masked("mkbDtFinalOrcamento"));
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(YearEndWindowTest, PrintingTheBalanceSheetPreviewsReport16)
{
    open();
    child<QRadioButton>(window_.get(), "optListagem4")->click();
    // No condominium: told, nothing shown.
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::PorFavorPreenchaOCondominio)});
    chooseC001();
    // A blank date is refused by the balance sheet.
    masked("mkbDtFinalOrcamento")->setMaskedText(QString());
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::DataInvalida)});
    masked("mkbDtFinalOrcamento")->setMaskedText(QStringLiteral("31-12-2025"));
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 16);
    EXPECT_EQ(report.caption, session().text(txt::Balanco));
    // 1.000,00 and not 1.200,00: the 200 moved on 01-01-2026 is after the end.
    EXPECT_EQ(report.values.text(QStringLiteral("BancoGC")), QStringLiteral("1.000,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("BancoFR")), QStringLiteral("500,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("DivTerceiros")), QStringLiteral("75,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("FunReserva")), QStringLiteral("30,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("DivCondominos")), QStringLiteral("30,00"));
    // The window is usable again after printing.
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(YearEndWindowTest, TheBalanceSheetToPdfMatchesItsStoredText)
{
    QTemporaryDir dir;
    // A fixed user and print time, so the PDF text can be compared word for word with the stored
    // file.
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    lumiro::ui::report::PresentedReport presented;
    presented.number = 16;
    // The same request the window makes for C001 to 31-12-2025, built through the registry with no
    // window involved.
    presented.built = reports().build(report::ReportNumber<yearend::BalanceSheetRequest>{16}, db(),
                                      {QStringLiteral("C001"), QDate(2025, 12, 31), true}, context);
    presented.caption = presented.built.title;
    const QString pdf = dir.filePath(QStringLiteral("balanco.pdf"));
    test::presenter().writePdf(session(), presented, pdf);
    // The flag passed is true only on the SQLite run; both backends compare against the same
    // stored file.
    test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/16-balanco.txt"),
                       GetParam() == db::Backend::Sqlite);
}

// The budget justification from the window: the criteria as the request,
// an end outside the budget refused with the box emptied, report 71 shown.
TEST_P(YearEndWindowTest, PrintingTheBudgetJustificationWithoutZonesPreviewsReport71)
{
    budgetLines();
    open();
    chooseC001();
    // 15-01-2026 lies past the budget's 31-12-2025 end.
    masked("mkbDtFinalOrcamento")->setMaskedText(QStringLiteral("15-01-2026"));
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::DataInvalidaEstaForaDoExercicio)});
    // The refused date is cleared from the box, not kept.
    EXPECT_TRUE(validators::dataVazia(masked("mkbDtFinalOrcamento")->maskedText()));
    EXPECT_TRUE(test::presenter().previews().empty());

    // Neither kind ticked: both are ticked again and the report covers both.
    masked("mkbDtFinalOrcamento")->setMaskedText(QStringLiteral("30-06-2025"));
    // With both kinds unticked, printing ticks both again and the report covers expenses and
    // revenues.
    child<QCheckBox>(window_.get(), "chkDespesasReceitas0")->setChecked(false);
    child<QCheckBox>(window_.get(), "chkDespesasReceitas1")->setChecked(false);
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "chkDespesasReceitas0")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(window_.get(), "chkDespesasReceitas1")->isChecked());
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 71);
    EXPECT_EQ(report.caption, session().text(txt::JustificacaoDoOrcamento_11225));
    EXPECT_EQ(report.values.text(QStringLiteral("tituloRelatorio")), QStringLiteral("Justificação do Orçamento de 2025"));
    // The period starts at the budget's start, not at the exercise year typed.
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), QStringLiteral("Período: 01-01-2025 a 30-06-2025"));
    // Six months of twelve: 1800 + 480 - 360 halved; the documents to June.
    EXPECT_EQ(report.values.text(QStringLiteral("total_orcamento")), QStringLiteral("960,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("total_real")), QStringLiteral("1.075,75"));
    EXPECT_EQ(report.values.text(QStringLiteral("total_pago")), QStringLiteral("450,00"));
    EXPECT_TRUE(window_->isEnabled());

    // A failure while reading: told, nothing shown, the window usable.
    db().exec(QStringLiteral("DROP TABLE TLinhasDespesa"));
    test::presenter().reset();
    const QStringList told = answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_TRUE(window_->isEnabled());
}

// The four layouts of one fixture to PDF, checked against their stored text.
TEST_P(YearEndWindowTest, TheBudgetJustificationsToPdfMatchTheirStoredText)
{
    budgetLines();
    QTemporaryDir dir;
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    // Only layout 68 separates expenses from revenues. All four use the same request to 30-06-2025
    // with an interval title.
    const struct {
        int number;
        bool separar;
        const char* golden;
    } layouts[] = {
        {68, true, "68-justificacao-zonas.txt"},
        {69, false, "69-justificacao-comuns.txt"},
        {70, false, "70-justificacao-comuns-orcamento.txt"},
        {71, false, "71-justificacao-sem-zonas.txt"},
    };
    for (const auto& l : layouts) {
        yearend::JustificationRequest request;
        request.condominio = QStringLiteral("C001");
        request.exercicio = 2025;
        request.ate = QDate(2025, 6, 30);
        request.separar = l.separar;
        request.titulo = yearend::TitleYear::Intervalo;
        lumiro::ui::report::PresentedReport presented;
        presented.number = l.number;
        // The request's type and the number together pick the builder from the registry.
        presented.built = reports().build(report::ReportNumber<yearend::JustificationRequest>{l.number}, db(), request, context);
        presented.caption = presented.built.title;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(l.number));
        test::presenter().writePdf(session(), presented, pdf);
        test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/") + QString::fromLatin1(l.golden),
                           GetParam() == db::Backend::Sqlite);
    }
}

// The exercise analysis (1) from the window: report 2 with the cash
// analysis ticked and the economic one not, without zones at first.
TEST_P(YearEndWindowTest, PrintingTheExerciseAnalysisPreviewsReport2)
{
    open();
    // optListagem3 is the exercise analysis. Option31, without zones, is checked by default, and
    // Option30, by zones, can be picked.
    child<QRadioButton>(window_.get(), "optListagem3")->click();
    EXPECT_TRUE(child<QGroupBox>(window_.get(), "FrameListagem3")->isVisible());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "Option30")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "Option31")->isChecked());
    chooseC001();
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 2);
    EXPECT_EQ(report.caption, session().text(txt::AnaliseDoExercicio_10231));
    EXPECT_EQ(report.values.text(QStringLiteral("tituloRelatorio")), QStringLiteral("Análise do exercício de 2025"));
    EXPECT_TRUE(report.values.flag(QStringLiteral("analCaixa")));
    EXPECT_FALSE(report.values.flag(QStringLiteral("analEcon")));
    // The revenue not collected and the reserve-fund quota not paid: issued,
    // not received.
    EXPECT_EQ(report.values.text(QStringLiteral("TotalSaldoFinal")), QStringLiteral("0,00"));
    // The 30 reserve-fund notice from seed(), issued but never received.
    EXPECT_EQ(report.values.text(QStringLiteral("SaldoExercicioEFR")), QStringLiteral("30,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("SaldoExercicioECorrente")), QStringLiteral("75,00"));
    EXPECT_TRUE(window_->isEnabled());
}

// Analyses (1) and (2) of one fixture to PDF, checked against their text.
TEST_P(YearEndWindowTest, TheExerciseAnalysesToPdfMatchTheirStoredText)
{
    budgetLines();
    QTemporaryDir dir;
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    // Reports 2 and 54 are built from one request with the economic analysis on. Each is compared
    // with its own stored file.
    for (const int number : {2, 54}) {
        yearend::AnalysisRequest request;
        request.condominio = QStringLiteral("C001");
        request.exercicio = 2025;
        request.analiseEcon = true;
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<yearend::AnalysisRequest>{number}, db(), request, context);
        presented.caption = presented.built.title;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, pdf);
        test::expectGolden(test::pdfText(pdf),
                           QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/%1.txt")
                               .arg(number == 2 ? QStringLiteral("02-analise-exercicio") : QStringLiteral("54-demonstracao-resultados")),
                           GetParam() == db::Backend::Sqlite);
    }
}

// The exercise analysis by zones from the window, both boxes ticked: report
// 2 with a block per zone by name and both sections; the preview written to
// PDF matches its stored text.
TEST_P(YearEndWindowTest, TheExerciseAnalysisByZonesFromTheWindowToPdfMatchesItsStoredText)
{
    budgetLines();
    // Zone keys are looked up by name because budgetLines() does not return them.
    const std::int64_t habitacao =
        db().scalar(QStringLiteral("SELECT CodZona FROM TZona WHERE Nome = ?"), {QStringLiteral("Habitação")}).toInt();
    const std::int64_t comercio =
        db().scalar(QStringLiteral("SELECT CodZona FROM TZona WHERE Nome = ?"), {QStringLiteral("Comércio")}).toInt();
    // Only Habitação gets opening balances: 250 current and 40 reserve fund.
    db().exec(QStringLiteral("UPDATE TZona SET SaldoInicial = ?, SaldoInicialFR = ? WHERE CodZona = ?"),
              {euros("250"), euros("40"), habitacao});
    test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("   A"), .zona = habitacao});
    test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("   B"), .zona = comercio});
    const std::int64_t pagador = test::addPayer(db(), QStringLiteral("Ana"));
    test::YearEndDocuments docs(db(), QStringLiteral("C001"), pagador);
    // The documents that follow are issued for fraction B with the payer set here.
    docs.use(QStringLiteral("   B"), pagador);
    // A 180 notice paid only 150, leaving 30 open.
    docs.receipt({2025, 4, 2}, {{'A', docs.notice("O", {2025, 4, 1}, "180"), "150"}});
    const std::int64_t credito = docs.credit({2025, 5, 1}, "20");
    // A second 180 notice is paid in full, together with the 20 credit made on 01-05.
    docs.receipt({2025, 6, 2}, {{'A', docs.notice("O", {2025, 6, 1}, "180"), "180"}, {'C', credito, "20"}});

    open();
    child<QRadioButton>(window_.get(), "optListagem3")->click();
    // Option30 turns the analysis by zones on. ChkAnalEcon then adds the economic section next to
    // the cash one.
    child<QRadioButton>(window_.get(), "Option30")->click();
    child<QCheckBox>(window_.get(), "ChkAnalEcon")->setChecked(true);
    chooseC001();
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 2);
    EXPECT_EQ(report.caption, session().text(txt::AnaliseDoExercicio_10231));
    EXPECT_TRUE(report.values.flag(QStringLiteral("porZonas")));
    EXPECT_TRUE(report.values.flag(QStringLiteral("detalhada")));
    EXPECT_TRUE(report.values.flag(QStringLiteral("analCaixa")));
    EXPECT_TRUE(report.values.flag(QStringLiteral("analEcon")));
    const auto* zonas = report.values.findList(QStringLiteral("zonas"));
    ASSERT_TRUE(zonas && zonas->size() == 2);
    // Comércio comes before Habitação even though Habitação was created first, so the blocks
    // follow the zones' names, not their keys.
    EXPECT_EQ(zonas->at(0).text(QStringLiteral("zona")), QStringLiteral("Comércio"));
    EXPECT_EQ(zonas->at(1).text(QStringLiteral("zona")), QStringLiteral("Habitação"));
    EXPECT_TRUE(window_->isEnabled());

    // "Limpar" puts the analysis back without zones.
    cmd(window_.get(), "Limpar")->trigger();
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "Option31")->isChecked());

    QTemporaryDir dir;
    // The PDF is written from the values the window previewed rather than from a fresh build, so
    // the stored text checks what the window asked for.
    lumiro::ui::report::PresentedReport presented;
    presented.number = report.number;
    presented.caption = report.caption;
    presented.built.title = report.caption;
    presented.built.values = report.values;
    // The print stamp the window set is replaced with a fixed one, so the PDF text does not depend
    // on when the test ran.
    presented.built.values.set(QStringLiteral("dataImpressao"), QStringLiteral("15-01-2026 10:00"));
    const QString pdf = dir.filePath(QStringLiteral("2.pdf"));
    test::presenter().writePdf(session(), presented, pdf);
    test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/02-analise-exercicio-zonas.txt"),
                       GetParam() == db::Backend::Sqlite);
}

// The trial balance from the window: report 3 with the banks, the income
// statement without them; a failure while reading is told and nothing shown.
TEST_P(YearEndWindowTest, PrintingTheTrialBalancePreviewsReport3)
{
    open();
    // optListagem6 is the trial balance, report 3. optListagem7 is the income statement, report 4,
    // printed without the banks.
    child<QRadioButton>(window_.get(), "optListagem6")->click();
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optListagem6")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optListagem7")->isEnabled());
    chooseC001();
    // The period ends mid-year, as shown in "periodo".
    masked("mkbDtFinalOrcamento")->setMaskedText(QStringLiteral("30-06-2025"));
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 3);
    EXPECT_EQ(report.caption, session().text(txt::AnaliseDoExercicio_10231));
    EXPECT_EQ(report.values.text(QStringLiteral("tituloRelatorio")), QStringLiteral("Balancete 2025"));
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), QStringLiteral("Período: 01-01-2025 a 30-06-2025"));
    EXPECT_EQ(report.values.text(QStringLiteral("exercicio")), QStringLiteral("2026"));
    EXPECT_TRUE(report.values.flag(QStringLiteral("temBancos")));
    EXPECT_EQ(report.values.text(QStringLiteral("bancosFimFR")), QStringLiteral("500,00"));
    EXPECT_TRUE(window_->isEnabled());

    child<QRadioButton>(window_.get(), "optListagem7")->click();
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews().front().number, 4);
    EXPECT_FALSE(test::presenter().previews().front().values.flag(QStringLiteral("temBancos")));

    // Removing the heading table makes the build fail. The failure is told once and nothing is
    // shown.
    db().exec(QStringLiteral("DROP TABLE TRubrica"));
    test::presenter().reset();
    const QStringList told = answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_TRUE(window_->isEnabled());
}

// The trial balance and the income statement of one fixture to PDF,
// checked against their stored text.
TEST_P(YearEndWindowTest, TheTrialBalanceAndIncomeStatementToPdfMatchTheirStoredText)
{
    budgetLines();
    const std::int64_t pagador = test::addPayer(db(), QStringLiteral("Ana"));
    test::YearEndDocuments docs(db(), QStringLiteral("C001"), pagador);
    // Passes the arguments straight through to docs.processing; each call returns the new
    // processing's key.
    const auto processing = [&](const char* tipo, const char* exercicio, const char* descricao, bool pluri) {
        return docs.processing(tipo, exercicio, descricao, pluri);
    };
    const std::int64_t quotas = processing("O", "2025", "Quotas de 2025", false);
    const std::int64_t previous = processing("O", "2024", "Quotas de 2024", false);
    const std::int64_t works = processing("E", "2025", "Obras da fachada", false);
    // The lift works began in 2023 and are flagged as spanning several years. Their quotas and
    // payments cross into 2025.
    const std::int64_t lift = processing("E", "2023", "Elevador novo", true);
    docs.receipt({2025, 3, 5}, {{'A', docs.notice("O", {2025, 3, 1}, "1200", quotas), "1200"}});
    docs.receipt({2025, 2, 5}, {{'A', docs.notice("O", {2024, 11, 1}, "150", previous), "150"}});
    docs.receipt({2025, 6, 10}, {{'A', docs.notice("E", {2025, 6, 1}, "400", works), "300"}});
    // A 500 lift quota: 200 paid in 2024, before the exercise, and 100 in 2025, inside it.
    const std::int64_t liftQuota = docs.notice("E", {2024, 3, 1}, "500", lift);
    docs.receipt({2024, 3, 10}, {{'A', liftQuota, "200"}});
    docs.receipt({2025, 3, 10}, {{'A', liftQuota, "100"}});
    // Issued in 2024 and paid in 2025, so it belongs to two exercises.
    docs.document(false, "E", {2024, 6, 1}, {2025, 2, 1}, "50", lift);
    docs.credit({2025, 9, 1}, "15");
    QTemporaryDir dir;
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    // The trial balance and the income statement come from the same request.
    for (const int number : {3, 4}) {
        yearend::TrialBalanceRequest request;
        request.condominio = QStringLiteral("C001");
        request.exercicio = 2025;
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<yearend::TrialBalanceRequest>{number}, db(), request, context);
        presented.caption = presented.built.title;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, pdf);
        test::expectGolden(test::pdfText(pdf),
                           QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/%1.txt")
                               .arg(number == 3 ? QStringLiteral("03-balancete") : QStringLiteral("04-demonstracao-resultados")),
                           GetParam() == db::Backend::Sqlite);
    }
}

// Two fractions in each zone of budgetLines(), with owners, a tenant and a
// former owner; notices, payments and credits before the period and in it;
// the documents' third parties.
void YearEndWindowTest::balanceFixture()
{
    budgetLines();
    // Looks up a zone key by name, so the fractions table can name zones.
    const auto zone = [&](const char* nome) {
        return db().scalar(QStringLiteral("SELECT CodZona FROM TZona WHERE Nome = ?"), {QString::fromUtf8(nome)}).toInt();
    };
    const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sousa"));
    const std::int64_t rui = test::addPayer(db(), QStringLiteral("Rui Lopes"));
    const std::int64_t eva = test::addPayer(db(), QStringLiteral("Eva Matos"));
    const std::int64_t loja = test::addPayer(db(), QStringLiteral("Loja Azul"));
    // An inquilino of 0 means the fraction has no tenant.
    const struct {
        const char* codigo;
        const char* nome;
        const char* zona;
        std::int64_t dono, inquilino;
        const char* permilagem;
    } fractions[] = {{"   A", "1º esq.", "Habitação", ana, rui, "250"},
                     {"   B", "1º dto.", "Habitação", eva, 0, "250"},
                     {"   C", "Loja 1", "Comércio", loja, 0, "300"},
                     {"   D", "Loja 2", "Comércio", loja, 0, "200"}};
    for (const auto& f : fractions)
        test::addFraction(db(), QStringLiteral("C001"),
                          {.codigo = QString::fromLatin1(f.codigo),
                           .zona = zone(f.zona),
                           .permilagem = euros(f.permilagem),
                           .nome = QString::fromUtf8(f.nome),
                           .proprietario = f.dono,
                           .inquilino = f.inquilino});
    test::YearEndDocuments docs(db(), QStringLiteral("C001"), ana);
    // The October 2024 notice is issued while Eva stands for fraction A and paid in February 2025.
    // The payer is then switched to Ana.
    docs.use(QStringLiteral("   A"), eva);   // the former owner
    docs.receipt({2025, 2, 1}, {{'A', docs.notice("O", {2024, 10, 1}, "150"), "150"}});
    docs.use(QStringLiteral("   A"), ana);
    const std::int64_t quotaA = docs.notice("O", {2025, 1, 1}, "300");
    const std::int64_t creditA = docs.credit({2024, 12, 1}, "20");
    // Ana's 300 quota is paid in full, and her credit of 20 from December 2024 is used in the same
    // receipt.
    docs.receipt({2025, 1, 10}, {{'A', quotaA, "300"}, {'C', creditA, "20"}});
    // Rui, the tenant, pays his own notice in June.
    docs.use(QStringLiteral("   A"), rui);
    docs.receipt({2025, 6, 10}, {{'A', docs.notice("O", {2025, 6, 1}, "45,50"), "45,50"}});
    docs.use(QStringLiteral("   B"), eva);
    // Fraction B is never paid: 100 from the previous exercise and 300 from this one, less the
    // 12,25 credit made in December 2025.
    docs.notice("O", {2024, 10, 1}, "100");
    docs.notice("O", {2025, 1, 1}, "300");
    docs.credit({2025, 12, 15}, "12,25");
    docs.use(QStringLiteral("   C"), loja);
    // Of C's 600 notice only 500 is paid, leaving 100.
    docs.receipt({2025, 3, 1}, {{'A', docs.notice("O", {2025, 3, 1}, "600"), "500"}});
    const auto supplier = [&](const char* nome) {
        return test::RowBuilder(QStringLiteral("TFornecedor"))
            .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
            .insert(db(), QStringLiteral("CodFornecedor"));
    };
    const std::int64_t limpa = supplier("Limpa Tudo"), seguros = supplier("Seguros Norte"), jornal = supplier("Jornal Local");
    // A supplier with no documents, so the third-party balances can show a row with nothing in it.
    supplier("Sem documentos");
    // Each heading's expenses are given a supplier by heading name, so every document from
    // budgetLines() has a third party.
    db().exec(QStringLiteral("UPDATE TDespesa SET CodFornecedor = ? WHERE CodRubrica = (SELECT CodRubrica FROM TRubrica WHERE Nome = ?)"),
              {limpa, QStringLiteral("Limpeza")});
    db().exec(QStringLiteral("UPDATE TDespesa SET CodFornecedor = ? WHERE CodRubrica = (SELECT CodRubrica FROM TRubrica WHERE Nome = ?)"),
              {seguros, QStringLiteral("Seguro")});
    db().exec(QStringLiteral("UPDATE TDespesa SET CodFornecedor = ? WHERE CodRubrica = (SELECT CodRubrica FROM TRubrica WHERE Nome = ?)"),
              {jornal, QStringLiteral("Publicidade")});
    // An older Comércio document, issued in 2024 and paid in 2025, is also put on Limpa Tudo.
    const std::int64_t antiga = docs.zoneDocument(0, false, "O", {2024, 11, 1}, {2025, 1, 20}, {{zone("Comércio"), "80"}});
    db().exec(QStringLiteral("UPDATE TDespesa SET CodFornecedor = ? WHERE CodDespesa = ?"), {limpa, antiga});
}

// The fractions' balance per payer from the window: report 23 grouped by
// zones when asked.
TEST_P(YearEndWindowTest, PrintingTheFractionsBalancePerPayerPreviewsReport23)
{
    balanceFixture();
    open();
    child<QRadioButton>(window_.get(), "optListagem1")->click();
    EXPECT_TRUE(child<QGroupBox>(window_.get(), "FrameListagem1")->isVisible());
    // Separating payers selects report 23. Option40 groups it by zones, seen as agruparZonas.
    child<QCheckBox>(window_.get(), "chkSepararPagadores")->setChecked(true);
    child<QRadioButton>(window_.get(), "Option40")->click();
    chooseC001();
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 23);
    EXPECT_EQ(report.caption, session().text(txt::BalancoDeFraccoes));
    EXPECT_TRUE(report.values.flag(QStringLiteral("agruparZonas")));
    // The -517,75 adds up as B's 400 less its 12,25 credit, C's 100 still owed, and the 30 notice
    // on A from seed().
    EXPECT_EQ((*report.values.findList(QStringLiteral("total")))[0].text(QStringLiteral("saldo")), QStringLiteral("-517,75"));

    // optListagem2 prints the third parties. Excluding null balances selects report 20, the
    // suppliers' balance.
    child<QRadioButton>(window_.get(), "optListagem2")->click();
    child<QCheckBox>(window_.get(), "chkExcluirSaldosNulos")->setChecked(true);
    test::presenter().reset();
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews().front().number, 20);
    EXPECT_EQ(test::presenter().previews().front().caption, session().text(txt::BalancoDeFornecedores));
}

// The six balances of one fixture to PDF, checked against their text.
TEST_P(YearEndWindowTest, TheFractionsAndThirdPartiesBalancesToPdfMatchTheirStoredText)
{
    balanceFixture();
    QTemporaryDir dir;
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    // One lambda for both request types. Request is deduced from the argument, so the right
    // ReportNumber and builder are used.
    const auto print = [&](int number, const auto& request, const char* golden) {
        using Request = std::decay_t<decltype(request)>;
        lumiro::ui::report::PresentedReport presented;
        presented.number = number;
        presented.built = reports().build(report::ReportNumber<Request>{number}, db(), request, context);
        presented.caption = presented.built.title;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(number));
        test::presenter().writePdf(session(), presented, pdf);
        test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/") + QString::fromLatin1(golden),
                           GetParam() == db::Backend::Sqlite);
    };
    yearend::FractionBalanceRequest fractions;
    fractions.condominio = QStringLiteral("C001");
    fractions.exercicio = 2025;
    // Zones are asked for once; reports 21, 22 and 23 share this same request.
    fractions.porZonas = true;
    print(21, fractions, "21-balanco-fraccoes-zonas.txt");
    print(22, fractions, "22-balanco-fraccoes.txt");
    print(23, fractions, "23-balanco-fraccoes-pagadores.txt");
    yearend::ThirdPartyBalanceRequest parties;
    parties.condominio = QStringLiteral("C001");
    parties.exercicio = 2025;
    print(17, parties, "17-balanco-terceiros-zonas.txt");
    print(19, parties, "19-balanco-terceiros.txt");
    print(20, parties, "20-balanco-terceiros-sem-nulos.txt");
}

TEST_P(YearEndWindowTest, IsOpenedByNameOnce)
{
    lumiro::ui::WindowRegistry registry;
    yearend::ui::registerWindows(registry);
    lumiro::ui::WindowRequest request;
    request.session = &session();
    // Opens the window by its registered name through a registry filled by registerWindows.
    QWidget* first = registry.openModeless(YearEndWindow::name(), request);
    ASSERT_NE(first, nullptr);
    // Opening the same name again while the window is open returns the window already shown
    // instead of a second one.
    EXPECT_EQ(registry.openModeless(YearEndWindow::name(), request), first);
    // The window is closed and the event loop is let run, so it is gone before the engine is torn
    // down.
    first->close();
    test::settle();
}

} // namespace
