/*
 * Keeps report builders by number in a std::map. insert refuses a second builder for a number, and
 * find turns an unknown number into std::out_of_range. Both build paths end in finish, which
 * applies the title override and then adds the page header's standard values.
 */
#include "ReportRegistry.h"

#include "core/report/StandardValues.h"

#include <stdexcept>

namespace lumiro::report {

void ReportRegistry::insert(int number, Entry entry)
{
    // emplace leaves the first entry in place and reports false when the number is already there.
    if (!builders_.emplace(number, std::move(entry)).second)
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
    // std::map keeps its keys sorted, so the numbers come out in ascending order.
    for (const auto& entry : builders_)
        out.push_back(entry.first);
    return out;
}

QStringList ReportRegistry::optionNames(int number) const
{
    return find(number).optionNames;
}

const ReportRegistry::Entry& ReportRegistry::find(int number) const
{
    const auto it = builders_.find(number);
    if (it == builders_.end())
        throw std::out_of_range("report " + std::to_string(number) + " has no builder");
    return it->second;
}

BuiltReport ReportRegistry::finish(db::Database& db, BuiltReport built, const ReportContext& context,
                                   const QString& title)
{
    // An empty title keeps the builder's own title.
    if (!title.isEmpty())
        built.title = title;
    addStandardValues(db, built, context);
    return built;
}

BuiltReport ReportRegistry::buildFromArguments(int number, db::Database& db, const QStringList& arguments,
                                               const ReportContext& context, const QString& title) const
{
    // The entry reads the arguments into its own options type, so no type check is needed here,
    // unlike in build.
    return finish(db, find(number).buildFromArguments(db, arguments, context), context, title);
}

} // namespace lumiro::report
