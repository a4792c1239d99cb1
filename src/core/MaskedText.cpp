#include "MaskedText.h"

#include <optional>

namespace lumiro::masked {

namespace {
constexpr QChar kDigit = u'#';
} // namespace

QString emptyText(const QString& mask)
{
    QString out = mask;
    out.replace(kDigit, kPrompt);
    return out;
}

QString display(const QString& storedText, const QString& mask)
{
    const QString text = storedText.trimmed();
    QString out;
    out.reserve(mask.size());
    qsizetype i = 0;
    for (const QChar m : mask) {
        if (m != kDigit) {
            out += m;
            if (i < text.size() && text.at(i) == m)
                ++i;
            continue;
        }
        if (i < text.size() && (text.at(i).isDigit() || text.at(i) == kPrompt)) {
            out += text.at(i);
            ++i;
        } else {
            out += kPrompt;
        }
    }
    return out;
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

QString number(std::optional<std::int64_t> value, int width)
{
    if (!value)
        return QString(width, kPrompt);
    return QString::number(*value).leftJustified(width, kPrompt);
}

QString blanksAsZeros(const QString& boxText)
{
    if (isEmpty(boxText))
        return boxText;
    QString out = boxText;
    out.replace(kPrompt, QLatin1Char('0'));
    return out;
}

Money value(const QString& boxText)
{
    QString t = boxText;
    t.replace(kPrompt, QLatin1Char('0'));
    t = t.trimmed();
    t.remove(QLatin1Char(' '));
    return Money::parseOrZero(t);
}

bool isEmpty(const QString& boxText)
{
    for (const QChar c : boxText)
        if (c.isDigit())
            return false;
    return true;
}

std::int64_t number(const QString& boxText)
{
    QString digits;
    for (const QChar c : boxText)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    // Masks hold a handful of positions; anything longer is no box's number.
    return digits.isEmpty() || digits.size() > 18 ? 0 : digits.toLongLong();
}

QString qtInputMask(const QString& mask)
{
    static const QString kMeta = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString out;
    for (const QChar m : mask) {
        if (m == kDigit) {
            out += QLatin1Char('0');
            continue;
        }
        if (kMeta.contains(m))
            out += QLatin1Char('\\');
        out += m;
    }
    return out + QStringLiteral(";_");
}

} // namespace lumiro::masked
