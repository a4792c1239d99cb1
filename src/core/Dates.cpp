/*
 * Converts dates between QDate and their text forms: "dd-MM-yyyy" for showing and typing, and
 * "yyyy-MM-dd", optionally followed by a time, for storage. format and toStorage write the digits
 * themselves for years 1 to 9999 and leave other years to QDate::toString. parse and readBox read
 * user text, readBox with a fixed layout. fromStorage and dateTimeFromStorage read stored text.
 * Throughout, an invalid QDate is an empty date, and isZeroOrEmpty also counts zeroDate as empty.
 */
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
    // A year outside 1 to 9999 does not fit the four fixed digits, so Qt writes it.
    if (year < 1 || year > 9999)
        return d.toString(QStringLiteral("dd-MM-yyyy"));
    // Written digit by digit: a listing formats thousands of dates.
    const char16_t text[10] = {char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),         u'-',
                               char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),       u'-',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10)};
    // Example: 5 March 2024 gives "05-03-2024".
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString monthName(int month, int languageOffset)
{
    static const int months[] = {txt::Janeiro, txt::Fevereiro, txt::Marco,    txt::Abril,   txt::Maio,     txt::Junho,
                                 txt::Julho,   txt::Agosto,    txt::Setembro, txt::Outubro, txt::Novembro, txt::Dezembro};
    // A month outside 1 to 12 gives an empty text; languageOffset is passed on to texto.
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
    // A text of only blanks, underscores and separators (an empty input mask) is an empty date,
    // not a refusal.
    if (stripped.isEmpty())
        return QDate();
    // "/" and "." count as "-"; a blank does not, so "01 01 2024" gives one part and is refused.
    t.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    // Each part is ASCII digits only: no sign, blank or other character
    // ("01-01-+024" is no year 24). Day and month of one or two digits, the
    // year of four.
    const auto number = [](const QString& part, int maxDigits) -> std::optional<int> {
        if (part.isEmpty() || part.size() > maxDigits)
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (!validators::isAsciiDigit(c))
                return std::nullopt;
            value = value * 10 + c.digitValue();
        }
        return value;
    };
    const std::optional<int> d = number(parts[0], 2);
    const std::optional<int> m = number(parts[1], 2);
    // The year must have exactly four digits: "1-2-24" is refused, while "1-2-2024" gives 1
    // February 2024.
    const std::optional<int> y = parts[2].size() == 4 ? number(parts[2], 4) : std::nullopt;
    if (!d || !m || !y)
        return std::nullopt;
    const QDate date(*y, *m, *d);
    // QDate refuses impossible days, so "31-02-2024" gives no date.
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
    // As in parse, an empty mask is an empty date.
    if (empty)
        return QDate();
    const Reading<QDate> refused = Reading<QDate>::refused(txt::DataInvalida);
    // Unlike parse, the layout is fixed: "1-2-2024" is refused and "01/02/2024" accepted. The two
    // separators need not be the same.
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
    // Years before 1900 are refused here, though parse accepts them.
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
    // Same fallback as format, in ISO form.
    if (year < 1 || year > 9999)
        return d.toString(Qt::ISODate);
    // Written digit by digit: a listing stores thousands of dates in its work rows.
    const char16_t text[10] = {char16_t(u'0' + year / 1000),  char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),    u'-',
                               char16_t(u'0' + month / 10),   char16_t(u'0' + month % 10),      u'-',
                               char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10)};
    // Example: 5 March 2024 gives "2024-03-05".
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

namespace {

// The time that may follow a stored date: "hh:mm", "hh:mm:ss" or
// "hh:mm:ss" with a fraction of a second, digits where digits stand.
bool isStoredTime(QStringView t)
{
    const auto digitsAt = [&t](qsizetype from, qsizetype count) {
        for (qsizetype i = from; i < from + count; ++i)
            if (i >= t.size() || !validators::isAsciiDigit(t[i]))
                return false;
        return true;
    };
    // Example: "14:30", "14:30:05" and "14:30:05.123" pass; "14:30:" and "14:30:05." fail.
    if (t.size() < 5 || !digitsAt(0, 2) || t[2] != u':' || !digitsAt(3, 2))
        return false;
    if (t.size() == 5)
        return true;
    if (t.size() < 8 || t[5] != u':' || !digitsAt(6, 2))
        return false;
    if (t.size() == 8)
        return true;
    // The size above 9 asks for at least one digit after the point.
    return t[8] == u'.' && t.size() > 9 && digitsAt(9, t.size() - 9);
}

} // namespace

std::optional<QDate> fromStorage(QStringView text)
{
    // Empty text is an empty date; any other text out of shape gives no value at all.
    if (text.isEmpty())
        return QDate();
    // "yyyy-MM-dd", every digit ASCII, alone or followed by a time; read
    // digit by digit (a listing reads thousands).
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // Example: "2024-03-05T14:30" is accepted; "2024-03-05 " with a trailing blank is refused, its
    // time being empty.
    if (text.size() > 10 && !((text[10] == u' ' || text[10] == u'T') && isStoredTime(text.mid(11))))
        return std::nullopt;
    int digits[8];
    int n = 0;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[n++] = c - u'0';
    }
    const QDate date(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                     digits[6] * 10 + digits[7]);
    // Month 13 or 31 April pass the digit test but fail here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString toStorage(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QDateTime dateTimeFromStorage(const QString& text)
{
    const std::optional<QDate> day = fromStorage(text);
    // Both a refused text and an empty one give an invalid QDateTime.
    if (!day || !day->isValid())
        return QDateTime();
    // A date alone is taken at midnight.
    if (text.size() == 10)
        return QDateTime(*day, QTime(0, 0));
    // The seconds' fraction, when the server gives one, is not kept.
    const QTime time = QTime::fromString(text.mid(11, 8), text.size() >= 19 ? QStringLiteral("hh:mm:ss")
                                                                             : QStringLiteral("hh:mm"));
    return time.isValid() ? QDateTime(*day, time) : QDateTime();
}

// The date that isZeroOrEmpty counts as empty besides an invalid one.
QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

bool isZeroOrEmpty(const QDate& d)
{
    return !d.isValid() || d == zeroDate();
}

} // namespace lumiro::dates
