#pragma once

#include "core/Records.h"
#include "core/db/Database.h"
#include "core/report/ReportOptions.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/report/WorkTables.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

// The frame every listing runs in. A listing is a function from a typed
// request (codes, dates, options: never a window's text) to a refusal or to
// its report: the report's number, its caption, its work rows (typed:
// amounts as Money, dates as QDate) and how its values are laid out from
// those rows once they are read back. It reads the database in one read
// transaction, so the whole report shows one state of it, and writes
// nothing there. The window and the command line make the same request.
namespace lumiro::listings {

// Why a listing does not run: the warning's text id and the field (the
// listing's own numbering of its window's boxes) that takes the focus.
using Refusal = records::Refusal;

// The user cancelled the run: nothing is shown.
struct Cancelled {};

// Rows of one work table: the columns (the table's own names) and one
// value per column in each row.
struct WorkRows {
    QStringList columns;
    std::vector<db::Params> rows;
    // Appends a row (std::invalid_argument for the wrong number of values).
    void add(db::Params row);
    bool empty() const { return rows.empty(); }
};

// The values of a report laid out from its work rows read back.
using Layout = std::function<report::Values(const std::vector<db::Row>& tabela1, const std::vector<db::Row>& criterios)>;

struct ListingReport {
    int number = 0;            // the report template by number
    int captionText = 0;       // the preview's caption (text id)
    WorkRows tabela1{};
    WorkRows criterios{};
    report::Values values{};   // values not in the rows (period text, options)
    Layout layout{};           // the values from the rows; may be empty
};

using ListingOutcome = std::variant<Refusal, Cancelled, ListingReport>;

// What a listing is told besides its request: the user's language, today
// and the progress of a long run (told the rows done and their count;
// false cancels).
struct ListingContext {
    int languageOffset = 0;
    QDate today = QDate::currentDate();
    std::function<bool(int done, int total)> progress;
    // True to go on; false when the user cancelled.
    bool step(int done, int total) const { return !progress || progress(done, total); }
};

using Listing = std::function<ListingOutcome(db::Database& db, const ListingContext& context)>;

// Runs `listing` in one read transaction of `db` (every write refused
// meanwhile). What it throws goes through, the transaction ended.
ListingOutcome readListing(db::Database& db, const ListingContext& context, const Listing& listing);

// The rows of `rows` as rows read back (for laying out without the work
// tables: the command line, tests).
std::vector<db::Row> asRows(const WorkRows& rows);

// The positions of `names` among the columns of `row` (compared without
// regard to case, as a row is read by name): looked up once for a whole
// table, whose rows share their columns, then read by position row after
// row. std::out_of_range for a name not among them.
std::vector<int> columnPositions(const db::Row& row, std::initializer_list<QStringView> names);

// Empties the work tables, writes the report's rows in batches (one
// transaction of the work database per table) and reads them back.
struct RowsReadBack {
    std::vector<db::Row> tabela1;
    std::vector<db::Row> criterios;
};
RowsReadBack writeWorkRows(report::WorkTables& tables, const ListingReport& report);

// The built report: its values laid out from `rows` over `report.values`,
// titled by its caption in the user's language.
report::BuiltReport builtReport(const ListingReport& report, const RowsReadBack& rows, int languageOffset);

// The header of the group of condominium `code`: "condominio" and
// "nomeCondominio" (its name in `nomes`, by code), made once per
// condominium in `made`.
const report::Values& condominiumHeader(std::map<QString, report::Values>& made, const QString& code,
                                        const std::map<QString, QString>& nomes);

// The report of `outcome` when it is report `number` (std::invalid_argument
// otherwise: the refusal's text, or the number it prints).
report::BuiltReport buildByNumber(int number, const ListingOutcome& outcome, int languageOffset);

// Registers report `number` as built by the listing of a request: the
// builder runs it (the rows laid out without the work tables), refuses with
// the refusal's text (std::invalid_argument) and refuses a request that
// prints another report.
template <typename Request>
void registerListing(report::ReportRegistry& registry, report::ReportNumber<Request> number,
                     std::function<ListingOutcome(db::Database&, const Request&, const ListingContext&)> listing,
                     report::OptionFields<Request> fields = {})
{
    registry.add(
        number,
        [number, listing](db::Database& db, const Request& request, const report::ReportContext& c) {
            ListingContext context;
            context.languageOffset = c.languageOffset;
            if (c.printedAt.isValid())
                context.today = c.printedAt.date();
            return buildByNumber(number, readListing(db, context, [&](db::Database& d, const ListingContext& lc) {
                                     return listing(d, request, lc);
                                 }),
                                 context.languageOffset);
        },
        std::move(fields));
}

} // namespace lumiro::listings
