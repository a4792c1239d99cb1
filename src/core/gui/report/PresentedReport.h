#pragma once

#include "core/Session.h"
#include "core/gui/report/PagedReport.h"
#include "core/report/ReportRegistry.h"

#include <QString>

#include <memory>

namespace lumiro::ui::report {

// A built report on its way to the user: its number (which names its
// template), the preview's caption and its values, the page header's
// standard values among them.
struct PresentedReport {
    int number = 0;
    QString caption;
    lumiro::report::BuiltReport built;
    int copies = 1;      // the copies a print started from the preview makes
};

// The title a printing names the report by (core/report/PrintedFileName.h):
// its own, else the preview's caption.
QString printedTitle(const PresentedReport& report);

// The report laid out in A4 pages from its template (the installation's
// customised copy first), its captions in the session user's language,
// named by its printed title and the day (PagedReport::title).
// Throws lumiro::report::ReportError.
std::unique_ptr<PagedReport> layOut(const Session& session, const PresentedReport& report);

} // namespace lumiro::ui::report
