#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>

#include <map>

// The sums that the listings print: each stored amount rounded to cents
// first, then added, by one query. Null or no row counts as 0; a failing
// query throws (a total that could not be read is never 0).
namespace lumiro::listings {

using Rounding = Money::Rounding;

// A sum over fixed tables: `from` and `column` are the program's own text
// (std::invalid_argument for a column that is not a plain qualified name),
// `where` holds "?" for each value of `params`, every value bound.
struct Sum {
    QString from{};
    QString column{};
    QString where{};
    db::Params params{};
    // HalfEven is the stored amounts' usual rounding; HalfAway where a sum
    // is of amounts rounded as printed.
    Rounding rounding = Rounding::HalfEven;
};

// The SQL expression of one value of `column` rounded to cents by
// `rounding`, in whole ten-thousandths.
QString roundedValueSql(const QString& column, Rounding rounding);

// The SQL expression of the sum of `column`, each value rounded to cents
// by `rounding`, in whole ten-thousandths (Null when no row).
QString roundedSumSql(const QString& column, Rounding rounding);

// The sum of `sum` (0 for no row or only Null values).
Money sumOf(db::Database& db, const Sum& sum);

// Sums per group, read by one grouped query: `groupBy` a plain qualified
// column. A group without rows reads 0.
class Sums {
public:
    Money of(const db::Value& key) const;
    bool has(const db::Value& key) const { return values_.count(key.toText()) > 0; }
    std::size_t size() const { return values_.size(); }
    void add(const db::Value& key, Money value) { values_[key.toText()] += value; }

private:
    std::map<QString, Money> values_;
};
Sums sumsBy(db::Database& db, const Sum& sum, const QString& groupBy);

} // namespace lumiro::listings
