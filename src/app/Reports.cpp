#include "Reports.h"

#include "banking/MovementsReport.h"
#include "condominiums/CondominiumListReport.h"
#include "entities/Payers.h"
#include "processing/NoticeReport.h"

namespace lumiro::app {

void registerReports(report::ReportRegistry& registry)
{
    report::registerCoreReports(registry);
    condominiums::registerReports(registry);
    entities::registerReports(registry);
    banking::registerReports(registry);
    processing::registerReports(registry);
}

} // namespace lumiro::app
