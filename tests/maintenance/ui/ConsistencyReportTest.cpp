// Report 31, the consistency check's problem list, laid out by the report
// engine: its text against the stored one.
#include "maintenance/ConsistencyReport.h"
#include "maintenance/MaintenanceFixtures.h"

#include "core/report/ReportRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {

class ConsistencyReportRendering : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(ConsistencyReportRendering);

} // namespace

TEST_P(ConsistencyReportRendering, TheProblemListMatchesTheStoredText)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    // The lines as a run leaves them: a blank first line, groups apart by
    // one blank line, an apostrophe and markup in the texts.
    const std::vector<Problem> lines{
        {},
        {QStringLiteral("A"), QStringLiteral("C1"), 12, QStringLiteral("Não tem fracção associada."),
         QStringLiteral("Alterar o aviso e inserir a fracção.")},
        {QStringLiteral("A"), QStringLiteral("O'Ca"), 13, QStringLiteral("Não tem fracção associada."),
         QStringLiteral("Alterar o aviso e inserir a fracção.")},
        {},
        {QStringLiteral("D"), QString(), 0, QStringLiteral("Linha <sem> despesa & associada (CodDespesa)."),
         QStringLiteral("Contactar a Quelbar.")},
    };
    report::ReportRegistry registry;
    registerReports(registry);
    const lumiro::ui::report::PresentedReport presented{
        kConsistencyReport, QString(),
        registry.build(kConsistencyReport, db(), ConsistencyReportOptions{lines, QStringLiteral("12")},
                       report::ReportContext{0, QString(), QDateTime(QDate(2025, 6, 15), QTime(9, 30))})};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("consistencia.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    test::expectGolden(pages.first() + QLatin1Char('\n'),
                       QStringLiteral(LUMIRO_MAINTENANCE_GOLDEN_DIR "/consistency-31.txt"),
                       GetParam() == db::Backend::Sqlite);
}
