#pragma once

#include "core/Money.h"

#include <QDate>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace lumiro::report {

// What the building code hands to a template: named texts (already
// formatted for print), flags for sections that appear or not, and lists of
// items that repeat (table rows, groups). A template only lays them out; the
// engine escapes every text for HTML.
class Values {
public:
    Values& set(const QString& name, const QString& text);
    Values& set(const QString& name, const char* text) { return set(name, QString::fromUtf8(text)); }
    Values& set(const QString& name, bool flag);
    Values& set(const QString& name, int number) { return set(name, QString::number(number)); }
    Values& set(const QString& name, std::int64_t number) { return set(name, QString::number(number)); }
    // "1.234,50"
    Values& set(const QString& name, Money amount, int decimals = 2);
    // "dd-MM-yyyy"; an empty date gives an empty text
    Values& set(const QString& name, const QDate& date);

    // Room for `texts` texts, for a row of known size made by the thousand
    // (a row otherwise gets room for a dozen and more).
    Values& reserve(int texts);

    // The list `name`, created empty when missing; items keep their order.
    std::vector<Values>& list(const QString& name);
    // Appends an item to the list `name` and returns it.
    Values& append(const QString& name);
    Values& setList(const QString& name, std::vector<Values> items);
    // Copies every entry of `other` over this one.
    Values& merge(const Values& other);
    // The same, its lists moved rather than copied.
    Values& merge(Values&& other);

    bool has(const QString& name) const;
    QString text(const QString& name) const;        // empty when not a text
    bool flag(const QString& name) const;           // false when not a flag
    const std::vector<Values>* findList(const QString& name) const;

    QStringList textNames() const;
    QStringList flagNames() const;
    QStringList listNames() const;

private:
    // The entries, shared between copies until one of them changes: a
    // listing's rows are handed to its groups and to its whole list without
    // copying them entry by entry. A name is in one of them at most; texts
    // and flags are kept in one block each (a row holds a dozen, made by the
    // thousand), lists in a map (list() hands out references that stay
    // valid while other lists are added).
    struct Data : QSharedData {
        std::vector<std::pair<QString, QString>> texts;
        std::vector<std::pair<QString, bool>> flags;
        std::map<QString, std::vector<Values>> lists;
    };
    // This copy's own entries (created when there are none yet).
    Data& own();
    // The entries to read (an empty set when there are none).
    const Data& read() const;
    QSharedDataPointer<Data> d_;
};

} // namespace lumiro::report
