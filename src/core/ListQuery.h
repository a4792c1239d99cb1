#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The query of a list window: a fixed select, a filter on one of the
// window's fixed fields with one of the fixed conditions, optional filters on
// sets of codes (states), and the order of the window's bold header label.
// Every typed value is a bound parameter; only columns the program names
// reach the SQL text.
namespace lumiro::lists {

// The condition combo of every list window, in this order; "Começa" (the
// value at the start) only where a list offers it, last.
enum class Condition { Parte, Greater, Less, Equal, GreaterOrEqual, LessOrEqual, NotEqual, Comeca };

// "Parte", ">", "<", "=", ">=", "<=", "<>" and, when asked, "Começa".
QStringList conditionCaptions(int languageOffset, bool withComeca = false);
// The condition at a combo index; nullopt outside the list.
std::optional<Condition> conditionAt(int index);
// The SQL operator of a comparison (">", "<", "=", ">=", "<=", "<>"); empty
// for "Parte" and "Começa".
QString operatorText(Condition condition);

// A field the filter can test: its caption in the field combo, the column
// expression, and a join that the field needs in the FROM part (empty for
// none). Rows without a partner in the join never match that field. A field
// over several columns (a name or its alias, several phones) also tests
// `orColumns` with the same condition and value: a row matches when any of
// them does.
struct FilterField {
    int textId = 0;
    QString column;
    QString join;
    QStringList orColumns{};
};

// A join that only brings a column to show: a LEFT JOIN on the partner's
// key, so that it neither drops nor repeats a row of the list. `name` is
// what its columns are qualified by (the table or its alias). A query that
// needs the rows alone (the totals) leaves it out unless something it keeps
// names it.
struct Lookup {
    QString join;
    QString name;
};

// A list's filter as its boxes hold it: the field's position in the list's
// field combo (none: every row the list can show), the condition and the
// typed value, which is always bound.
struct Filter {
    std::optional<int> field;
    Condition condition = Condition::Parte;
    QString value;
};

// A text of several lines on one grid line: each line break (CR LF, CR or
// LF) shown as one blank.
QString oneLine(QString text);

// The text of an amount column's value as it is typed (Money::asTyped:
// "12,5", "-0,0001", "100"), in SQL on both engines: the "Parte" of an
// amount tests its digits as the user would type them.
QString typedAmount(const QString& column);

// The pattern of "Parte" (the value anywhere in the column): the value with
// "\", "%" and "_" escaped, between two "%".
QString containsPattern(const QString& value);
// The pattern of "Começa": the escaped value followed by "%".
QString startsPattern(const QString& value);

class ListQuery {
public:
    // `select` is the column list, `from` the table (or tables) it reads.
    ListQuery(QString select, QString from);

    // The typed value compared with the field's column. "Parte" with an
    // empty value matches every row that the join keeps.
    ListQuery& filter(const FilterField& field, Condition condition, const QString& value);
    // A join of `lookup`'s kind after the tables (before the filter's own).
    ListQuery& lookup(const Lookup& lookup);
    // A fixed condition of the caller ("TMovimentos.nidConta = ?"), with the
    // values of its placeholders; several are joined with AND.
    ListQuery& where(const QString& condition, const db::Params& values);
    // Rows whose column holds one of the codes ("(Estado = ? OR Estado = ?)").
    // An empty list adds nothing.
    ListQuery& anyOf(const QString& column, const QStringList& codes);
    // "ORDER BY <expressions>"; the caller's fixed expressions only.
    ListQuery& orderBy(const QString& expressions);

    // More columns after the select's own (fixed expressions only).
    ListQuery& alsoSelect(const QString& expressions);
    // Each row once ("SELECT DISTINCT").
    ListQuery& distinct();
    // Rows told apart by the list's key and these columns too (a join that
    // lists a row once for each partner): the list's orders end with them.
    ListQuery& uniqueBy(const QStringList& columns);
    const QStringList& ties() const { return ties_; }
    // The same rows with another select: the tables and filters kept, no
    // order and no limit (the list's keys, its totals).
    ListQuery withSelect(const QString& select) const;
    // The same rows with another select, without the lookups that neither
    // that select, the filters nor a join kept names: the rows' totals, or
    // their keys, read without the joins that only show.
    ListQuery narrowed(const QString& select) const;
    // Rows that come after `values` in the order of `columns`, compared as
    // a whole ("(a, b) > (?, ?)", "<" when descending); the values are bound.
    ListQuery& after(const QStringList& columns, const db::Params& values, bool descending);
    // Rows where every one of `columns` holds a value, or (`anyNull`) where
    // at least one holds none.
    ListQuery& nulls(const QStringList& columns, bool anyNull);
    // At most `rows` rows (after the order).
    ListQuery& limit(int rows);

    QString sql(const db::Dialect& dialect) const;
    const db::Params& params() const { return params_; }

private:
    struct Clause {
        enum Kind { Compare, Like, AnyOf, Fixed, RowAfter, AllValues, SomeNull } kind = Compare;
        QString column;
        QString op;
        int count = 0;
        QStringList orColumns{}; // Compare and Like: tested alike, any matching
        QStringList columns{};   // RowAfter, AllValues, SomeNull
    };
    QString select_;
    bool distinct_ = false;
    QStringList ties_;
    QString from_;
    std::vector<Lookup> lookups_;
    QStringList joins_;
    std::vector<Clause> clauses_;
    QString order_;
    int limit_ = -1;
    db::Params params_;
};

} // namespace lumiro::lists
