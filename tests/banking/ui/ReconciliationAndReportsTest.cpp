/*
 * Exercises the reconciliation window, where a day of the chosen month is typed against each
 * unreconciled movement and written as its value date. It also covers the statement window, the
 * accounts listing dialog and the PDFs of the statement and accounts listing reports. The fixture
 * registers the banking reports, gives user "1" full reconciliation rights and seeds condominium
 * C1 with one account holding a March movement of 12,50 and an April one of -7. reconciliation()
 * opens the window on April 2024 with a chosen insert flag, and dataValor() reads a movement's
 * value date back.
 */
#include "banking/AccountsListing.h"
#include "banking/MovementsReport.h"
#include "banking/Reconciliation.h"
#include "banking/StatementReport.h"
#include "banking/ui/ReconciliationWindow.h"
#include "banking/ui/ReportWindows.h"
#include "core/gui/report/PagedReport.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/report/Relatorios.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::ui;
using lumiro::test::answering;
using lumiro::test::euros;

namespace {

// The lines of a PDF's text, blanks collapsed.
QStringList pdfLines(const QString& pdf)
{
    // Empty lines are dropped, so expectations can match whole lines with contains.
    return test::pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class BankWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        banking::registerReports(reports());
        session().userCode = QStringLiteral("1");
        test::setRights(db(), QStringLiteral("1"), Reconciliation::rightsKey(), 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        test::linkAccount(db(), QStringLiteral("C1"), conta);
        // The ids of both movements are kept for dataValor(); the March one lies before April, so
        // it supplies the statement's opening balance.
        marco = test::addMovement(db(), conta, {2024, 3, 20}, euros("12,5"), QStringLiteral("MR"), {},
                                  QStringLiteral("Março"));
        abril = test::addMovement(db(), conta, {2024, 4, 3}, euros("-7"), QStringLiteral("LM"), {},
                                  QStringLiteral("Abril"));
    }
    std::unique_ptr<ReconciliationWindow> reconciliation(int inserir = 1)
    {
        // The third of the four flags is the insert right; the window is made active so the focus
        // changes that trigger day checks take effect.
        test::setRights(db(), QStringLiteral("1"), Reconciliation::rightsKey(), 1, 0, inserir, 0);
        auto w = std::make_unique<ReconciliationWindow>(session(),
                                                        rights::readRow(db(), QStringLiteral("1"), Reconciliation::rightsKey()));
        w->show();
        QApplication::setActiveWindow(w.get());
        auto* contas = test::child<QComboBox>(w.get(), "cmbConta");
        contas->setCurrentIndex(contas->findData(QVariant::fromValue(conta)));
        test::child<QComboBox>(w.get(), "cmbMes")->setCurrentIndex(3); // Abril
        test::child<lumiro::ui::MaskedBox>(w.get(), "mkbAno")->setMaskedText(QStringLiteral("2024"));
        // The grid has focus, so key clicks type into the current cell.
        w->grid()->setFocus();
        return w;
    }
    QDate dataValor(std::int64_t nid)
    {
        // A NULL value date converts to an invalid QDate, which the tests read as not yet
        // reconciled.
        return db().scalar(QStringLiteral("SELECT DataValor FROM contas.TMovimentos WHERE nid = ?"), {nid}).toDate();
    }
    std::int64_t conta = 0, marco = 0, abril = 0;
};

} // namespace

LUMIRO_BOTH_ENGINES(BankWindowsTest);

