#include "Dates.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"

#include <QStringList>

namespace lumiro::dates {

QString format(const QDate& d)
{
    if (!d.isValid())
        return QString();
    int year = 0;
    int month = 0;
    int day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return d.toString(QStringLiteral("dd-MM-yyyy"));
    // Written digit by digit: a listing formats thousands of dates.
    const char16_t text[10] = {char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),         u'-',
                               char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),       u'-',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString monthName(int month, int languageOffset)
{
    static const int months[] = {txt::Janeiro, txt::Fevereiro, txt::Marco,    txt::Abril,   txt::Maio,     txt::Junho,
                                 txt::Julho,   txt::Agosto,    txt::Setembro, txt::Outubro, txt::Novembro, txt::Dezembro};
    return month >= 1 && month <= 12 ? texto(months[month - 1], languageOffset) : QString();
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

Reading<QDate> readBox(const QString& boxText)
{
    const QString t = boxText.trimmed();
    const auto separator = [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.');
    };
    bool empty = true;
    for (const QChar c : t)
        if (c != QLatin1Char('_') && c != QLatin1Char(' ') && !separator(c))
            empty = false;
    if (empty)
        return QDate();
    const Reading<QDate> refused = Reading<QDate>::refused(txt::DataInvalida);
    if (t.size() != 10 || !separator(t.at(2)) || !separator(t.at(5)))
        return refused;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 3, 6};
    const int lengths[3] = {2, 2, 4};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const QChar c = t.at(i);
            if (!validators::isAsciiDigit(c))
                return refused;
            parts[p] = parts[p] * 10 + c.digitValue();
        }
    const QDate date(parts[2], parts[1], parts[0]);
    if (!date.isValid() || parts[2] < 1900)
        return refused;
    return date;
}

QString toStorage(const QDate& d)
{
    if (!d.isValid())
        return QString();
    int year = 0;
    int month = 0;
    int day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return d.toString(Qt::ISODate);
    // Written digit by digit: a listing stores thousands of dates in its work rows.
    const char16_t text[10] = {char16_t(u'0' + year / 1000),  char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),    u'-',
                               char16_t(u'0' + month / 10),   char16_t(u'0' + month % 10),      u'-',
                               char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QDate fromStorage(const QString& text)
{
    if (text.isEmpty())
        return QDate();
    // Storage may hold a date or a date with a time. The usual "yyyy-MM-dd"
    // is read digit by digit (a listing reads thousands); anything else as
    // an ISO date.
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
        int digits[8];
        int n = 0;
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            digits[n++] = c - u'0';
        }
        const int year = n == 8 ? digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3] : 0;
        if (year >= 1)
            return QDate(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
    }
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
