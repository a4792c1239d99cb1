/*
 * Helpers that carry a listing from its rows to a built report. A listing writes its rows as
 * WorkRows, which are checked for width as they are added. writeWorkRows puts them into the work
 * tables and reads them back, or asRows turns them into rows directly. builtReport and
 * buildByNumber then merge the layout's values into the report's own. columnPositions and
 * condominiumHeader serve layouts that read those rows.
 */
#include "Listing.h"

#include "core/Texts.h"

#include <memory>

namespace lumiro::listings {

void WorkRows::add(db::Params row)
{
    // Each row must match the column list in length, so that rows read back by position line up; a
    // mismatch throws before the row is kept.
    if (row.size() != std::size_t(columns.size()))
        throw std::invalid_argument("a work row has one value per column");
    rows.push_back(std::move(row));
}

ListingOutcome readListing(db::Database& db, const ListingContext& context, const Listing& listing)
{
    // The listing runs inside one read transaction, which is ended once the listing returns.
    db::ReadTransaction reading(db);
    ListingOutcome outcome = listing(db, context);
    reading.end();
    return outcome;
}

std::vector<db::Row> asRows(const WorkRows& rows)
{
    // One column list is shared by every row built here.
    auto columns = std::make_shared<const std::vector<QString>>(rows.columns.begin(), rows.columns.end());
    std::vector<db::Row> out;
    out.reserve(rows.rows.size());
    for (const db::Params& r : rows.rows)
        out.emplace_back(columns, r);
    return out;
}

std::vector<int> columnPositions(const db::Row& row, std::initializer_list<QStringView> names)
{
    std::vector<int> out;
    out.reserve(names.size());
    for (const QStringView name : names) {
        int found = -1;
        // Names match case-insensitively and the first match wins; a missing name throws rather
        // than giving -1.
        for (int i = 0; i < row.size() && found < 0; ++i)
            if (QStringView(row.columnName(i)).compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            throw std::out_of_range("no column " + name.toString().toStdString() + " in the rows");
        out.push_back(found);
    }
    return out;
}

RowsReadBack writeWorkRows(report::WorkTables& tables, const ListingReport& report)
{
    // The tables are emptied first, so rows of an earlier listing never show; an empty table is
    // not written.
    tables.clear();
    if (!report.tabela1.empty())
        tables.insertRows(report::WorkTable::Tabela1, report.tabela1.columns, report.tabela1.rows);
    if (!report.criterios.empty())
        tables.insertRows(report::WorkTable::TCriterios, report.criterios.columns, report.criterios.rows);
    return {tables.rows(report::WorkTable::Tabela1), tables.rows(report::WorkTable::TCriterios)};
}

report::BuiltReport builtReport(const ListingReport& report, const RowsReadBack& rows, int languageOffset)
{
    report::BuiltReport built;
    built.title = report.captionText ? texto(report.captionText, languageOffset) : QString();
    built.values = report.values;
    // The layout sees the rows as read back, and its values are merged into the report's own.
    if (report.layout)
        built.values.merge(report.layout(rows.tabela1, rows.criterios));
    return built;
}

const report::Values& condominiumHeader(std::map<QString, report::Values>& made, const QString& code,
                                        const std::map<QString, QString>& nomes)
{
    // Each condominium's header is made once and kept in `made`; a code with no name gets a blank
    // name.
    auto it = made.find(code);
    if (it == made.end()) {
        report::Values h;
        const auto nome = nomes.find(code);
        h.set(QStringLiteral("condominio"), code);
        h.set(QStringLiteral("nomeCondominio"), nome != nomes.end() ? nome->second : QString());
        it = made.emplace(code, std::move(h)).first;
    }
    return it->second;
}

report::BuiltReport buildByNumber(int number, const ListingOutcome& outcome, int languageOffset)
{
    if (const auto* refusal = std::get_if<Refusal>(&outcome))
        throw std::invalid_argument(texto(refusal->textId, languageOffset).toStdString());
    if (std::holds_alternative<Cancelled>(outcome))
        throw std::invalid_argument("cancelled");
    const auto& report = std::get<ListingReport>(outcome);
    // Options that choose a different report number from the one asked for are refused, with a
    // message naming both numbers.
    if (report.number != number)
        throw std::invalid_argument(
            QStringLiteral("estas opções imprimem o relatório %1, não o %2").arg(report.number).arg(number).toStdString());
    return builtReport(report, {asRows(report.tabela1), asRows(report.criterios)}, languageOffset);
}

} // namespace lumiro::listings
