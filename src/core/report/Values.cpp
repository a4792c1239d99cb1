#include "Values.h"

#include "core/Dates.h"

#include <algorithm>
#include <type_traits>

namespace lumiro::report {

namespace {
namespace FILE_LOCAL {

// The entry of `name` in `entries` (kept in name order), or where it goes.
template <typename T>
auto place(std::vector<std::pair<QString, T>>& entries, const QString& name)
{
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [](const std::pair<QString, T>& e, const QString& n) { return e.first < n; });
}

template <typename T>
auto find(const std::vector<std::pair<QString, T>>& entries, const QString& name)
{
    const auto it = std::lower_bound(entries.begin(), entries.end(), name,
                                     [](const std::pair<QString, T>& e, const QString& n) { return e.first < n; });
    return it != entries.end() && it->first == name ? it : entries.end();
}

// Sets `name` in `entries`; true when it was not there.
template <typename T>
bool put(std::vector<std::pair<QString, T>>& entries, const QString& name, T value)
{
    if (entries.empty())
        entries.reserve(std::is_same_v<T, bool> ? 4 : 16);
    const auto it = place(entries, name);
    if (it != entries.end() && it->first == name) {
        it->second = std::move(value);
        return false;
    }
    entries.emplace(it, name, std::move(value));
    return true;
}

template <typename T>
void erase(std::vector<std::pair<QString, T>>& entries, const QString& name)
{
    const auto it = place(entries, name);
    if (it != entries.end() && it->first == name)
        entries.erase(it);
}

} // namespace FILE_LOCAL
} // namespace

Values::Data& Values::own()
{
    if (!d_)
        d_ = new Data;
    return *d_;   // the non-const access detaches a shared copy
}

const Values::Data& Values::read() const
{
    static const Data empty;
    return d_ ? *d_ : empty;
}

Values& Values::set(const QString& name, const QString& text)
{
    Data& d = own();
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
    return set(name, amount.format(decimals));
}

Values& Values::set(const QString& name, const QDate& date)
{
    return set(name, dates::format(date));
}

std::vector<Values>& Values::list(const QString& name)
{
    Data& d = own();
    const auto it = d.lists.find(name);
    if (it != d.lists.end())
        return it->second;
    FILE_LOCAL::erase(d.texts, name);
    FILE_LOCAL::erase(d.flags, name);
    return d.lists[name];
}

Values& Values::append(const QString& name)
{
    auto& items = list(name);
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
    for (const auto& [k, v] : o.texts)
        set(k, v);
    for (const auto& [k, v] : o.flags)
        set(k, v);
    for (const auto& [k, v] : o.lists)
        setList(k, v);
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
    QStringList out;
    for (const auto& [k, v] : read().texts)
        out << k;
    return out;
}

QStringList Values::flagNames() const
{
    QStringList out;
    for (const auto& [k, v] : read().flags)
        out << k;
    return out;
}

QStringList Values::listNames() const
{
    QStringList out;
    for (const auto& [k, v] : read().lists)
        out << k;
    return out;
}

} // namespace lumiro::report
