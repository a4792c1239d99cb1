// The information sheets window, opened from the condominium record's
// "Imprimir": which sheets it previews and in which order, what the budget
// sheet is asked for, and the sheets built here rendered to PDF.
#include "budgets/CondominiumSheets.h"
#include "budgets/SheetFixtures.h"
#include "budgets/ui/BudgetWindows.h"
#include "budgets/ui/CondominiumSheetsWindow.h"
#include "condominiums/ui/CondominiumWindow.h"

#include "core/report/ReportRegistry.h"
#include "core/report/StandardValues.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportViewer.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::ui::CondominiumSheetsWindow;
using lumiro::condominiums::ui::CondominiumWindow;

// A namespace of its own: the test files of this folder are built together.
namespace sheets_window_test {

const QDateTime kPrintedAt(QDate(2024, 5, 2), QTime(10, 15));

// pdftotext of a PDF, each line with its blanks collapsed.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

struct Preview {
    QString title;
    QString text;
};

class CondominiumSheetsWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        session().userCode = QStringLiteral("1");
        for (const char* key : {"Condominio", "Zona", "Fraccao"})
            test::setRights(db(), QStringLiteral("1"), QString::fromLatin1(key), 1, 1, 1, 1);
        seedSheetFixture(db());
        budgets::registerCondominiumSheets(reports_);
        session().reports = &reports_;
        budgets::ui::registerWindows(windows_);
    }
    void TearDown() override
    {
        test::prompter().reset();
        record_.reset();
    }

    // A stand-in for the budget sheet, which the budget listings build: it
    // keeps the arguments it was asked with.
    void registerBudgetSheet()
    {
        reports_.add(budgets::kBudgetSheet, [this](db::Database&, const report::ReportRequest& r) {
            budgetArguments_.push_back(r.arguments);
            report::BuiltReport built;
            built.values.set(QStringLiteral("linhas"), QStringLiteral("orçamento"));
            return built;
        });
    }

    // Opens the record, prints from it with `choose` applied to the sheets
    // window, and gives the previews shown, in order.
    std::vector<Preview> printFromRecord(const std::function<void(CondominiumSheetsWindow*)>& choose)
    {
        record_ = std::make_unique<CondominiumWindow>(session(), &windows_, records::Mode::Alter,
                                                      QStringList{QStringLiteral("C1")}, QStringLiteral("C1"));
        record_->show();
        previews_.clear();
        collectPreviews();
        bool enabledAfter = false;
        test::whenModal<CondominiumSheetsWindow>([&](CondominiumSheetsWindow* w) {
            choose(w);
            w->findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
            enabledAfter = w->isEnabled();
            w->findChild<QPushButton*>(QStringLiteral("btnSair"))->click();
        });
        EXPECT_TRUE(record_->command(3)->isEnabled());
        record_->command(3)->trigger();
        EXPECT_TRUE(enabledAfter);
        EXPECT_TRUE(record_->isEnabled());
        return previews_;
    }
    // Keeps and closes every report preview shown from now on.
    void collectPreviews()
    {
        test::whenModal<ui::report::ReportViewer>([this](ui::report::ReportViewer* viewer) {
            previews_.push_back({viewer->windowTitle(), viewer->report().plainText()});
            collectPreviews();
            viewer->reject();
        });
    }
    static QStringList titles(const std::vector<Preview>& previews)
    {
        QStringList out;
        for (const Preview& p : previews)
            out << p.title;
        return out;
    }
    static void tick(CondominiumSheetsWindow* w, const char* name, bool on = true)
    {
        w->findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(on);
    }

    void expectGolden(int number, const QVariantMap& arguments, const QString& name)
    {
        report::BuiltReport built = reports_.build(number, db(), {0, arguments}, kPrintedAt);
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
        ui::report::exportaRelatorioPdf(session(), number, built.values, pdf);
        const QString actual = pdfText(pdf);
        ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
        const QString golden = QStringLiteral(LUMIRO_GOLDEN_DIR "/") + name;
        if (qEnvironmentVariableIsSet("LUMIRO_UPDATE_GOLDEN") && GetParam() == db::Backend::Sqlite) {
            QFile f(golden);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(actual.toUtf8());
        }
        EXPECT_EQ(actual, QString::fromUtf8(test::fileBytes(golden)))
            << "report " << number << " differs from " << golden.toStdString()
            << " (LUMIRO_UPDATE_GOLDEN=1 rewrites it after a deliberate change)";
    }

    report::ReportRegistry reports_;
    lumiro::ui::WindowRegistry windows_;
    std::unique_ptr<CondominiumWindow> record_;
    std::vector<Preview> previews_; // shown since the last print
    std::vector<QVariantMap> budgetArguments_;
};

