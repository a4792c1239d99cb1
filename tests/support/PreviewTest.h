#pragma once

// Report previews in window tests.
#include "core/ui/report/ReportViewer.h"
#include "support/WidgetTest.h"

namespace lumiro::test {

// What a report preview showed before the test closed it.
struct Preview {
    bool shown = false;
    QString title;
    QString page; // "Página x de y"
    QString text;
};

// Closes the next report preview as soon as it shows, keeping what it showed.
inline void closeNextPreview(Preview* seen)
{
    whenModal<ui::report::ReportViewer>([seen](ui::report::ReportViewer* viewer) {
        seen->shown = true;
        seen->title = viewer->windowTitle();
        seen->page = viewer->pageText();
        seen->text = viewer->report().plainText();
        viewer->reject();
    });
}

} // namespace lumiro::test
