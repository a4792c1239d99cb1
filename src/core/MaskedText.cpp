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

QString rate(Money value)
{
    const Money rounded = value.roundHalfAway(2);
    const std::int64_t cents = rounded.raw() / 100;
    const bool negative = cents < 0;
    const std::int64_t a = negative ? -cents : cents;
    QString out = QStringLiteral("%1,%2")
                      .arg(a / 100, 2, 10, QLatin1Char('0'))
                      .arg(a % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + out : out;
}

QString number(std::optional<std::int64_t> value, int width)
{
    if (!value)
        return QString(width, kPrompt);
    return QString::number(*value).leftJustified(width, kPrompt);
}

QString zerosForPrompts(const QString& boxText)
{
    QString out = boxText;
    out.replace(kPrompt, QLatin1Char('0'));
    return out;
}

Money value(const QString& boxText)
{
    QString t = zerosForPrompts(boxText).trimmed();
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

std::int64_t leadingNumber(const QString& boxText)
{
    const QString t = boxText.trimmed();
    std::int64_t n = 0;
    for (const QChar c : t) {
        if (!c.isDigit())
            break;
        if (n > (std::int64_t(1) << 58))
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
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
