#pragma once

#include "core/Money.h"
#include "core/report/Values.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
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
//
// Nested groups (setLevels, up to three levels, the outermost first): a row
// gives one key per level, and a key that changes at a level starts a new
// group there and at every level inside it. "grupos" then holds the
// outermost groups, each with its inner groups under "grupos" and only the
// innermost with "linhas"; every group carries its header texts, "chave",
// "nivel" (0 outermost), its "total_<amount>", "contagem" (its rows) and
// "quebraPagina" (a page break before it: its level asks for one and it is
// not the listing's first group).
class Tabulation {
public:
    static constexpr int kMaxLevels = 3;

    // A level of groups: whether each of its groups but the first starts on
    // a new page.
    struct Level {
        bool pageBreak = false;
    };
    // A row's group at one level: its key and, for a group it starts, its
    // header texts.
    struct GroupKey {
        QString key;
        Values header;
    };

    explicit Tabulation(QStringList amountNames = {});

    // The group levels, before the first row (one level, without page
    // breaks, unless set). std::invalid_argument outside 1..kMaxLevels.
    void setLevels(std::vector<Level> levels);
    int levelCount() const { return int(levels_.size()); }
    // Whether rows carry "linha" and "marca" (they do unless turned off, for
    // a template that uses neither: a row number and a mark are two texts
    // made for each of thousands of rows).
    void setRowMarks(bool on) { rowMarks_ = on; }

    // A running balance: `opening` plus `plus` minus `minus` (amount names;
    // `minus` may be empty) row after row; with `perGroup` it starts again
    // from `opening` at each group.
    void addBalance(const QString& name, const QString& plus, const QString& minus = QString(),
                    Money opening = Money(), bool perGroup = false);
    // The same starting again from `opening` at each new group of `level`
    // (and so at each new group outside it).
    void addLevelBalance(const QString& name, const QString& plus, const QString& minus, Money opening, int level);

    // Adds a row. `groupKey` starts a new group when it differs from the
    // previous row's key; `groupHeader` gives that new group's texts.
    // (`texts` moved in costs no copy of them.)
    Values& add(Values texts, const std::vector<Money>& amounts = {}, const QString& groupKey = QString(),
                const Values& groupHeader = Values());
    // The same with the amounts written in place ({debito, credito}).
    Values& add(Values texts, std::initializer_list<Money> amounts, const QString& groupKey = QString(),
                const Values& groupHeader = Values());
    // Adds a row under nested groups: one key per level, the outermost first
    // (std::invalid_argument for another count).
    Values& add(Values texts, const std::vector<Money>& amounts, const std::vector<GroupKey>& keys);

    // Keeps only the outermost groups whose total of `amount` lies between
    // `minimo` and `maximo` (both included) and, with `largestFirst`, puts
    // them in the order of that total, the largest first (groups of equal
    // totals keep their order). Called once every row is added: the rows,
    // their numbers, balances and every total are those of the kept groups
    // in their new order. std::invalid_argument for an unknown amount.
    void keepGroups(const QString& amount, Money minimo, Money maximo, bool largestFirst);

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
        int restartLevel = -1;   // -1: never starts again
        Money current;
    };
    struct Group {
        QString key;
        Values header;
        int level = 0;
        int first = 0;
        int count = 0;
        std::vector<Money> totals;
        std::vector<int> children;   // inner groups, by index in groups_
    };
    int amountIndex(const QString& name) const;
    // A row's group at one level, as given.
    struct KeyRef {
        const QString* key = nullptr;
        const Values* header = nullptr;
    };
    // `startsGroup`: the row starts new groups at every level whatever its keys.
    Values& addRow(Values v, const Money* amounts, std::size_t amountCount, const KeyRef* keys, std::size_t keyCount,
                   bool startsGroup = false);
    Values& addRow(Values v, const std::vector<Money>& amounts, const std::vector<GroupKey>& keys,
                   bool startsGroup = false);
    Values groupValues(const Group& g, bool firstOfListing) const;

    std::vector<Level> levels_{Level()};
    std::vector<int> open_;          // per level, the index of its current group
    QStringList amountNames_;
    std::vector<Balance> balances_;
    std::vector<Values> rows_;
    std::vector<Money> amounts_;   // per row, one amount per name
    std::vector<int> rowGroups_;   // per row, its group at each level
    std::vector<Group> groups_;
    std::vector<Money> totals_;
    bool rowMarks_ = true;
};

} // namespace lumiro::report
