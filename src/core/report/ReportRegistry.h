#pragma once

#include "core/report/ReportOptions.h"
#include "core/report/Tabulation.h"
#include "core/report/Values.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace lumiro::db {
class Database;
}

namespace lumiro::report {

// A report's values as its builder made them, before the engine adds the
// values every page header uses.
struct BuiltReport {
    QString title;                 // the preview's caption and the "titulo" of the page header
    Values values;
    PageTotalSource pageTotals;
};

// Builds report values from the database and the report's own options.
// Throws db::DbError on an engine failure and std::invalid_argument on
// options it refuses (with the message for the user).
template <typename Options>
using OptionsBuilder = std::function<BuiltReport(db::Database& db, const Options& options, const ReportContext& context)>;

// The report builders of every subsystem, by report number. The engine
// (catalogue, templates, tabulation, layout, preview) is core's; each
// subsystem builds the values of its own reports and registers its builders
// at start, each number with the struct of its options: a window builds the
// options from its criteria, the command-line report writer from its
// "name=value" arguments (the OptionFields given at registration), and the
// registry builds the report from them, with the standard values of the
// page header added once.
class ReportRegistry {
public:
    // Registers the builder of `number`. A number is registered once: a
    // second builder for it is a programming error (std::logic_error).
    template <typename Options>
    void add(ReportNumber<Options> number, std::type_identity_t<OptionsBuilder<Options>> build,
             std::type_identity_t<OptionFields<Options>> fields = {})
    {
        if (!build)
            throw std::logic_error("report " + std::to_string(number.value) + " registered without a builder");
        Entry entry{std::type_index(typeid(Options)), {}, {}, fields.names()};
        entry.build = [build](db::Database& db, const void* options, const ReportContext& context) {
            return build(db, *static_cast<const Options*>(options), context);
        };
        entry.buildFromArguments = [build, fields](db::Database& db, const QStringList& arguments,
                                                   const ReportContext& context) {
            return build(db, fields.read(arguments), context);
        };
        insert(number.value, std::move(entry));
    }
    bool has(int number) const;
    std::vector<int> numbers() const;
    // The names of the command-line options of `number`.
    QStringList optionNames(int number) const;

    // Report `number` built from `options`, with the standard values of the
    // page header ("empresa", "utilizador", "titulo", "dataImpressao") under
    // the builder's. `title` replaces the builder's title when not empty.
    // Throws std::out_of_range for a number nobody registered,
    // std::logic_error when the number was registered with other options,
    // and what the builder throws.
    template <typename Options>
    BuiltReport build(ReportNumber<Options> number, db::Database& db, const Options& options,
                      const ReportContext& context, const QString& title = QString()) const
    {
        const Entry& entry = find(number.value);
        if (entry.options != std::type_index(typeid(Options)))
            throw std::logic_error("report " + std::to_string(number.value) + " takes other options");
        return finish(db, entry.build(db, &options, context), context, title);
    }
    // The same from the command line's "name=value" arguments. Throws
    // std::invalid_argument for an argument the report refuses.
    BuiltReport buildFromArguments(int number, db::Database& db, const QStringList& arguments,
                                   const ReportContext& context, const QString& title = QString()) const;

private:
    struct Entry {
        std::type_index options;
        std::function<BuiltReport(db::Database&, const void*, const ReportContext&)> build;
        std::function<BuiltReport(db::Database&, const QStringList&, const ReportContext&)> buildFromArguments;
        QStringList optionNames;
    };
    void insert(int number, Entry entry);
    const Entry& find(int number) const;
    static BuiltReport finish(db::Database& db, BuiltReport built, const ReportContext& context, const QString& title);

    std::map<int, Entry> builders_;
};

} // namespace lumiro::report
