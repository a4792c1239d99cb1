#include "Values.h"

#include "core/Dates.h"

namespace lumiro::report {

void Values::forget(const QString& name)
{
    texts_.erase(name);
    flags_.erase(name);
    lists_.erase(name);
}

Values& Values::set(const QString& name, const QString& text)
{
    forget(name);
    texts_[name] = text;
    return *this;
}

Values& Values::set(const QString& name, bool flag)
{
    forget(name);
    flags_[name] = flag;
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
    if (!lists_.count(name)) {
        texts_.erase(name);
        flags_.erase(name);
    }
    return lists_[name];
}

Values& Values::append(const QString& name)
{
    auto& items = list(name);
    items.emplace_back();
    return items.back();
}

Values& Values::setList(const QString& name, std::vector<Values> items)
{
    forget(name);
    lists_[name] = std::move(items);
    return *this;
}

Values& Values::merge(const Values& other)
{
    for (const auto& [k, v] : other.texts_)
        set(k, v);
    for (const auto& [k, v] : other.flags_)
        set(k, v);
    for (const auto& [k, v] : other.lists_)
        setList(k, v);
    return *this;
}

bool Values::has(const QString& name) const
{
    return texts_.count(name) || flags_.count(name) || lists_.count(name);
}

QString Values::text(const QString& name) const
{
    const auto it = texts_.find(name);
    return it == texts_.end() ? QString() : it->second;
}

bool Values::flag(const QString& name) const
{
    const auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

const std::vector<Values>* Values::findList(const QString& name) const
{
    const auto it = lists_.find(name);
    return it == lists_.end() ? nullptr : &it->second;
}

QStringList Values::textNames() const
{
    QStringList out;
    for (const auto& [k, v] : texts_)
        out << k;
    return out;
}

QStringList Values::flagNames() const
{
    QStringList out;
    for (const auto& [k, v] : flags_)
        out << k;
    return out;
}

QStringList Values::listNames() const
{
    QStringList out;
    for (const auto& [k, v] : lists_)
        out << k;
    return out;
}

} // namespace lumiro::report
