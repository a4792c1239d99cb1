#include "yearend/ui/YearEndWindow.h"
#include "yearend/ui/YearEndWindows.h"

#include "yearend/BalanceSheet.h"
#include "yearend/BudgetJustification.h"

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
        yearend::registerJustificationReports(reports());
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
    // The budget of 2025 by heading and zone, with an expense and a revenue
    // in each zone, one of them paid after the period's end.
    void budgetLines()
    {
        const std::int64_t orcamento =
            db().scalar(QStringLiteral("SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = 'C001'")).toInt();
        const std::int64_t a = test::zoneRow(QStringLiteral("C001"), QStringLiteral("Habitação")).insert(db(), QStringLiteral("CodZona"));
        const std::int64_t b = test::zoneRow(QStringLiteral("C001"), QStringLiteral("Comércio")).insert(db(), QStringLiteral("CodZona"));
        const auto heading = [&](const char* nome, int ordem, bool revenue) {
            return test::RowBuilder(QStringLiteral("TRubrica"))
                .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
                .set(QStringLiteral("NOrdem"), ordem)
                .set(QStringLiteral("DESPESA"), !revenue)
                .set(QStringLiteral("RECEITA"), revenue)
                .insert(db(), QStringLiteral("CodRubrica"));
        };
        const std::int64_t limpeza = heading("Limpeza", 1, false);
        const std::int64_t seguro = heading("Seguro", 2, false);
        const std::int64_t publicidade = heading("Publicidade", 3, true);
        const auto line = [&](std::int64_t zona, std::int64_t rubrica, const char* valor, bool comum) {
            test::RowBuilder(QStringLiteral("TOrcRubrica"))
                .set(QStringLiteral("CodOrcamento"), orcamento)
                .set(QStringLiteral("CodZona"), zona)
                .set(QStringLiteral("CodRubrica"), rubrica)
                .set(QStringLiteral("Valor"), euros(valor))
                .set(QStringLiteral("Comum"), comum)
                .insert(db(), QStringLiteral("CodOrcRubrica"));
        };
        line(a, limpeza, "1200", true);
        line(b, limpeza, "600", true);
        line(a, seguro, "480", false);
        line(b, publicidade, "-360", false);
        const auto document = [&](std::int64_t rubrica, bool revenue, const QDate& data, const QDate& pago,
                                  std::vector<std::pair<std::int64_t, const char*>> shares) {
            Money total;
            for (const auto& [zona, valor] : shares)
                total += euros(valor);
            const std::int64_t d = test::RowBuilder(QStringLiteral("TDespesa"))
                                       .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                       .set(QStringLiteral("E"), revenue)
                                       .set(QStringLiteral("CodRubrica"), rubrica)
                                       .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                                       .set(QStringLiteral("DtDesp"), data)
                                       .set(QStringLiteral("DtPag"), pago.isValid() ? db::Value(pago) : db::Value())
                                       .set(QStringLiteral("Valor"), total)
                                       .insert(db(), QStringLiteral("CodDespesa"));
            for (const auto& [zona, valor] : shares)
                test::RowBuilder(QStringLiteral("TLinhasDespesa"))
                    .set(QStringLiteral("CodDespesa"), d)
                    .set(QStringLiteral("CodZona"), zona)
                    .set(QStringLiteral("Valor"), euros(valor))
                    .insert(db());
        };
        document(limpeza, false, {2025, 3, 10}, {2025, 3, 20}, {{a, "400"}, {b, "200"}});
        document(limpeza, false, {2025, 6, 10}, {2025, 7, 15}, {{a, "100,50"}, {b, "50,25"}});
        document(seguro, false, {2025, 1, 15}, {}, {{a, "475"}});
        document(publicidade, true, {2025, 5, 1}, {2025, 5, 3}, {{b, "150"}});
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
        EXPECT_EQ(get<QRadioButton>(QStringLiteral("optListagem%1").arg(i).toLatin1().constData())->isEnabled(),
                  i == 0 || i == 4)
            << i;
    EXPECT_TRUE(get<QGroupBox>("FrameListagem0")->isVisible());
    EXPECT_TRUE(cmd(window_.get(), "Imprimir")->isEnabled());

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

// The budget justification from the window: the criteria as the request,
// an end outside the budget refused with the box emptied, report 71 shown.
TEST_P(YearEndWindowTest, PrintingTheBudgetJustificationWithoutZonesPreviewsReport71)
{
    budgetLines();
    open();
    chooseC001();
    masked("mkbDtFinalOrcamento")->setMaskedText(QStringLiteral("15-01-2026"));
    test::presenter().reset();
    EXPECT_EQ(answering(1, [&] { cmd(window_.get(), "Imprimir")->trigger(); }),
              QStringList{session().text(txt::DataInvalidaEstaForaDoExercicio)});
    EXPECT_TRUE(validators::dataVazia(masked("mkbDtFinalOrcamento")->maskedText()));
    EXPECT_TRUE(test::presenter().previews().empty());

    // Neither kind ticked: both are ticked again and the report covers both.
    masked("mkbDtFinalOrcamento")->setMaskedText(QStringLiteral("30-06-2025"));
    get<QCheckBox>("chkDespesasReceitas0")->setChecked(false);
    get<QCheckBox>("chkDespesasReceitas1")->setChecked(false);
    answering(0, [&] { cmd(window_.get(), "Imprimir")->trigger(); });
    EXPECT_TRUE(get<QCheckBox>("chkDespesasReceitas0")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chkDespesasReceitas1")->isChecked());
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& report = test::presenter().previews().front();
    EXPECT_EQ(report.number, 71);
    EXPECT_EQ(report.caption, session().text(txt::JustificacaoDoOrcamento_11225));
    EXPECT_EQ(report.values.text(QStringLiteral("tituloRelatorio")), QStringLiteral("Justificação do Orçamento de 2025"));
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
        presented.built = reports().build(report::ReportNumber<yearend::JustificationRequest>{l.number}, db(), request, context);
        presented.caption = presented.built.title;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(l.number));
        test::presenter().writePdf(session(), presented, pdf);
        test::expectGolden(test::pdfText(pdf), QStringLiteral(LUMIRO_YEAREND_GOLDEN_DIR "/") + QString::fromLatin1(l.golden),
                           GetParam() == db::Backend::Sqlite);
    }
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
