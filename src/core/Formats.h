#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

// The program's regional formats. Dates are shown and typed as dd-mm-yyyy
// with "-", amounts with a decimal comma and currency with "€", whatever the
// locale of the machine: the program formats and reads every value itself and
// never changes the system's settings.
namespace lumiro::formats {

inline const QString kDateSeparator = QStringLiteral("-");
inline const QString kDecimalSymbol = QStringLiteral(",");
inline const QString kShortDateFormat = QStringLiteral("dd-MM-yyyy");
inline const QString kCurrencySymbol = QStringLiteral("\u20AC");
// The empty masked date box.
inline const QString kEmptyDateMask = QStringLiteral("__-__-____");

// "15-02-2024"; empty for an empty date.
QString data(const QDate& d);
// "15-02-2024 09:05"
QString dataHora(const QDateTime& dt);
// "1.234,50" / "1.234,50 €"
QString valor(Money m);
QString moeda(Money m);

// FormataValor: a blank followed by the amount with two decimals and the
// decimal comma, no thousands separator (" 12,50"). The text variant reads a
// typed amount ("." or ","); Null, blank or unreadable text counts as 0.
QString formataValor(Money m);
QString formataValor(const QString& text);

// An amount with two decimals and the decimal comma, no thousands
// separator: "0.00" (`wholeZero`: "0,50", "0,00") or "##.00" (a whole part
// of 0 left out: ",50", "-,50", ",00"). Rounded half away from zero.
QString duasDecimais(Money m, bool wholeZero);

// TamanhoTexto: a size in bytes with its unit: " bytes" up to 1024, then
// " Kb", " Mb" and " Gb" above 1024 of the previous unit, with at most two
// decimals (halves to even) and the decimal comma: 1024 gives "1024 bytes",
// 1536 gives "1,5 Kb". A negative count gives "0 bytes".
QString tamanhoTexto(std::int64_t bytes);

// The mask of every date box: day, month and year.
inline const QString kDateMask = QStringLiteral("##-##-####");

// DataMascara: the text of a masked date box: "__-__-____" for an empty date,
// otherwise dd-mm-yyyy.
QString dataMascara(const QDate& d);

} // namespace lumiro::formats
