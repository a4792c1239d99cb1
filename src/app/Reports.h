#pragma once

#include "core/report/ReportRegistry.h"

namespace lumiro::app {

// Every subsystem registers the builders of its reports here, at start.
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::app
