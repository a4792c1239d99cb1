#include "Formats.h"

#include "core/Dates.h"

#include <algorithm>

namespace lumiro::formats {

QString data(const QDate& d)
{
    return dates::format(d);
}

QString dataHora(const QDateTime& dt)
{
    return dates::formatDateTime(dt);
}

QString valor(Money m)
{
    return m.format(2, true);
}

QString moeda(Money m)
{
    return m.formatCurrency();
}

QString formataValor(Money m)
{
    return QLatin1Char(' ') + m.format(2, false);
}

QString formataValor(const QString& text)
{
    // Shown only: a text that is no amount shows as 0, as a Null does.
    return formataValor(Money::parse(text).value_or(Money()));
}

QString duasDecimais(Money m, bool wholeZero)
{
    QString text = m.format(2, false);
    if (!wholeZero) {
        const int zero = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (text.mid(zero, 2) == QStringLiteral("0,"))
            text.remove(zero, 1);
    }
    return text;
}

QString tamanhoTexto(std::int64_t bytes)
{
    static const char* const units[] = {" bytes", " Kb", " Mb", " Gb"};
    // No size is negative: a count below 0 (an unknown size) shows as none.
    bytes = std::max<std::int64_t>(bytes, 0);
    // The value is bytes / 1024^unit; the unit rises while the value is above 1024.
    int unit = 0;
    std::int64_t divisor = 1;
    while (unit < 3 && bytes > divisor * 1024) {
        divisor *= 1024;
        ++unit;
    }
    // Hundredths, rounded half to even, in whole numbers.
    const __int128 scaled = __int128(bytes) * 100;
    __int128 q = scaled / divisor;
    const __int128 r = scaled % divisor;
    if (r * 2 > divisor || (r * 2 == divisor && (q % 2) != 0))
        ++q;
    const auto hundredths = std::int64_t(q);
    QString text = QString::number(hundredths / 100);
    const std::int64_t cents = hundredths % 100;
    if (cents != 0) {
        QString decimals = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += kDecimalSymbol + decimals;
    }
    return text + QString::fromLatin1(units[unit]);
}

QString dataMascara(const QDate& d)
{
    if (!d.isValid())
        return kEmptyDateMask;
    return dates::format(d);
}

} // namespace lumiro::formats
