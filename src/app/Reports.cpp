#include "Reports.h"

#include "condominiums/CondominiumListReport.h"

namespace lumiro::app {

void registerReports(report::ReportRegistry& registry)
{
    report::registerCoreReports(registry);
    condominiums::registerReports(registry);
}

} // namespace lumiro::app
