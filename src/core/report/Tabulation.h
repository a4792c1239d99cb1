#pragma once

#include "core/Money.h"
#include "core/report/Values.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::report {

// Per-row amounts of a listing whose pages carry totals: the renderer finds
// the page of each row (by the row's mark) and sums them page by page.
struct PageTotalSource {
    QStringList names;                         // amount names
    std::vector<std::vector<Money>> rows;      // per row (linha - 1), one amount per name
    bool empty() const { return names.isEmpty() || rows.empty(); }
};

// The anchor name that marks row `linha` (1-based) in the laid-out document.
QString rowMarkName(int linha);
// The mark of row `linha` as a template writes it ({{{marca}}}).
QString rowMark(int linha);
// `html` without the row marks: a report without page totals has no use for
// them, and every mark is one more format for the layout to resolve.
QString withoutRowMarks(const QString& html);

// The page totals of a paginated listing, one Values per page, for the page
// header and footer: "<name>_pagina" (rows on the page), "<name>_transporte"
// (sum of the earlier pages, carried in) and "<name>_acumulado" (through this
// page). `rowPage` gives the 0-based page of each row (-1 when not found,
// such rows count on no page).
std::vector<Values> pageTotalValues(const PageTotalSource& source, const std::vector<int>& rowPage, int pageCount);

// Groups, subtotals, running balances and grand totals of a listing,
// computed once in the program and handed to a template as values.
//
// Rows are added in print order. A group is a run of consecutive rows with
// the same key (the caller sorts by the group first). Written values:
//   linhas                every row: its texts, each amount formatted under
//                         its name, each balance under its name, "linha"
//                         (1-based) and "marca" (the row's page mark, to be
//                         written unescaped: {{{marca}}})
//   grupos                each group: its header texts, its rows ("linhas"),
//                         "total_<amount>" and "contagem"
//   total_<amount>, contagem, temLinhas   for the whole listing
class Tabulation {
public:
    explicit Tabulation(QStringList amountNames = {});

    // A running balance: `opening` plus `plus` minus `minus` (amount names;
    // `minus` may be empty) row after row; with `perGroup` it starts again
    // from `opening` at each group.
    void addBalance(const QString& name, const QString& plus, const QString& minus = QString(),
                    Money opening = Money(), bool perGroup = false);

    // Adds a row. `groupKey` starts a new group when it differs from the
    // previous row's key; `groupHeader` gives that new group's texts.
    Values& add(const Values& texts, const std::vector<Money>& amounts = {},
                const QString& groupKey = QString(), const Values& groupHeader = Values());

    int rowCount() const { return int(rows_.size()); }
    Money total(const QString& amountName) const;
    // The balance after the last row.
    Money balance(const QString& name) const;

    // Writes linhas, grupos and the totals into `target`.
    void writeTo(Values& target) const;
    // The per-row amounts of `names` for page totals.
    PageTotalSource pageTotals(const QStringList& names) const;

private:
    struct Balance {
        QString name;
        int plus = -1;
        int minus = -1;
        Money opening;
        bool perGroup = false;
        Money current;
    };
    struct Group {
        QString key;
        Values header;
        int first = 0;
        int count = 0;
        std::vector<Money> totals;
    };
    int amountIndex(const QString& name) const;

    QStringList amountNames_;
    std::vector<Balance> balances_;
    std::vector<Values> rows_;
    std::vector<std::vector<Money>> amounts_;
    std::vector<Group> groups_;
    std::vector<Money> totals_;
};

} // namespace lumiro::report
