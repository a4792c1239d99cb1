#include "ReportRegistry.h"

#include "core/report/StandardValues.h"
#include "core/report/reports/ExpenseProblemReport.h"

#include <stdexcept>

namespace lumiro::report {

void ReportRegistry::add(int number, ReportBuilder builder)
{
    if (!builder)
        throw std::logic_error("report " + std::to_string(number) + " registered without a builder");
    if (!builders_.emplace(number, std::move(builder)).second)
        throw std::logic_error("report " + std::to_string(number) + " registered twice");
}

bool ReportRegistry::has(int number) const
{
    return builders_.count(number) > 0;
}

std::vector<int> ReportRegistry::numbers() const
{
    std::vector<int> out;
    out.reserve(builders_.size());
    for (const auto& entry : builders_)
        out.push_back(entry.first);
    return out;
}

BuiltReport ReportRegistry::build(int number, db::Database& db, const ReportRequest& request,
                                  const QDateTime& printedAt, const QString& title) const
{
    const auto it = builders_.find(number);
    if (it == builders_.end())
        throw std::out_of_range("report " + std::to_string(number) + " has no builder");
    BuiltReport built = it->second(db, request);
    if (!title.isEmpty())
        built.title = title;
    addStandardValues(db, built, printedAt);
    return built;
}

void registerCoreReports(ReportRegistry& registry)
{
    registry.add(kExpenseProblemReport, expenseProblemReportFromChecks);
}

} // namespace lumiro::report
