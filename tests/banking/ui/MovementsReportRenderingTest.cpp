#include "banking/MovementsReport.h"
#include "core/report/StandardValues.h"
#include "core/ui/report/Relatorios.h"
#include "support/WidgetTest.h"

#include "../BankingFixtures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

namespace {

class MovementsReportRendering : public test::EngineTest {};

// The lines of a PDF's text, blanks collapsed.
QStringList pdfLines(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

LUMIRO_BOTH_ENGINES(MovementsReportRendering);

TEST_P(MovementsReportRendering, TheReportShowsTheOpeningBalanceAndTheBalanceAfterEachMovement)
{
    test::addCondominiumRow(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
    const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
    test::linkAccount(db(), QStringLiteral("C1"), conta);
    test::addMovement(db(), conta, {2024, 2, 29}, euros("100"), QStringLiteral("MR"), {}, QStringLiteral("Antes"));
    test::addMovement(db(), conta, {2024, 3, 1}, euros("-30"), QStringLiteral("MR"), {2024, 3, 2},
                      QStringLiteral("Água & luz"));
    test::addMovement(db(), conta, {2024, 3, 2}, euros("1234,5"), QStringLiteral("LM"), {}, QStringLiteral("Recibo"));

    MovementsReportOptions o;
    o.conta = conta;
    o.desde = {2024, 3, 1};
    o.ate = {2024, 3, 31};
    o.hoje = {2024, 6, 30};
    const MovementsReportData data = MovementsReport::values(db(), o, 0);
    ASSERT_EQ(data.refusal, 0);
    report::Values values = report::standardValues(db(), QStringLiteral("Movimentos bancários"),
                                                   QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    values.merge(data.values);
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("movimentos.pdf"));
    lumiro::ui::report::exportaRelatorioPdf(session(), kMovementsReport, values, pdf);

    const QStringList lines = pdfLines(pdf);
    ASSERT_FALSE(lines.isEmpty()) << "pdftotext gave nothing";
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Movimentos bancários"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Conta: Banco A - 111 De 01-03-2024 a 31-03-2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Condomínio: Edifício Sol"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Saldo inicial 100,00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("01-03-2024 02-03-2024 Água & luz 30,00 70,00"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("02-03-2024 Recibo 1.234,50 1.304,50"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("30,00 1.234,50 1.304,50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Antes")));
}
