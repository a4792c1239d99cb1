#include "yearend/ui/YearEndWindow.h"
#include "yearend/ui/YearEndWindows.h"

#include "yearend/BalanceSheet.h"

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
    void seed() override
    {
        yearend::registerBalanceSheetReport(reports());
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C001"), QStringLiteral("Edifício Sol"))
                                          .set(QStringLiteral("Exercicio"), 2025));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3")));
        test::RowBuilder(QStringLiteral("TOrcamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("Periodo"), QStringLiteral("2025"))
            .set(QStringLiteral("DtInicio"), QDate(2025, 1, 1))
            .set(QStringLiteral("DtFim"), QDate(2025, 12, 31))
            .insert(db(), QStringLiteral("CodOrcamento"));
        const std::int64_t gc = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("1"), 1);
        const std::int64_t fr = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("2"), 3);
        test::linkAccount(db(), QStringLiteral("C001"), gc, true);
        test::linkAccount(db(), QStringLiteral("C001"), fr);
        test::addMovement(db(), gc, QDate(2025, 12, 10), euros("1000"));
        test::addMovement(db(), gc, QDate(2026, 1, 1), euros("200"));
        test::addMovement(db(), fr, QDate(2025, 6, 1), euros("500"));
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), true)
            .set(QStringLiteral("DtDesp"), QDate(2025, 12, 15))
            .set(QStringLiteral("Valor"), euros("75"))
            .insert(db(), QStringLiteral("CodDespesa"));
        test::RowBuilder(QStringLiteral("TAviso"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
            .set(QStringLiteral("NAviso"), 1)
            .set(QStringLiteral("TipoProc"), QStringLiteral("F"))
            .set(QStringLiteral("DtEmissao"), QDate(2025, 12, 1))
            .set(QStringLiteral("Valor"), euros("30"))
            .set(QStringLiteral("Debito"), euros("30"))
            .insert(db(), QStringLiteral("CodAviso"));
    }
    void TearDown() override
    {
        window_.reset();
        test::EngineTest::TearDown();
    }
    YearEndWindow* open()
    {
        window_ = std::make_unique<YearEndWindow>(session());
        EXPECT_TRUE(test::activate(window_.get()));
        return window_.get();
    }
    template <typename T>
    T* get(const char* name)
    {
        return child<T>(window_.get(), name);
    }
    lumiro::ui::MaskedBox* masked(const char* name) { return get<lumiro::ui::MaskedBox>(name); }
    void chooseC001()
    {
        auto* combo = get<QComboBox>("cmbCondominio");
        combo->setCurrentIndex(0);
        emit combo->activated(0);
    }

    std::unique_ptr<YearEndWindow> window_;
};

LUMIRO_BOTH_ENGINES(YearEndWindowTest);

TEST_P(YearEndWindowTest, ACondominiumBringsItsExerciseAndBudgetDates)
{
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Relatórios de exercício"));
    auto* combo = get<QComboBox>("cmbCondominio");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("C001 - Edifício Sol"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(masked("mkbDtInicialOrcamento")->isEnabled());

    chooseC001();
    EXPECT_EQ(masked("mkbExercicio")->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(masked("mkbDtInicialOrcamento")->maskedText(), QStringLiteral("01-01-2025"));
    EXPECT_EQ(masked("mkbDtFinalOrcamento")->maskedText(), QStringLiteral("31-12-2025"));

    // An exercise without a budget empties both dates.
    masked("mkbExercicio")->setMaskedText(QStringLiteral("2024"));
    EXPECT_TRUE(validators::dataVazia(masked("mkbDtInicialOrcamento")->maskedText()));
    EXPECT_TRUE(validators::dataVazia(masked("mkbDtFinalOrcamento")->maskedText()));
}

TEST_P(YearEndWindowTest, TheReportChoiceShowsItsCriteriaAndTheBalanceSheetAsksOnlyForItsDate)
{
    open();
    // Only the reports available can be chosen.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(get<QRadioButton>(QStringLiteral("optListagem%1").arg(i).toLatin1().constData())->isEnabled(), i == 4) << i;
    EXPECT_TRUE(get<QGroupBox>("FrameListagem0")->isVisible());
    EXPECT_FALSE(cmd(window_.get(), "Imprimir")->isEnabled());

    // "Separar despesas e receitas" only while both kinds are ticked.
    auto* separar = get<QCheckBox>("chkDespesasReceitas2");
    get<QCheckBox>("chkDespesasReceitas1")->setChecked(false);
    EXPECT_FALSE(separar->isEnabled());
    EXPECT_FALSE(separar->isChecked());
    get<QCheckBox>("chkDespesasReceitas1")->setChecked(true);
    EXPECT_TRUE(separar->isEnabled());
    EXPECT_FALSE(separar->isChecked());

    get<QRadioButton>("optListagem4")->click();
    EXPECT_FALSE(masked("mkbExercicio")->isVisible());
    EXPECT_FALSE(get<QLabel>("lblDesde")->isVisible());
    EXPECT_EQ(get<QLabel>("lblAte")->text(), QStringLiteral("Até"));
    for (const char* frame : {"FrameListagem0", "FrameListagem1", "FrameListagem2", "FrameListagem3"})
        EXPECT_FALSE(get<QGroupBox>(frame)->isVisible()) << frame;
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());

    // Enter moves on and runs nothing.
    test::presenter().reset();
    chooseC001();
    masked("mkbDtFinalOrcamento")->setFocus();
    answering(0, [&] { QTest::keyClick(masked("mkbDtFinalOrcamento"), Qt::Key_Return); });
    EXPECT_NE(QApplication::focusWidget(), masked("mkbDtFinalOrcamento"));
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(YearEndWindowTest, PrintingTheBalanceSheetPreviewsReport16)
{
    open();
    get<QRadioButton>("optListagem4")->click();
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
    EXPECT_EQ(report.values.text(QStringLiteral("BancoGC")), QStringLiteral("1.000,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("BancoFR")), QStringLiteral("500,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("DivTerceiros")), QStringLiteral("75,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("FunReserva")), QStringLiteral("30,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("DivCondominos")), QStringLiteral("30,00"));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_P(YearEndWindowTest, TheBalanceSheetToPdfMatchesItsStoredText)
{
    QTemporaryDir dir;
    const report::ReportContext context{.languageOffset = 0,
                                        .userName = QStringLiteral("Quelbar"),
                                        .printedAt = QDateTime(QDate(2026, 1, 15), QTime(10, 0))};
    lumiro::ui::report::PresentedReport presented;
    presented.number = 16;
    presented.built = reports().build(report::ReportNumber<yearend::BalanceSheetRequest>{16}, db(),
                                      {QStringLiteral("C001"), QDate(2025, 12, 31), true}, context);
    presented.caption = presented.built.title;
    const QString pdf = dir.filePath(QStringLiteral("balanco.pdf"));
    test::presenter().writePdf(session(), presented, pdf);
    test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/16-balanco.txt"),
                       GetParam() == db::Backend::Sqlite);
}

TEST_P(YearEndWindowTest, IsOpenedByNameOnce)
{
    lumiro::ui::WindowRegistry registry;
    yearend::ui::registerWindows(registry);
    lumiro::ui::WindowRequest request;
    request.session = &session();
    QWidget* first = registry.openModeless(YearEndWindow::name(), request);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry.openModeless(YearEndWindow::name(), request), first);
    first->close();
    test::settle();
}

} // namespace
