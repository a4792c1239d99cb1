/*
 * Stores a template's named texts, flags and lists behind a shared pointer, so copies of a row
 * share one block until one of them is changed. Texts and flags live in small vectors scanned in
 * insertion order, and lists live in a map. Every setter keeps a name in one of the three at most,
 * by removing it from the other two when the name is new to its kind. Amounts with two decimals
 * and dates go through per-thread RecentTexts caches, keyed by the raw amount or by the Julian
 * day.
 */
#include "Values.h"

#include "core/Dates.h"
#include "core/RecentTexts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

namespace lumiro::report {

namespace {
namespace FILE_LOCAL {

// Whether two names are the same. Names are short and most are shared
// copies of one text: the same characters are the usual answer, and the
// characters are compared here rather than in a call for each.
bool sameName(const QString& a, const QString& b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    // Copies of one QString share their characters, so equal pointers settle the match without
    // comparing the characters one by one.
    if (x == y)
        return true;
    for (qsizetype i = 0; i < size; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// The entry of `name` in `entries`, or their end. A row holds a dozen
// entries: a scan comparing sizes first is quicker than keeping them sorted.
template <typename Entries>
auto find(Entries& entries, const QString& name)
{
    // A linear scan in insertion order; in a row of a dozen entries, the size check in sameName
    // turns most of them away at once.
    auto it = entries.begin();
    for (; it != entries.end(); ++it)
        if (sameName(it->first, name))
            break;
    return it;
}

// Sets `name` in `entries`; true when it was not there.
template <typename T>
bool put(std::vector<std::pair<QString, T>>& entries, const QString& name, T value)
{
    const auto it = find(entries, name);
    // An existing name keeps its place in the vector and only its value changes, so the insertion
    // order is kept.
    if (it != entries.end()) {
        it->second = std::move(value);
        return false;
    }
    // The first entry reserves room for 16 texts or 4 flags, so a row of a dozen texts allocates
    // its block only once.
    if (entries.capacity() == 0)
        entries.reserve(std::is_same_v<T, bool> ? 4 : 16);
    entries.emplace_back(name, std::move(value));
    return true;
}

template <typename T>
void erase(std::vector<std::pair<QString, T>>& entries, const QString& name)
{
    const auto it = find(entries, name);
    if (it != entries.end())
        entries.erase(it);
}

// The names of `entries` in name order.
template <typename T>
QStringList names(const std::vector<std::pair<QString, T>>& entries)
{
    QStringList out;
    out.reserve(qsizetype(entries.size()));
    for (const auto& [k, v] : entries)
        out << k;
    // Sorted, so the result does not depend on the order in which the entries were set.
    std::sort(out.begin(), out.end());
    return out;
}

const QString& amountText(Money amount)
{
    // Keyed by the raw amount, so equal amounts share one entry; being thread_local, each thread
    // keeps its own cache and needs no lock.
    thread_local RecentTexts<1024> made;
    return made.text(amount.raw(), [amount] { return amount.format(2); });
}

const QString& dateText(const QDate& date)
{
    thread_local RecentTexts<1024> made;
    // Keyed by the Julian day, which is one number for each calendar date.
    return made.text(date.toJulianDay(), [&date] { return dates::format(date); });
}

} // namespace FILE_LOCAL
} // namespace

Values::Data& Values::own()
{
    // A default Values holds no block, so reading one allocates nothing; the block is made only on
    // the first write.
    if (!d_)
        d_ = new Data;
    return *d_;   // the non-const access detaches a shared copy
}

Values& Values::reserve(int texts)
{
    own().texts.reserve(std::size_t(std::max(texts, 0)));
    return *this;
}

const Values::Data& Values::read() const
{
    // A static empty Data lets every reader use the same lookups when nothing has been set,
    // without allocating.
    static const Data empty;
    return d_ ? *d_ : empty;
}

Values& Values::set(const QString& name, const QString& text)
{
    Data& d = own();
    // Only a name that is new to the texts can be in the flags or the lists, so the other two
    // kinds are searched only then.
    if (FILE_LOCAL::put(d.texts, name, text)) {
        if (!d.flags.empty())
            FILE_LOCAL::erase(d.flags, name);
        if (!d.lists.empty())
            d.lists.erase(name);
    }
    return *this;
}

Values& Values::set(const QString& name, bool flag)
{
    Data& d = own();
    if (FILE_LOCAL::put(d.flags, name, flag)) {
        if (!d.texts.empty())
            FILE_LOCAL::erase(d.texts, name);
        if (!d.lists.empty())
            d.lists.erase(name);
    }
    return *this;
}

Values& Values::set(const QString& name, Money amount, int decimals)
{
    // Only two decimals go through the cache; any other precision is formatted again on each call.
    return set(name, decimals == 2 ? FILE_LOCAL::amountText(amount) : amount.format(decimals));
}

Values& Values::set(const QString& name, const QDate& date)
{
    // An empty date gives an empty text.
    return set(name, date.isValid() ? FILE_LOCAL::dateText(date) : QString());
}

std::vector<Values>& Values::list(const QString& name)
{
    Data& d = own();
    const auto it = d.lists.find(name);
    if (it != d.lists.end())
        return it->second;
    // A name that becomes a list stops being a text or a flag, which keeps one kind per name.
    FILE_LOCAL::erase(d.texts, name);
    FILE_LOCAL::erase(d.flags, name);
    return d.lists[name];
}

Values& Values::append(const QString& name)
{
    auto& items = list(name);
    // The returned reference lasts only until this list grows again, since the vector may move its
    // items.
    items.emplace_back();
    return items.back();
}

Values& Values::setList(const QString& name, std::vector<Values> items)
{
    Data& d = own();
    FILE_LOCAL::erase(d.texts, name);
    FILE_LOCAL::erase(d.flags, name);
    d.lists.insert_or_assign(name, std::move(items));
    return *this;
}

Values& Values::merge(const Values& other)
{
    const Data& o = other.read();
    // An entry of `other` replaces a same-named one here whatever its kind, because each set
    // removes the name from the other kinds.
    for (const auto& [k, v] : o.texts)
        set(k, v);
    for (const auto& [k, v] : o.flags)
        set(k, v);
    for (const auto& [k, v] : o.lists)
        setList(k, v);
    return *this;
}

Values& Values::merge(Values&& other)
{
    // An empty `other` has nothing to give.
    if (!other.d_)
        return *this;
    // With nothing here, the whole block is taken from `other` rather than copied entry by entry.
    if (!d_) {
        d_ = std::move(other.d_);
        return *this;
    }
    // own() detaches `other` when its block is still shared, so moving its lists out cannot empty
    // another copy.
    Data& o = other.own();
    for (const auto& [k, v] : o.texts)
        set(k, v);
    for (const auto& [k, v] : o.flags)
        set(k, v);
    for (auto& [k, v] : o.lists)
        setList(k, std::move(v));
    return *this;
}

bool Values::has(const QString& name) const
{
    const Data& d = read();
    return FILE_LOCAL::find(d.texts, name) != d.texts.end() || FILE_LOCAL::find(d.flags, name) != d.flags.end()
        || d.lists.count(name);
}

QString Values::text(const QString& name) const
{
    const Data& d = read();
    const auto it = FILE_LOCAL::find(d.texts, name);
    return it == d.texts.end() ? QString() : it->second;
}

bool Values::flag(const QString& name) const
{
    const Data& d = read();
    const auto it = FILE_LOCAL::find(d.flags, name);
    return it != d.flags.end() && it->second;
}

const std::vector<Values>* Values::findList(const QString& name) const
{
    const Data& d = read();
    const auto it = d.lists.find(name);
    return it == d.lists.end() ? nullptr : &it->second;
}

QStringList Values::textNames() const
{
    return FILE_LOCAL::names(read().texts);
}

QStringList Values::flagNames() const
{
    return FILE_LOCAL::names(read().flags);
}

QStringList Values::listNames() const
{
    QStringList out;
    // Given in the map's key order, which for QString keys is already sorted.
    for (const auto& [k, v] : read().lists)
        out << k;
    return out;
}

} // namespace lumiro::report
