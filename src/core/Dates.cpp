#include "Dates.h"

#include <QStringList>

namespace lumiro::dates {

QString format(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString formatDateTime(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd-MM-yyyy hh:mm")) : QString();
}

std::optional<QDate> parse(const QString& text)
{
    QString t = text.trimmed();
    QString stripped = t;
    stripped.remove(QLatin1Char('_')).remove(QLatin1Char('-')).remove(QLatin1Char('/'))
        .remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    if (stripped.isEmpty())
        return QDate();
    t.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].trimmed().toInt(&okD);
    const int m = parts[1].trimmed().toInt(&okM);
    const int y = parts[2].trimmed().toInt(&okY);
    if (!okD || !okM || !okY || parts[2].trimmed().size() != 4)
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate fromBox(const QString& boxText)
{
    return parse(boxText).value_or(QDate());
}

QString toStorage(const QDate& d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QDate fromStorage(const QString& text)
{
    if (text.isEmpty())
        return QDate();
    // Storage may hold a date or a date with a time.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QString toStorage(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QDateTime dateTimeFromStorage(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text.left(19), Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = fromStorage(text);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

bool isZeroOrEmpty(const QDate& d)
{
    return !d.isValid() || d == zeroDate();
}

} // namespace lumiro::dates
