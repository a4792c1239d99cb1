/*
 * Builds a list's SQL text and its bound parameters side by side. Each builder that writes
 * placeholders appends their values to params_ when it is called, and sql() writes the clauses in
 * the order they were added, so params() lines up with the '?' marks. withSelect and narrowed copy
 * a query under another select; narrowed also drops the lookups that nothing in the rows needs.
 * The free functions supply the combo captions, the LIKE patterns and the SQL for amounts as
 * typed.
 */
#include "ListQuery.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <QRegularExpression>

#include <stdexcept>

namespace lumiro::lists {

// Parte and Começa are tested with LIKE, so they have no operator.
QString operatorText(Condition c)
{
    switch (c) {
    case Condition::Greater: return QStringLiteral(">");
    case Condition::Less: return QStringLiteral("<");
    case Condition::Equal: return QStringLiteral("=");
    case Condition::GreaterOrEqual: return QStringLiteral(">=");
    case Condition::LessOrEqual: return QStringLiteral("<=");
    case Condition::NotEqual: return QStringLiteral("<>");
    case Condition::Parte:
    case Condition::Comeca: break;
    }
    return {};
}

QStringList conditionCaptions(int languageOffset, bool withComeca)
{
    // Must follow the Condition enum's order: conditionAt turns a combo index straight into the
    // enumerator.
    QStringList captions{texto(txt::Parte, languageOffset),
                         QStringLiteral(">"),
                         QStringLiteral("<"),
                         QStringLiteral("="),
                         QStringLiteral(">="),
                         QStringLiteral("<="),
                         QStringLiteral("<>")};
    if (withComeca)
        captions << texto(txt::Comeca, languageOffset);
    return captions;
}

std::optional<Condition> conditionAt(int index)
{
    // Começa is the last enumerator, so indexes 0 through 7 are accepted.
    if (index < 0 || index > int(Condition::Comeca))
        return std::nullopt;
    return Condition(index);
}

QString oneLine(QString text)
{
    // CR LF is replaced first so it becomes one blank: "a\r\nb" gives "a b", not "a  b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString typedAmount(const QString& column)
{
    // Stored in ten-thousandths: the sign, the whole units, and the
    // fraction's four digits without the zeros at its end.
    QString sql = QStringLiteral("(CASE WHEN {v} < 0 THEN '-' ELSE '' END || CAST(ABS({v}) / 10000 AS TEXT) || "
                                 "CASE WHEN ABS({v}) % 10000 = 0 THEN '' "
                                 "ELSE ',' || RTRIM(SUBSTR(CAST(10000 + ABS({v}) % 10000 AS TEXT), 2), '0') END)");
    // The column is substituted at every {v}, five times in all.
    return sql.replace(QStringLiteral("{v}"), column);
}

QString containsPattern(const QString& value)
{
    return QLatin1Char('%') + db::likeLiteral(value) + QLatin1Char('%');
}

QString startsPattern(const QString& value)
{
    return db::likeLiteral(value) + QLatin1Char('%');
}

ListQuery::ListQuery(QString select, QString from)
    : select_(std::move(select))
    , from_(std::move(from))
{
}

ListQuery& ListQuery::filter(const FilterField& field, Condition condition, const QString& value)
{
    // A join is added once, however many filters need it.
    if (!field.join.isEmpty() && !joins_.contains(field.join))
        joins_ << field.join;
    Clause c;
    c.column = field.column;
    c.orColumns = field.orColumns;
    db::Value bound;
    if (condition == Condition::Parte || condition == Condition::Comeca) {
        c.kind = Clause::Like;
        bound = condition == Condition::Parte ? containsPattern(value) : startsPattern(value);
    } else {
        c.kind = Clause::Compare;
        c.op = operatorText(condition);
        bound = value;
    }
    // One copy of the value per tested column, the field's own plus each orColumns entry: two
    // orColumns give three values.
    for (qsizetype i = 0; i <= c.orColumns.size(); ++i)
        params_.push_back(bound);
    clauses_.push_back(c);
    return *this;
}

ListQuery& ListQuery::lookup(const Lookup& lookup)
{
    lookups_.push_back(lookup);
    return *this;
}

ListQuery& ListQuery::where(const QString& condition, const db::Params& values)
{
    Clause c;
    c.kind = Clause::Fixed;
    c.column = condition;
    // The caller's values go in now, so their count must match the '?' marks in `condition`.
    params_.insert(params_.end(), values.begin(), values.end());
    clauses_.push_back(c);
    return *this;
}

ListQuery& ListQuery::anyOf(const QString& column, const QStringList& codes)
{
    // No clause is added, so no code restricts the rows.
    if (codes.isEmpty())
        return *this;
    Clause c;
    c.kind = Clause::AnyOf;
    c.column = column;
    c.count = int(codes.size());
    for (const QString& code : codes)
        params_.emplace_back(code);
    clauses_.push_back(c);
    return *this;
}

ListQuery& ListQuery::orderBy(const QString& expressions)
{
    order_ = expressions;
    return *this;
}

ListQuery& ListQuery::alsoSelect(const QString& expressions)
{
    select_ += QStringLiteral(", ") + expressions;
    return *this;
}

ListQuery& ListQuery::distinct()
{
    distinct_ = true;
    return *this;
}

ListQuery& ListQuery::uniqueBy(const QStringList& columns)
{
    // Replaces earlier ties. Columns::order reads them to extend the key.
    ties_ = columns;
    return *this;
}

ListQuery ListQuery::withSelect(const QString& select) const
{
    // The copy keeps the clauses, their params, the lookups, distinct and the ties.
    ListQuery q = *this;
    q.select_ = select;
    q.order_.clear();
    q.limit_ = -1;
    return q;
}

namespace {

// Whether `sql` names a column of `name` ("name.column"), as a whole name.
bool namesColumnOf(const QString& sql, const QString& name)
{
    // Example for the name "T": "T.a" and "t .a" match, while "XT.a" and "S.T.a" do not.
    const QRegularExpression qualified(QStringLiteral("(^|[^\\w.])") + QRegularExpression::escape(name)
                                           + QStringLiteral("\\s*\\."),
                                       QRegularExpression::CaseInsensitiveOption);
    return qualified.match(sql).hasMatch();
}

} // namespace

ListQuery ListQuery::narrowed(const QString& select) const
{
    ListQuery q = withSelect(select);
    // What the rows need: the select, every condition and the filter's joins.
    QStringList needs{select};
    needs += joins_;
    for (const Clause& c : clauses_)
        needs << c.column << c.orColumns << c.columns;
    const QString needed = needs.join(QLatin1Char('\n'));
    std::vector<bool> kept(lookups_.size());
    for (std::size_t i = 0; i < lookups_.size(); ++i)
        kept[i] = namesColumnOf(needed, lookups_[i].name);
    // A kept lookup may join through another.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < lookups_.size(); ++i)
            for (std::size_t j = 0; j < lookups_.size(); ++j)
                if (kept[i] && !kept[j] && namesColumnOf(lookups_[i].join, lookups_[j].name))
                    kept[j] = more = true;
    }
    // The kept lookups stay in their first order, so a join still follows any join it went through
    // before.
    q.lookups_.clear();
    for (std::size_t i = 0; i < lookups_.size(); ++i)
        if (kept[i])
            q.lookups_.push_back(lookups_[i]);
    return q;
}

ListQuery& ListQuery::after(const QStringList& columns, const db::Params& values, bool descending)
{
    // An empty list of columns throws as well.
    if (columns.isEmpty() || columns.size() != qsizetype(values.size()))
        throw std::invalid_argument("ListQuery::after takes one value per column");
    Clause c;
    c.kind = Clause::RowAfter;
    c.columns = columns;
    // Example: columns ["name", "id"] ascending give "(name, id) > (?, ?)", one row-value
    // comparison.
    c.op = descending ? QStringLiteral("<") : QStringLiteral(">");
    params_.insert(params_.end(), values.begin(), values.end());
    clauses_.push_back(c);
    return *this;
}

ListQuery& ListQuery::nulls(const QStringList& columns, bool anyNull)
{
    if (columns.isEmpty())
        return *this;
    Clause c;
    // These clauses bind nothing.
    c.kind = anyNull ? Clause::SomeNull : Clause::AllValues;
    c.columns = columns;
    clauses_.push_back(c);
    return *this;
}

ListQuery& ListQuery::limit(int rows)
{
    // A negative count means no limit; sql() writes one only from 0 up.
    limit_ = rows;
    return *this;
}

QString ListQuery::sql(const db::Dialect& dialect) const
{
    QString s = QStringLiteral("SELECT ") + (distinct_ ? QStringLiteral("DISTINCT ") : QString()) + select_ + QStringLiteral(" FROM ") + from_;
    // The lookups come before the filter's joins.
    for (const Lookup& l : lookups_)
        s += QLatin1Char(' ') + l.join;
    for (const QString& j : joins_)
        s += QLatin1Char(' ') + j;
    for (std::size_t i = 0; i < clauses_.size(); ++i) {
        const Clause& c = clauses_[i];
        s += i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        switch (c.kind) {
        case Clause::Like:
        case Clause::Compare: {
            QStringList tests;
            for (const QString& column : QStringList{c.column} + c.orColumns)
                tests << (c.kind == Clause::Like ? dialect.like(column)
                                                 : column + QLatin1Char(' ') + c.op + QStringLiteral(" ?"));
            // Several tests are joined with OR inside parentheses so the AND between clauses binds
            // outside them: "(a > ? OR b > ?)".
            s += tests.size() == 1 ? tests.first()
                                   : QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            break;
        }
        case Clause::Fixed:
            // Parentheses keep an OR inside the caller's condition within it.
            s += QLatin1Char('(') + c.column + QLatin1Char(')');
            break;
        case Clause::AnyOf: {
            QStringList parts;
            for (int k = 0; k < c.count; ++k)
                parts << c.column + QStringLiteral(" = ?");
            s += QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            break;
        }
        case Clause::RowAfter: {
            const QStringList marks(c.columns.size(), QStringLiteral("?"));
            s += QLatin1Char('(') + c.columns.join(QStringLiteral(", ")) + QStringLiteral(") ") + c.op + QStringLiteral(" (")
                 + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            break;
        }
        case Clause::AllValues:
        case Clause::SomeNull: {
            QStringList parts;
            for (const QString& column : c.columns)
                parts << column + (c.kind == Clause::SomeNull ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
            s += QLatin1Char('(') + parts.join(c.kind == Clause::SomeNull ? QStringLiteral(" OR ") : QStringLiteral(" AND "))
                 + QLatin1Char(')');
            break;
        }
        }
    }
    // The order comes before the limit, so the limit counts rows in that order.
    if (!order_.isEmpty())
        s += QStringLiteral(" ORDER BY ") + order_;
    if (limit_ >= 0)
        s += dialect.limit(limit_);
    return s;
}

} // namespace lumiro::lists