TEST_P(CondominiumSheetsWindowTest, TheInitialTicksPreviewOnlyTheGeneralInformation)
{
    registerBudgetSheet();
    const auto previews = printFromRecord([](CondominiumSheetsWindow* w) {
        // The options follow their boxes.
        EXPECT_FALSE(w->findChild<QRadioButton*>(QStringLiteral("optResFrac"))->isEnabled());
        EXPECT_FALSE(w->findChild<QRadioButton*>(QStringLiteral("optOrcCompleta"))->isEnabled());
    });
    EXPECT_EQ(titles(previews), QStringList{texto(txt::InformacaoGeral)});
    ASSERT_EQ(previews.size(), 1u);
    // Every section, observations included.
    for (const char* seen : {"Rua do Sol, 10", "FD-2024/1", "Canalizações Lda", "001000001234567890154", "U-1234",
                             "Porteiro às terças.", "Bloco B"})
        EXPECT_TRUE(previews[0].text.contains(QString::fromUtf8(seen))) << seen;
    EXPECT_FALSE(previews[0].text.contains(QStringLiteral("FD-OLD")));
    EXPECT_TRUE(budgetArguments_.empty());
}

TEST_P(CondominiumSheetsWindowTest, EverySheetTickedPreviewsTheFourInOrder)
{
    registerBudgetSheet();
    const std::int64_t orc = addBudget(db(), QStringLiteral("C1"), 2024);
    const auto previews = printFromRecord([](CondominiumSheetsWindow* w) {
        w->findChild<QPushButton*>(QStringLiteral("btnTudo"))->click();
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("optDetFrac"))->isEnabled());
        w->findChild<QRadioButton*>(QStringLiteral("optDetFrac"))->setChecked(true);
        tick(w, "ChkObs", false);
    });
    EXPECT_EQ(titles(previews), (QStringList{texto(txt::InformacaoGeral), texto(txt::Fraccoes),
                                             texto(txt::OrcamentoActivo), texto(txt::FolhaDeDados)}));
    ASSERT_EQ(previews.size(), 4u);
    // Observations unticked: none on the sheet.
    EXPECT_FALSE(previews[0].text.contains(QStringLiteral("Porteiro")));
    EXPECT_TRUE(previews[1].text.contains(QStringLiteral("Rui Matos")));   // owners (67)
    ASSERT_EQ(budgetArguments_.size(), 1u);
    EXPECT_EQ(budgetArguments_[0].value(QStringLiteral("CodOrcamento")).toLongLong(), orc);
    EXPECT_FALSE(budgetArguments_[0].value(QStringLiteral("Resumo")).toBool());
    EXPECT_TRUE(test::prompter().shown().empty());
}

TEST_P(CondominiumSheetsWindowTest, TheBudgetSheetOfAnExerciseWithoutBudget)
{
    // Without a builder for the budget sheet it is left out.
    auto previews = printFromRecord([](CondominiumSheetsWindow* w) {
        w->findChild<QPushButton*>(QStringLiteral("btnLimpar"))->click();
        tick(w, "chkOrcActivo");
        tick(w, "chkDados");
    });
    EXPECT_EQ(titles(previews), QStringList{texto(txt::FolhaDeDados)});

    // With reserve fund and insurance the missing budget is told, and the
    // empty budget still previewed.
    registerBudgetSheet();
    QString warned;
    test::prompter().arm({QString(), [&warned](const QString& text) { warned = text; }, {}});
    previews = printFromRecord([](CondominiumSheetsWindow* w) {
        w->findChild<QPushButton*>(QStringLiteral("btnLimpar"))->click();
        tick(w, "chkOrcActivo");
        w->findChild<QRadioButton*>(QStringLiteral("optOrcCompleta"))->setChecked(true);
    });
    EXPECT_EQ(titles(previews), QStringList{texto(txt::OrcamentoActivo)});
    EXPECT_EQ(warned, texto(txt::OrcamentoInexistenteNesteExercicio));
    ASSERT_EQ(budgetArguments_.size(), 1u);
    EXPECT_EQ(budgetArguments_[0].value(QStringLiteral("CodOrcamento")).toLongLong(), 0);
    EXPECT_TRUE(budgetArguments_[0].value(QStringLiteral("Resumo")).toBool());
}

TEST_P(CondominiumSheetsWindowTest, TheSheetsRenderAsStored)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    const QVariantMap c1{{QStringLiteral("condominio"), QStringLiteral("C1")}};
    QVariantMap general = budgets::planSheets(db(), QStringLiteral("C1"), 2024, {}).sheets.at(0).arguments;
    expectGolden(budgets::kGeneralInfoSheet, general, QStringLiteral("budgets-64-general-information.txt"));
    expectGolden(budgets::kFractionQuotasSheet, c1, QStringLiteral("budgets-65-fraction-quotas.txt"));
    expectGolden(budgets::kFractionOwnersSheet, c1, QStringLiteral("budgets-67-fraction-owners.txt"));
    expectGolden(budgets::kDataRequestSheet, c1, QStringLiteral("budgets-51-data-request.txt"));
}

LUMIRO_BOTH_ENGINES(CondominiumSheetsWindowTest);

} // namespace sheets_window_test
