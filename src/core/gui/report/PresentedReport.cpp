#include "PresentedReport.h"

#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportTemplate.h"

namespace lumiro::ui::report {

std::unique_ptr<PagedReport> layOut(const Session& session, const PresentedReport& report)
{
    const auto tmpl = lumiro::report::ReportTemplate::load(
        report.number, lumiro::report::CatalogoRelatorios::customFolder(session.install));
    return std::make_unique<PagedReport>(tmpl.render(report.built.values, report.built.pageTotals, session.languageOffset));
}

} // namespace lumiro::ui::report
