/*
 * Loads the report's template by its number from the installation's custom folder, renders the
 * built values and page totals in the session's language into a paged report, and titles it by its
 * printed title and today's date.
 */
#include "PresentedReport.h"

#include "core/report/CatalogoRelatorios.h"
#include "core/report/PrintedFileName.h"
#include "core/report/ReportTemplate.h"

#include <QDate>

namespace lumiro::ui::report {

std::unique_ptr<PagedReport> layOut(const Session& session, const PresentedReport& report)
{
    const auto tmpl = lumiro::report::ReportTemplate::load(
        report.number, lumiro::report::CatalogoRelatorios::customFolder(session.install));
    auto paged = std::make_unique<PagedReport>(tmpl.render(report.built.values, report.built.pageTotals, session.languageOffset));
    paged->setTitle(lumiro::report::printedName(printedTitle(report), QString(), QDate::currentDate()));
    return paged;
}

QString printedTitle(const PresentedReport& report)
{
    return report.built.title.isEmpty() ? report.caption : report.built.title;
}

} // namespace lumiro::ui::report
