/*
 * Builds the movements report for one account over March 2024 and writes it to a PDF in a
 * temporary directory. The test then extracts the PDF's text and checks the header, the opening
 * balance, each movement with its running balance, and the totals line. The report context carries
 * a fixed moment, so the output does not depend on the clock.
 */
#include "banking/MovementsReport.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

namespace {

class MovementsReportRendering : public test::EngineTest {};

} // namespace

LUMIRO_BOTH_ENGINES(MovementsReportRendering);

TEST_P(MovementsReportRendering, TheReportShowsTheOpeningBalanceAndTheBalanceAfterEachMovement)
{
    test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
    const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
    test::linkAccount(db(), QStringLiteral("C1"), conta);
    // This movement is dated before the range: it is left out of the listed rows ("Antes" is
    // absent) but counted in the opening balance of 100,00.
    test::addMovement(db(), conta, {2024, 2, 29}, euros("100"), QStringLiteral("MR"), {}, QStringLiteral("Antes"));
    test::addMovement(db(), conta, {2024, 3, 1}, euros("-30"), QStringLiteral("MR"), {2024, 3, 2},
                      QStringLiteral("Água & luz"));
    test::addMovement(db(), conta, {2024, 3, 2}, euros("1234,5"), QStringLiteral("LM"), {}, QStringLiteral("Recibo"));

    MovementsReportOptions o;
    o.conta = conta;
    o.desde = {2024, 3, 1};
    o.ate = {2024, 3, 31};
    registerReports(reports());
    const report::ReportContext at{0, QString(), QDateTime(QDate(2024, 6, 30), QTime(9, 0))};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("movimentos.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(
        session(), {kMovementsReport, QString(), reports().build(kMovementsReport, db(), o, at)}, pdf);

    // Each check matches a whole extracted line or a substring, and the full text is printed when
    // one fails.
    const QStringList lines = test::pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << "pdftotext gave nothing";
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Movimentos bancários"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Conta: Banco A - 111 De 01-03-2024 a 31-03-2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Condomínio: Edifício Sol"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Saldo inicial 100,00"))) << text.toStdString();
    // Running balance: 100,00 - 30,00 = 70,00. Debits are printed without a sign, and both dates
    // appear.
    EXPECT_TRUE(lines.contains(QStringLiteral("01-03-2024 02-03-2024 Água & luz 30,00 70,00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("02-03-2024 Recibo 1.234,50 1.304,50"))) << text.toStdString();
    // Totals line: debits 30,00, credits 1.234,50, closing balance 70,00 + 1.234,50 = 1.304,50.
    EXPECT_TRUE(lines.contains(QStringLiteral("30,00 1.234,50 1.304,50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Antes")));
}
