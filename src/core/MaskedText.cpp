#include "MaskedText.h"

namespace lumiro::masked {

QString display(const QString& storedText, const QString& mask)
{
    if (storedText.size() >= mask.size())
        return storedText;
    QString out = storedText;
    for (qsizetype i = storedText.size(); i < mask.size(); ++i)
        out.append(mask.at(i) == kDigit ? kBlank : mask.at(i));
    return out;
}

QString empty(const QString& mask)
{
    return display(QString(), mask);
}

Money value(const QString& boxText)
{
    QString t = boxText.trimmed();
    t.replace(kBlank, QLatin1Char('0'));
    return Money::parseOrZero(t);
}

std::int64_t number(const QString& boxText)
{
    QString digits;
    for (QChar c : boxText)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    // Masks hold at most a handful of positions; anything longer is not a
    // number a box could show.
    return digits.isEmpty() || digits.size() > 18 ? 0 : digits.toLongLong();
}

bool isEmpty(const QString& boxText)
{
    for (QChar c : boxText)
        if (c.isDigit())
            return false;
    return true;
}

QString numberText(Money v, const QString& mask)
{
    const qsizetype comma = mask.indexOf(QLatin1Char(','));
    const int decimals = comma < 0 ? 0 : int(mask.size() - comma - 1);
    const int wholeDigits = int(comma < 0 ? mask.size() : comma);
    QString text = v.format(decimals, false);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype textComma = text.indexOf(QLatin1Char(','));
    const int have = int(textComma < 0 ? text.size() : textComma);
    if (have < wholeDigits)
        text.prepend(QString(wholeDigits - have, QLatin1Char('0')));
    return negative ? QLatin1Char('-') + text : text;
}

QString blanksAsZeros(const QString& boxText)
{
    if (isEmpty(boxText))
        return boxText;
    QString t = boxText;
    t.replace(kBlank, QLatin1Char('0'));
    return t;
}

} // namespace lumiro::masked
