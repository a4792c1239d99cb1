#include "Value.h"

#include "core/Dates.h"
#include "core/RecentTexts.h"

#include <QLoggingCategory>

#include <atomic>
#include <stdexcept>

namespace lumiro::db {

Value::Value(const QDate& d)
{
    // Work rows store thousands of dates, mostly of a few hundred days: each
    // day's text is made once and shared.
    thread_local RecentTexts<1024> made;
    if (d.isValid())
        v_ = made.text(d.toJulianDay(), [&d] { return dates::toStorage(d); });
}

Value::Value(const QDateTime& dt)
{
    if (dt.isValid())
        v_ = dates::toStorage(dt);
}

std::int64_t Value::toInt() const
{
    if (auto p = std::get_if<std::int64_t>(&v_))
        return *p;
    if (auto p = std::get_if<double>(&v_))
        return std::int64_t(*p);
    if (auto p = std::get_if<QString>(&v_)) {
        bool ok = false;
        const qlonglong n = p->trimmed().toLongLong(&ok);
        if (ok)
            return n;
        if (*p == QLatin1String("t") || *p == QLatin1String("true"))
            return 1;
        return std::int64_t(p->trimmed().toDouble());
    }
    return 0;
}

double Value::toReal() const
{
    if (auto p = std::get_if<double>(&v_))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&v_))
        return double(*p);
    if (auto p = std::get_if<QString>(&v_))
        return p->trimmed().toDouble();
    return 0.0;
}

QString Value::toText() const
{
    if (auto p = std::get_if<QString>(&v_))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&v_))
        return QString::number(*p);
    if (auto p = std::get_if<double>(&v_))
        return QString::number(*p, 'g', 17);
    if (auto p = std::get_if<QByteArray>(&v_))
        return QString::fromUtf8(*p);
    return QString();
}

QByteArray Value::toBlob() const
{
    if (auto p = std::get_if<QByteArray>(&v_))
        return *p;
    if (auto p = std::get_if<QString>(&v_))
        return p->toUtf8();
    return QByteArray();
}

bool Value::toBool() const
{
    return toInt() != 0;
}

Money Value::toMoney() const
{
    return Money::fromRaw(toInt());
}

Q_LOGGING_CATEGORY(storageLog, "lumiro.storage")

namespace {

// A stored value that should be a date and is none: the database was written
// by hand or by another program. The reader goes on with no date; the log
// says which text it met (the first ones only: a listing may read a whole
// column of them).
void unreadableDate(const QString& stored)
{
    static std::atomic<int> logged{0};
    constexpr int kMostLogged = 100;
    const int n = logged.fetch_add(1, std::memory_order_relaxed);
    if (n < kMostLogged)
        qCWarning(storageLog, "a stored value is not a date, read as none: \"%s\"", qUtf8Printable(stored));
    else if (n == kMostLogged)
        qCWarning(storageLog, "further stored values that are not dates are not logged");
}

} // namespace

QDate Value::toDate() const
{
    if (isNull())
        return QDate();
    const QString text = toText();
    const std::optional<QDate> d = dates::fromStorage(text);
    if (!d) {
        unreadableDate(text);
        return QDate();
    }
    return *d;
}

QDateTime Value::toDateTime() const
{
    if (isNull())
        return QDateTime();
    const QString text = toText();
    const QDateTime dt = dates::dateTimeFromStorage(text);
    if (!dt.isValid() && !text.isEmpty())
        unreadableDate(text);
    return dt;
}

int Row::indexOf(QStringView name) const
{
    if (!columns_)
        return -1;
    const auto& cols = *columns_;
    // Names of another length never match (case folding keeps lengths):
    // a row is read by name many times over.
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].size() == name.size() && QStringView(cols[i]).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const Value& Row::operator[](QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::out_of_range("no column " + name.toString().toStdString() + " in the row");
    return values_[std::size_t(i)];
}

} // namespace lumiro::db
