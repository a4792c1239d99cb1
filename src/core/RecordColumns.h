#pragma once

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/Money.h"
#include "core/MonthMask.h"
#include "core/Validators.h"
#include "core/db/Database.h"
#include "core/db/RowWrite.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// A record's column table: each column of its table with the member of the
// record's form (the boxes' texts) that shows it and the conversion between
// the two. Showing a row and saving the form walk the same table, so a
// column is named in the schema and in this table only. A box is saved
// through the same reading its check uses (core/Reading.h): the record's
// checks refuse a text before the save, and a refused text that reached the
// save would throw rather than be stored as another value.
namespace lumiro::records {

// How an amount column is shown and what an empty box stores; the value of a
// box that holds text is its box's one reading (validators::readAmount).
struct AmountRule {
    bool nullShowsZero = false;   // a Null column shows 0 (else an empty box)
    bool emptyStoresNull = false; // an empty box stores Null (else 0)
    bool asTyped = false;         // shown as typed ("12,5") rather than with two decimals ("12,50")
};

template <typename Form>
struct Column {
    QString name;
    // Fills the form from the row; null for a column that is only written.
    std::function<void(Form&, const db::Row&, const QString& column)> show;
    // The value stored from the form; null for a column that is only shown.
    std::function<db::Value(const Form&)> value;
};

template <typename Form>
class ColumnTable {
public:
    using Text = QString Form::*;

    ColumnTable(std::initializer_list<Column<Form>> columns) : columns_(columns) {}
    explicit ColumnTable(std::vector<Column<Form>> columns) : columns_(std::move(columns)) {}
    // The columns, then further ones (a month mask's twelve).
    ColumnTable(std::initializer_list<Column<Form>> columns, std::vector<Column<Form>> more) : columns_(columns)
    {
        columns_.insert(columns_.end(), more.begin(), more.end());
    }

    // Fills the form from a row: every column of the table that shows.
    void show(const db::Row& row, Form& form) const
    {
        for (const Column<Form>& c : columns_)
            if (c.show)
                c.show(form, row, c.name);
    }
    // The columns the save writes, with their values from the form.
    db::Columns values(const Form& form) const
    {
        db::Columns out;
        for (const Column<Form>& c : columns_)
            if (c.value)
                out.emplace_back(c.name, c.value(form));
        return out;
    }

    // The values of the named columns only, for a row of which only some
    // boxes may change.
    db::Columns values(const Form& form, const QStringList& only) const
    {
        db::Columns out;
        for (const Column<Form>& c : columns_)
            if (c.value && only.contains(c.name))
                out.emplace_back(c.name, c.value(form));
        return out;
    }

    // Text: shown as stored (Null empty), stored trimmed.
    static Column<Form> text(const char* name, Text m)
    {
        return {QString::fromLatin1(name), [m](Form& f, const db::Row& r, const QString& c) { f.*m = r.text(c); },
                [m](const Form& f) { return db::Value((f.*m).trimmed()); }};
    }
    // Text shown and stored as typed.
    static Column<Form> typed(const char* name, Text m)
    {
        return {QString::fromLatin1(name), [m](Form& f, const db::Row& r, const QString& c) { f.*m = r.text(c); },
                [m](const Form& f) { return db::Value(f.*m); }};
    }
    // A masked date box "__-__-____": stored Null when empty.
    static Column<Form> date(const char* name, Text m)
    {
        return {QString::fromLatin1(name),
                [m](Form& f, const db::Row& r, const QString& c) { f.*m = formats::dataMascara(r.date(c)); },
                [m](const Form& f) { return db::Value(dates::readBox(f.*m).value()); }};
    }
    // A masked rate box ("##,##"): shown in the mask's shape when it holds
    // the value exactly, else whole (a Null column shows the empty mask).
    static Column<Form> rate(const char* name, Text m, const QString& mask)
    {
        return {QString::fromLatin1(name),
                [m, mask](Form& f, const db::Row& r, const QString& c) {
                    f.*m = r.isNull(c) ? masked::emptyText(mask) : masked::numberShown(r.money(c), mask);
                },
                [m, mask](const Form& f) { return db::Value(masked::readNumber(f.*m, mask).value()); }};
    }
    // A masked whole-number box of `width` positions ("5_"): a Null column
    // shows the empty mask; the box stores its digits (0 when empty).
    static Column<Form> number(const char* name, Text m, int width)
    {
        return {QString::fromLatin1(name),
                [m, width](Form& f, const db::Row& r, const QString& c) {
                    f.*m = masked::number(r.isNull(c) ? std::nullopt : std::optional(r.integer(c)), width);
                },
                [m](const Form& f) { return db::Value(masked::number(f.*m)); }};
    }
    // An amount box read as `box` says, shown and stored by `rule`.
    static Column<Form> amount(const char* name, Text m, const validators::AmountBox& box, AmountRule rule = {})
    {
        return {QString::fromLatin1(name),
                [m, rule](Form& f, const db::Row& r, const QString& c) {
                    if (r.isNull(c) && !rule.nullShowsZero)
                        f.*m = QString();
                    else
                        f.*m = rule.asTyped ? r.money(c).asTyped() : r.money(c).roundHalfEven(2).format(2, false);
                },
                [m, box, rule](const Form& f) {
                    if (rule.emptyStoresNull && (f.*m).trimmed().isEmpty())
                        return db::Value();
                    return db::Value(validators::readAmount(f.*m, box).value());
                }};
    }
    // A check box stored as 1 / 0.
    static Column<Form> flag(const char* name, bool Form::* m)
    {
        return {QString::fromLatin1(name), [m](Form& f, const db::Row& r, const QString& c) { f.*m = r.boolean(c); },
                [m](const Form& f) { return db::Value(f.*m); }};
    }
    // A column only written, with the value the record computes.
    static Column<Form> written(const char* name, std::function<db::Value(const Form&)> value)
    {
        return {QString::fromLatin1(name), {}, std::move(value)};
    }
    // A month mask stored as its twelve Boolean month columns
    // (MonthMask::columnNames).
    static std::vector<Column<Form>> months(MonthMask Form::* m)
    {
        std::vector<Column<Form>> out;
        for (int i = 0; i < MonthMask::kMonths; ++i)
            out.push_back({MonthMask::columnNames().at(i),
                           [m, i](Form& f, const db::Row& r, const QString& c) { (f.*m).set(i, r.boolean(c)); },
                           [m, i](const Form& f) { return db::Value((f.*m)[i]); }});
        return out;
    }
    // A conversion of the record's own.
    static Column<Form> custom(const char* name, std::function<void(Form&, const db::Row&, const QString&)> show,
                               std::function<db::Value(const Form&)> value)
    {
        return {QString::fromLatin1(name), std::move(show), std::move(value)};
    }

private:
    std::vector<Column<Form>> columns_;
};

} // namespace lumiro::records
