#include "MaskedText.h"

#include "core/TextIds.h"
#include "core/Validators.h"

#include <algorithm>
#include <optional>

namespace lumiro::masked {

namespace {

constexpr QChar kDigit = u'#';
constexpr QChar kAlnum = u'a';

// A position the user fills: a digit ("#") or a letter or digit ("a").
bool isPosition(QChar m)
{
    return m == kDigit || m == kAlnum;
}

// Whether a character may stand in a mask position.
bool takes(QChar m, QChar c)
{
    if (c == kPrompt || validators::isAsciiDigit(c))
        return true;
    return m == kAlnum && c.isLetter();
}

// The decimals of a number mask: the positions after its comma.
int decimalsOf(const QString& mask)
{
    const qsizetype comma = mask.indexOf(QLatin1Char(','));
    return comma < 0 ? 0 : int(mask.size() - comma - 1);
}

// A value a rate box shows whole: as typed, with a minus and four decimals,
// as far from Money's limits as the amount boxes.
constexpr validators::AmountBox kShownWhole{.maxLength = 0, .decimals = 4, .minusAllowed = true};

// Whether every character of the text finds its position in the mask
// (display() keeps every one of them).
bool fitsPositions(const QString& storedText, const QString& mask)
{
    const QString text = storedText.trimmed();
    qsizetype i = 0;
    for (const QChar m : mask) {
        if (i >= text.size())
            break;
        if (!isPosition(m)) {
            if (text.at(i) == m)
                ++i;
            continue;
        }
        if (takes(m, text.at(i)))
            ++i;
        else
            return false;
    }
    return i == text.size();
}

// A mask of digit positions and one decimal comma: a rate box's.
bool isNumberMask(const QString& mask)
{
    return mask.count(QLatin1Char(',')) == 1
           && std::all_of(mask.begin(), mask.end(), [](QChar m) { return m == kDigit || m == QLatin1Char(','); });
}

} // namespace

QString emptyText(const QString& mask)
{
    QString out = mask;
    for (QChar& c : out)
        if (isPosition(c))
            c = kPrompt;
    return out;
}

QString display(const QString& storedText, const QString& mask)
{
    const QString text = storedText.trimmed();
    QString out;
    out.reserve(mask.size());
    qsizetype i = 0;
    for (const QChar m : mask) {
        if (!isPosition(m)) {
            out += m;
            if (i < text.size() && text.at(i) == m)
                ++i;
            continue;
        }
        const bool placed = i < text.size()
                            && (text.at(i).isDigit() || text.at(i) == kPrompt || (m == kAlnum && text.at(i).isLetter()));
        if (placed) {
            out += text.at(i);
            ++i;
        } else {
            out += kPrompt;
        }
    }
    return out;
}

bool fits(const QString& storedText, const QString& mask)
{
    if (!fitsPositions(storedText, mask))
        return false;
    // A number goes into a rate box's positions only when the box reads it
    // back as that number: "100" laid into "##,##" would show "10,0_", read
    // 10. The text read whole and the text laid into the mask must agree.
    if (!isNumberMask(mask))
        return true;
    const Reading<Money> whole = readNumber(storedText.trimmed(), mask);
    const Reading<Money> laid = readNumber(display(storedText, mask), mask);
    return whole && laid && whole.value() == laid.value();
}

QString numberShown(Money v, const QString& mask)
{
    const QString text = numberText(v, mask);
    const auto read = readNumber(text, mask);
    if (fits(text, mask) && read && read.value() == v)
        return text;
    return v.asTyped();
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

Reading<Money> readNumber(const QString& boxText, const QString& mask)
{
    // A box without a digit: prompts, blanks and the mask's literals only.
    bool blank = true;
    for (const QChar c : boxText)
        if (c != kPrompt && c != QLatin1Char(' ') && (c == kDigit || !mask.contains(c)))
            blank = false;
    if (blank)
        return Money();
    // The shape of the mask: a digit, "_" or a blank in every digit position.
    if (boxText.size() == mask.size()) {
        QString whole, fraction;
        bool shaped = true;
        bool afterComma = false;
        for (qsizetype i = 0; i < mask.size() && shaped; ++i) {
            const QChar m = mask.at(i);
            const QChar c = boxText.at(i);
            if (m != kDigit) {
                shaped = c == m;
                afterComma = afterComma || m == QLatin1Char(',');
            } else if (c == kPrompt || c == QLatin1Char(' ')) {
                (afterComma ? fraction : whole) += QLatin1Char('0');
            } else if (validators::isAsciiDigit(c)) {
                (afterComma ? fraction : whole) += c;
            } else {
                shaped = false;
            }
        }
        if (shaped) {
            const auto v = Money::fromDigits(false, whole, fraction, decimalsOf(mask), Money::Rounding::HalfAway);
            return v ? Reading<Money>(*v) : Reading<Money>::refused(txt::ValorInvalido);
        }
    }
    return validators::readAmount(boxText, kShownWhole);
}

bool isEmpty(const QString& boxText)
{
    for (const QChar c : boxText)
        if (validators::isAsciiDigit(c))
            return false;
    return true;
}

std::int64_t number(const QString& boxText)
{
    QString digits;
    for (const QChar c : boxText)
        if (validators::isAsciiDigit(c))
            digits.append(c);
    // Masks hold a handful of positions; anything longer is no box's number.
    if (digits.isEmpty() || digits.size() > 18)
        return 0;
    const std::int64_t n = digits.toLongLong();
    return boxText.trimmed().startsWith(QLatin1Char('-')) ? -n : n;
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
        if (m == kAlnum) {
            out += QLatin1Char('n');
            continue;
        }
        if (kMeta.contains(m))
            out += QLatin1Char('\\');
        out += m;
    }
    return out + QStringLiteral(";_");
}

} // namespace lumiro::masked