TEST_P(BankWindowsTest, DaysAreTypedCheckedAndReconciled)
{
    auto w = reconciliation();
    lumiro::ui::DataGrid* grid = w->grid();
    // Both movements are still unreconciled, and March's is row 0.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(0, ReconciliationWindow::ColDescricao), QStringLiteral("Março"));

    // Letters never reach the cell; 0 and 45 are refused when the cell is left.
    QTest::keyClicks(grid, QStringLiteral("a4b5"));
    EXPECT_EQ(grid->text(0, ReconciliationWindow::ColDia), QStringLiteral("45"));
    // Return checks 45 at once, shows the message and clears the cell.
    QStringList seen = answering(1, [&] { QTest::keyClick(grid, Qt::Key_Return); });
    EXPECT_EQ(seen, QStringList{texto(txt::DiaInvalido)});
    EXPECT_EQ(grid->text(0, ReconciliationWindow::ColDia), QString());
    grid->selectRow(0);
    QTest::keyClicks(grid, QStringLiteral("0"));
    // Moving to another row also checks the cell, so 0 is refused the same way.
    seen = answering(1, [&] { grid->selectRow(1); });
    EXPECT_EQ(seen, QStringList{texto(txt::DiaInvalido)});
    EXPECT_EQ(grid->text(0, ReconciliationWindow::ColDia), QString());

    // Day 31 in April: the movement is named and nothing is written.
    grid->selectRow(0);
    QTest::keyClicks(grid, QStringLiteral("2"));
    // Row 0 gets 2, and Return moves to row 1, the April movement, which gets 31.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, QStringLiteral("31"));
    // The invalid 31 April stops the whole check: the message names the movement's date 03-04-2024
    // and its description, and not even row 0's valid day is written.
    seen = answering(1, [&] { test::child<QPushButton>(w.get(), "btnConferir")->click(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("03-04-2024"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Abril"))) << seen[0].toStdString();
    EXPECT_FALSE(dataValor(marco).isValid());

    // The March movement on 2 April: reconciled, gone from the list.
    grid->selectRow(1);
    // Two backspaces empty row 1's 31, leaving only row 0's day 2.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    seen = answering(1, [&] { test::child<QPushButton>(w.get(), "btnConferir")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::DadosConferidos)});
    // Day 2 of the chosen April, not of the movement's March, becomes its value date.
    EXPECT_EQ(dataValor(marco), QDate(2024, 4, 2));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->text(0, ReconciliationWindow::ColDescricao), QStringLiteral("Abril"));
}

TEST_P(BankWindowsTest, WithoutTheInsertRightThereIsNoConferir)
{
    auto w = reconciliation(0);
    // Without the insert right the button is hidden, yet the movements are still listed.
    EXPECT_TRUE(test::child<QPushButton>(w.get(), "btnConferir")->isHidden());
    EXPECT_EQ(w->grid()->rowCount(), 2);
    // The proposed statement is last month's.
    auto fresh = std::make_unique<ReconciliationWindow>(session(), std::nullopt);
    // mesProposto gives the month and year, and the combo index is month - 1 because January is
    // index 0.
    const auto [mes, ano] = Reconciliation::mesProposto(QDate::currentDate());
    EXPECT_EQ(test::child<QComboBox>(fresh.get(), "cmbMes")->currentIndex(), mes - 1);
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(fresh.get(), "mkbAno")->maskedText(), QString::number(ano));
}

TEST_P(BankWindowsTest, TheStatementIsPrintedForTheChosenAccount)
{
    StatementWindow w(session());
    w.show();
    // Printing with no account chosen shows a message and no preview.
    QStringList seen = answering(1, [&] { test::child<QPushButton>(&w, "btnImprimir")->click(); });
    EXPECT_EQ(seen, QStringList{texto(txt::SeleccioneUmaContaBancaria)});
    auto* banco = test::child<QComboBox>(&w, "cmbBanco");
    banco->setCurrentIndex(banco->findData(QVariant::fromValue(conta)));
    test::child<lumiro::ui::MaskedBox>(&w, "mkbDtDe")->setMaskedText(QStringLiteral("01-04-2024"));
    test::child<lumiro::ui::MaskedBox>(&w, "mkbDtAte")->setMaskedText(QStringLiteral("30-04-2024"));
    EXPECT_EQ(w.options().estado, StatementState::Todos);
    test::child<QPushButton>(&w, "btnImprimir")->click();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const QString text = test::presenter().previews()[0].text;
    EXPECT_EQ(test::presenter().previews()[0].caption, texto(txt::ExtractoDeConta));
    EXPECT_EQ(test::presenter().previews()[0].title(), texto(txt::ExtractoDeConta));
    // The body: the balance before April, then April's movement.
    EXPECT_TRUE(text.contains(QStringLiteral("12,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Abril"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Março"))) << text.toStdString();
    // Printing leaves the window open.
    EXPECT_TRUE(w.isVisible());
}

TEST_P(BankWindowsTest, ReportsSixtyTwoAndFortyTwoToPdf)
{
    // A third movement of 1234,5 on 5 April, with a value date of 6 April and an ampersand in its
    // description.
    test::addMovement(db(), conta, {2024, 4, 5}, euros("1234,5"), QStringLiteral("MR"), {2024, 4, 6},
                      QStringLiteral("Quota & FR"));
    StatementOptions o;
    o.conta = conta;
    // Only the start is set; the header's end of 30-04-2024 matches the context's date.
    o.desde = QDate(2024, 4, 1);
    const report::ReportContext at{0, QString(), QDateTime(QDate(2024, 4, 30), QTime(9, 0))};
    const QTemporaryDir out;
    const QString statement = out.filePath(QStringLiteral("extracto.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(
        session(), {kStatementReport, QString(), reports().build(kStatementReport, db(), o, at)}, statement);
    QStringList lines = pdfLines(statement);
    ASSERT_FALSE(lines.isEmpty()) << "pdftotext gave nothing";
    QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Extracto de conta"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Conta: Banco A - 111 De 01-04-2024 a 30-04-2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Condomínio: Edifício Sol"))) << text.toStdString();
    // The running balance goes 12,50 - 7,00 = 5,50, then 5,50 + 1.234,50 = 1.240,00; the debit is
    // printed unsigned, and the totals line sums 7,00 out and 1.234,50 in, ending at 1.240,00.
    EXPECT_TRUE(lines.contains(QStringLiteral("Saldo inicial 12,50"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("03-04-2024 Abril 7,00 5,50"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("05-04-2024 06-04-2024 Quota & FR 1.234,50 1.240,00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("7,00 1.234,50 1.240,00"))) << text.toStdString();

    const QString accounts = out.filePath(QStringLiteral("contas.pdf"));
    // The accounts listing with default options groups by bank and lists each account's
    // condominium with its state.
    lumiro::ui::report::reportPresenter().writePdf(
        session(),
        {kAccountsListingReport, QString(), reports().build(kAccountsListingReport, db(), AccountsListingOptions(), at)},
        accounts);
    lines = pdfLines(accounts);
    text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Contas bancárias"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Por banco"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Banco A - 111 Conta à ordem"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("C1 - Edifício Sol Activo"))) << text.toStdString();
}

TEST_P(BankWindowsTest, TheListingsChoicesBecomeItsOptions)
{
    AccountsListingDialog d(session());
    d.show();
    // Each chkTipoConta box n adds 2 to the power n to the mask, so all four checked give 1+2+4+8
    // = 15.
    EXPECT_EQ(d.mascara(), 15);
    for (const char* name : {"chkTipoConta0", "chkTipoConta1", "chkTipoConta2", "chkTipoConta3"})
        test::child<QCheckBox>(&d, name)->click();
    EXPECT_EQ(d.mascara(), 0);
    test::child<QCheckBox>(&d, "chkTipoConta2")->click();
    EXPECT_EQ(d.options().tiposConta, 4);
    test::child<QCheckBox>(&d, "chkTipoConta0")->click();
    // Box 2 and then box 0 give 4 + 1 = 5.
    EXPECT_EQ(d.options().tiposConta, 5);
    // No manager filter is set until an entry is chosen.
    EXPECT_FALSE(d.options().gestor.has_value());
    // The condominium has no manager: "Sem gestor" is the only entry.
    auto* gestor = test::child<QComboBox>(&d, "cbGestores");
    ASSERT_EQ(gestor->count(), 1);
    gestor->setCurrentIndex(0);
    ASSERT_TRUE(d.options().gestor.has_value());
    EXPECT_TRUE(d.options().gestor->semGestor());
    // optOrdem1 turns porBanco off, and the click on chkInactivos turns excluirInactivos off.
    test::child<QRadioButton>(&d, "optOrdem1")->click();
    test::child<QCheckBox>(&d, "chkInactivos")->click();
    EXPECT_FALSE(d.options().porBanco);
    EXPECT_FALSE(d.options().excluirInactivos);
    test::child<QPushButton>(&d, "btnImprimir")->click();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& shown = test::presenter().previews()[0];
    EXPECT_EQ(shown.caption, texto(txt::ImprimirContasBancarias));
    EXPECT_EQ(shown.title(), texto(txt::ContasBancarias_10561));
    // The report's "ordem" value follows optOrdem1.
    EXPECT_EQ(shown.values.text(QStringLiteral("ordem")), texto(txt::PorCondominio));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("C1 - Edifício Sol"))) << shown.text.toStdString();
}
