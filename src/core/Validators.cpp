/*
 * Input rules of the windows, written as pure functions over strings and dates. They cover date
 * and number checks, amount reading into Money, and per-key decisions returned as KeyOutcome.
 * readAmount is the single parser: leaveAmount uses it to keep or empty a box's text. The
 * caret-aware filtraTeclaValor applies the plain key rule first, then simulates the insertion to
 * check the minus position and the number of decimals.
 */
#include "Validators.h"

#include "core/Formats.h"

#include <algorithm>

namespace lumiro::validators {

namespace {

// The number at the start of a text: blanks skipped, digits read until the
// first other character; 0 when there is none.
int leadingNumber(QStringView part)
{
    int value = 0;
    for (const QChar c : part) {
        // Blanks are skipped anywhere, even between digits, so " 1 2" reads 12.
        if (c == QLatin1Char(' '))
            continue;
        if (!c.isDigit() || c.unicode() > 0x7f)
            break;
        value = value * 10 + c.digitValue();
        if (value > 100000)
            break;
    }
    return value;
}

} // namespace

bool dataInvalida(const QString& text)
{
    if (text.size() != 10)
        return true;
    // Day, month and year sit at fixed positions. For example, "31-04-2023" reads 31, 4 and 2023,
    // and fails because April has 30 days.
    const int day = leadingNumber(QStringView(text).mid(0, 2));
    const int month = leadingNumber(QStringView(text).mid(3, 2));
    const int year = leadingNumber(QStringView(text).mid(6, 4));
    if (day <= 0 || day >= 32 || month <= 0 || month > 12 || year < 1900)
        return true;
    // The month is already known to be 1 to 12 here, so the first of the month is a valid date.
    return day > QDate(year, month, 1).daysInMonth();
}

bool dataVazia(const QString& text)
{
    return text.trimmed() == formats::kEmptyDateMask;
}

bool numeroValido(const QString& text)
{
    int commas = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(',')) {
            if (++commas > 1)
                return false;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

Reading<Money> readAmount(const QString& boxText, const AmountBox& box)
{
    QString t = boxText.trimmed();
    if (t.isEmpty())
        return Money();
    const Reading<Money> refused = Reading<Money>::refused(box.refusal);
    bool negative = false;
    if (box.minusAllowed && t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    if (box.pointIsComma)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    // This test runs after the replacement. So in a box that reads "." as a comma, "1.2,3" becomes
    // "1,2,3" and fails on the second comma.
    if (t.contains(QLatin1Char('.')) || t.count(QLatin1Char(',')) > 1)
        return refused;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    QStringView whole = comma < 0 ? QStringView(t) : QStringView(t).left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : QStringView(t).mid(comma + 1);
    // A lone "," leaves both parts empty and is refused, while "12," and ",5" pass with one side
    // empty.
    if (whole.isEmpty() && fraction.isEmpty())
        return refused;
    // Leading zeros are dropped before the length test, so "0000012" counts 2 whole digits.
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    if (whole.size() > box.wholeDigits || fraction.size() > box.decimals)
        return refused;
    const std::optional<Money> value = Money::fromDigits(negative, whole, fraction, box.decimals, Money::Rounding::HalfEven);
    // A value equal to the limit is refused too: with a limit of 1000, "999,99" reads but "1000"
    // does not.
    if (!value || (box.below && *value >= *box.below))
        return refused;
    return *value;
}

int leaveAmount(QString& text, const AmountBox& box, bool emptyAsZero)
{
    const Reading<Money> read = readAmount(text, box);
    if (!read) {
        text.clear();
        return read.refusal();
    }
    // A text that reads is only trimmed and has its "." swapped, so leading zeros stay as typed.
    text = text.trimmed();
    if (box.pointIsComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (text.isEmpty() && emptyAsZero)
        text = QStringLiteral("0");
    return 0;
}

QString alinhaDireita(const QString& text, int width)
{
    const QString t = text.trimmed();
    return t.size() >= width ? t : QString(width - t.size(), QLatin1Char(' ')) + t;
}

int diasMes(const QDate& d)
{
    return d.daysInMonth();
}

QDate ultimoDiaMes(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

int acertaTextoCombo(const QStringList& items, const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

KeyOutcome filtraTeclaValor(const QString& currentText, QChar key, bool minusAllowed, int maxLength, int selected)
{
    // Enter is tested before the length, so it moves on even from a full box.
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n'))
        return {KeyOutcome::NextField, {}};
    // Selected characters are freed first. With maxLength 13, a text of 13 characters with 2
    // selected counts as 11, so the key goes on.
    if (maxLength > 0 && currentText.size() - selected >= maxLength)
        return {KeyOutcome::Drop, {}};
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return {KeyOutcome::Keep, {}};
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        if (currentText.trimmed().contains(QLatin1Char(',')))
            return {KeyOutcome::Drop, {}};
        return key == QLatin1Char(',') ? KeyOutcome{KeyOutcome::Keep, {}} : KeyOutcome{KeyOutcome::Replace, QLatin1Char(',')};
    }
    if (key == QLatin1Char('-') && minusAllowed && currentText.trimmed().isEmpty())
        return {KeyOutcome::Keep, {}};
    return {KeyOutcome::Drop, {}};
}

KeyOutcome filtraTeclaValor(const QString& currentText, QChar key, const AmountBox& box, const Caret& caret)
{
    const int selected = caret.selectionLength;
    const KeyOutcome outcome = filtraTeclaValor(currentText, key, box.minusAllowed, box.maxLength, selected);
    // Drop, NextField and Refuse need no simulated text and come back unchanged.
    if (outcome.action != KeyOutcome::Keep && outcome.action != KeyOutcome::Replace)
        return outcome;
    // The text as the key would leave it.
    const QChar typed = outcome.action == KeyOutcome::Replace ? outcome.replacement : key;
    QString after = currentText;
    int at = caret.position;
    if (selected > 0) {
        after.remove(caret.selectionStart, selected);
        at = caret.selectionStart;
    }
    at = std::clamp(at, 0, int(after.size()));
    // A minus stands first: nothing goes in before it ("0-3" is no amount).
    int first = 0;
    while (first < after.size() && after.at(first).isSpace())
        ++first;
    // With "-5" and the caret at 0, typing "3" would give "3-5", so the key is dropped.
    if (first < after.size() && after.at(first) == QLatin1Char('-') && at <= first)
        return {KeyOutcome::Drop, {}};
    after.insert(at, typed);
    if (box.pointIsComma)
        after.replace(QLatin1Char('.'), QLatin1Char(','));
    after = after.trimmed();
    const qsizetype comma = after.indexOf(QLatin1Char(','));
    // Decimals are counted on the simulated text. "12,34" with 2 decimals and "5" typed at the end
    // gives three and is refused, as is a comma typed after the "1" of "12345".
    if (comma >= 0 && after.size() - comma - 1 > box.decimals)
        return {KeyOutcome::Refuse, {}};
    return outcome;
}

KeyOutcome filtraTeclaTexto(QChar key, bool keepEnter)
{
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n'))
        return keepEnter ? KeyOutcome{KeyOutcome::Keep, {}} : KeyOutcome{KeyOutcome::NextField, {}};
    if (key == QLatin1Char('\''))
        return {KeyOutcome::Replace, QChar(0x00B4)};
    return {KeyOutcome::Keep, {}};
}

KeyOutcome filtraTeclaCodigo(QChar key, const QString& refused)
{
    // An empty refused list lets every key through.
    if (refused.contains(key))
        return {KeyOutcome::Refuse, {}};
    return {KeyOutcome::Keep, {}};
}

} // namespace lumiro::validators
