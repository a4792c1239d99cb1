#pragma once

#include "core/report/Tabulation.h"
#include "core/report/Values.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <vector>

namespace lumiro::db {
class Database;
}

namespace lumiro::report {

// What a report is built from besides the database: the user's language and
// the report's own arguments, which each builder documents (the condominium
// list takes "states", a list of state codes, and "detalhada").
struct ReportRequest {
    int languageOffset = 0;
    QVariantMap arguments;
};

// A report's values as its builder made them, before the engine adds the
// values every page header uses.
struct BuiltReport {
    QString title;                 // the preview's caption and the "titulo" of the page header
    Values values;
    PageTotalSource pageTotals;
};

// Builds the values of one report from the database. Throws db::DbError on
// an engine failure and std::invalid_argument on arguments it refuses.
using ReportBuilder = std::function<BuiltReport(db::Database& db, const ReportRequest& request)>;

// The report builders of every subsystem, by report number. The engine
// (catalogue, templates, tabulation, layout, preview) is core's; each
// subsystem builds the values of its own reports and registers its builders
// at start, so that a report can be asked for by number alone (the
// command-line report writer, and windows printing another subsystem's
// report).
class ReportRegistry {
public:
    // Registers the builder of `number`. A number is registered once: a
    // second builder for it is a programming error (std::logic_error).
    void add(int number, ReportBuilder builder);
    bool has(int number) const;
    std::vector<int> numbers() const;

    // The values of report `number`: the builder's, with the standard values
    // of the page header ("empresa", "titulo", "dataImpressao") under them.
    // `title` replaces the builder's title when not empty. Throws
    // std::out_of_range for a number nobody registered, and what the builder
    // throws.
    BuiltReport build(int number, db::Database& db, const ReportRequest& request, const QDateTime& printedAt,
                      const QString& title = QString()) const;

private:
    std::map<int, ReportBuilder> builders_;
};

// Registers the reports that core builds itself: the expense and revenue
// documents with problems of the start-up checks (102).
void registerCoreReports(ReportRegistry& registry);

} // namespace lumiro::report
