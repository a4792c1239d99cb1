/*
 * Turns one raw legacy value (bytes or null) into a db::Value for a column of the program's
 * schema, or into a message in the chosen language that says why it cannot. `convert` chooses the
 * path by the target column's type. Whole-number and Money columns take their numbers through
 * `decimalOf`, which reduces a text or a binary floating point to sign, whole digits and fraction
 * digits, so that the value is checked digit by digit and never rounded. `typeName` and
 * `notConvertible` build the parts of the refusal message, and `SourceTable::column` finds a
 * legacy column by name without regard to case.
 */
#include "legacy/Conversion.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDateTime>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace lumiro::legacy {

// Compares names without regard to case and returns the first match, or null when no column has
// the name. The pointer points into `columns`.
const SourceColumn* SourceTable::column(const QString& n) const
{
    for (const SourceColumn& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

using db::schema::Type;

// Boolean, dates, texts, memos and binary are not numbers. Numeric targets refuse them, except
// where `convert` handles Text itself.
bool isNumber(LegacyType t)
{
    switch (t) {
    case LegacyType::Byte:
    case LegacyType::Integer:
    case LegacyType::Long:
    case LegacyType::Currency:
    case LegacyType::Single:
    case LegacyType::Double:
        return true;
    default:
        return false;
    }
}

// The exact decimal written by the library ("-12.3400", "7", "1e-05" for a
// binary floating point): sign, whole digits and fraction digits.
struct Decimal {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Trims the text and, for Single or Double, rewrites it in fixed notation, so "1e-05" as Double
// becomes "0.00001". It then strips one leading '-' and splits at the first '.'. Any other
// character in either part refuses, including '+', a second '-', a second '.' or an exponent.
// Trailing fraction zeros are then dropped: "-12.3400" gives negative, "12", "34"; "7" gives "7"
// and an empty fraction; ".5" gives an empty whole and "5".
std::optional<Decimal> decimalOf(LegacyType from, const QString& text)
{
    QString t = text.trimmed();
    if (from == LegacyType::Single || from == LegacyType::Double) {
        // A binary floating point: its shortest decimal that reads back as the
        // same number is the value the legacy program showed.
        bool ok = false;
        // A Single is written back as a float, so its shortest float text is used. A Single "0.1"
        // stays "0.1" rather than the widened double's 0.100000001490116….
        const double d = from == LegacyType::Single ? double(t.toFloat(&ok)) : t.toDouble(&ok);
        // NaN and the infinities are refused.
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        // Fixed notation of a very large or very small double can need more than 300 digits. If
        // the buffer is still too short, `ec` is set and the value is refused.
        char buffer[400];
        const auto written = from == LegacyType::Single
            ? std::to_chars(buffer, buffer + sizeof buffer, float(d), std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
        if (written.ec != std::errc())
            return std::nullopt;
        t = QString::fromLatin1(buffer, written.ptr - buffer);
    }
    Decimal out;
    if (t.startsWith(QLatin1Char('-'))) {
        out.negative = true;
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    out.whole = point < 0 ? t : t.left(point);
    out.fraction = point < 0 ? QString() : t.mid(point + 1);
    // Refuses "", "-" and "." alone, which have no digits.
    if (out.whole.isEmpty() && out.fraction.isEmpty())
        return std::nullopt;
    for (const QString* part : {&out.whole, &out.fraction})
        for (const QChar c : *part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
    // "2.50" keeps one fraction digit and "3.000" none. This is why "3.000" passes as a whole
    // number and why trailing zeros do not count toward the four-decimal limit.
    while (out.fraction.endsWith(QLatin1Char('0')))
        out.fraction.chop(1);
    return out;
}

// Any type without an entry here, including Other, is named with the unknown-type text.
QString typeName(LegacyType t, int language)
{
    const auto id = [t] {
        switch (t) {
        case LegacyType::Boolean: return txt::SimNao;
        case LegacyType::Byte: return txt::Byte;
        case LegacyType::Integer: return txt::Inteiro;
        case LegacyType::Long: return txt::InteiroLongo;
        case LegacyType::Currency: return txt::Moeda;
        case LegacyType::Single: return txt::Simples;
        case LegacyType::Double: return txt::Duplo;
        case LegacyType::DateTime: return txt::DataHora;
        case LegacyType::Text: return txt::Texto;
        case LegacyType::Memo: return txt::Memo;
        case LegacyType::Binary: return txt::Binario;
        case LegacyType::Other: break;
        }
        return txt::Desconhecido;
    };
    return texto(id(), language);
}

// The value is cut to 60 characters so that a long memo does not fill the message. `into` is the
// text id of what the column needed.
QString notConvertible(LegacyType from, const QString& text, int into, int language)
{
    return texto(txt::OValor12NaoE, language).arg(text.left(60), typeName(from, language), texto(into, language));
}

} // namespace

// The checks run in order. Null stays Null. A Blob column takes the raw bytes unchanged from any
// legacy type. Binary and Other are refused for every other column. Anything else is decoded as
// UTF-8 before its type is considered.
Converted convert(LegacyType from, const RawValue& raw, const db::schema::Column& to, int language)
{
    if (!raw)
        return db::Value();
    if (to.type == Type::Blob)
        return db::Value(*raw);
    if (from == LegacyType::Binary || from == LegacyType::Other)
        return texto(txt::UmaColuna1NaoSeConverte, language).arg(typeName(from, language));

    // The decoder is made stateless and is used for this one value. `hasError` then reports any
    // malformed sequence in it, and that value is refused rather than replaced.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*raw);
    if (utf8.hasError())
        return texto(txt::OTextoNaoEstaNaCodificacao, language);

    // An empty legacy text in a number or date column holds no value.
    if (from == LegacyType::Text && text.trimmed().isEmpty() && to.type != Type::Text && to.type != Type::Memo)
        return db::Value();
    // A Boolean "1", "-1" or "0" going into a whole-number column becomes 1 or 0 here. Any other
    // Boolean text falls through to the Integer case, which refuses it because a Boolean is not a
    // number.
    if (from == LegacyType::Boolean && to.type == Type::Integer) {
        if (text == QLatin1String("1") || text == QLatin1String("-1"))
            return db::Value(1);
        if (text == QLatin1String("0"))
            return db::Value(0);
    }

    switch (to.type) {
    case Type::Text:
    case Type::Memo:
        if (from == LegacyType::Boolean)
            return notConvertible(from, text, txt::UmTexto, language);
        // The width is counted in QString units, and a size of zero or less sets no limit. Memo
        // columns are never limited.
        if (to.type == Type::Text && to.size > 0 && text.size() > to.size)
            return texto(txt::OTextoTem1CaracteresE, language).arg(text.size()).arg(to.size);
        return db::Value(text);
    // Any legacy type is accepted when its text is exactly "1", "-1" or "0". A Long holding 1
    // becomes true, while "2" or "True" is refused.
    case Type::Boolean:
        if (text == QLatin1String("1") || text == QLatin1String("-1"))
            return db::Value(true);
        if (text == QLatin1String("0"))
            return db::Value(false);
        return notConvertible(from, text, txt::VerdadeiroNemFalso, language);
    case Type::Integer:
    case Type::AutoNumber: {
        // Text is read as a Long, on the plain decimal path with no floating-point reading. "12.0"
        // loses its zero fraction and becomes 12, while "12.5" is refused.
        const auto d = decimalOf(from == LegacyType::Text ? LegacyType::Long : from, text);
        if (!d || !d->fraction.isEmpty() || (from != LegacyType::Text && !isNumber(from)))
            return notConvertible(from, text, txt::UmNumeroInteiro, language);
        bool ok = false;
        // An empty whole part with an empty fraction (such as ".0") is 0. A whole part beyond the
        // range of qint64 makes `toLongLong` fail and is refused.
        const qint64 n = d->whole.isEmpty() ? 0 : d->whole.toLongLong(&ok);
        if (!d->whole.isEmpty() && !ok)
            return notConvertible(from, text, txt::UmNumeroInteiro, language);
        return db::Value(d->negative ? -n : n);
    }
    // Text is read as Currency, on the plain decimal path. After trailing zeros are dropped, more
    // than four fraction digits gets its own message: "1.23456" is refused, while "1.23450"
    // becomes 1.2345. `fromDigits` then builds the value at four decimals, and it is refused when
    // out of Money's range.
    case Type::Money: {
        if (from != LegacyType::Text && !isNumber(from))
            return notConvertible(from, text, txt::UmNumero, language);
        const auto d = decimalOf(from == LegacyType::Text ? LegacyType::Currency : from, text);
        if (!d)
            return notConvertible(from, text, txt::UmNumero, language);
        if (d->fraction.size() > 4)
            return texto(txt::OValor1TemMaisDe, language).arg(text);
        const auto m = Money::fromDigits(d->negative, d->whole, d->fraction, 4, Money::Rounding::HalfEven);
        if (!m)
            return notConvertible(from, text, txt::UmValorDentroDosLimites, language);
        return db::Value(*m);
    }
    // The text is parsed directly. A Text source is refused even when it parses, because
    // `isNumber(Text)` is false.
    case Type::Real: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !isNumber(from))
            return notConvertible(from, text, txt::UmNumero, language);
        return db::Value(v);
    }
    // Only a DateTime source is accepted. The full form with time is tried first, then a date
    // alone, read as midnight. A Date column refuses any time other than midnight rather than
    // dropping it.
    case Type::Date:
    case Type::DateTime: {
        if (from != LegacyType::DateTime)
            return notConvertible(from, text, txt::UmaData, language);
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) {
            const QDate only = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (only.isValid())
                dt = QDateTime(only, QTime(0, 0));
        }
        if (!dt.isValid())
            return notConvertible(from, text, txt::UmaData, language);
        if (to.type == Type::Date) {
            if (dt.time() != QTime(0, 0))
                return texto(txt::AData1TemHoraE, language).arg(text);
            return db::Value(dt.date());
        }
        return db::Value(dt);
    }
    case Type::Blob:
        break;
    }
    // Reached by a Blob column and by any target type the switch does not return for.
    return notConvertible(from, text, txt::DoTipoDaColuna, language);
}

} // namespace lumiro::legacy
