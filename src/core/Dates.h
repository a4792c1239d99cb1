#pragma once

#include "core/Reading.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace lumiro {

// Dates are QDate in the code; "dd-MM-yyyy" on screen and in typed boxes,
// ISO text in storage. An invalid QDate stands for an empty date (Null).
namespace dates {

// "dd-MM-yyyy"; empty text for an empty date.
QString format(const QDate& d);
// "dd-MM-yyyy hh:mm"
QString formatDateTime(const QDateTime& dt);
// Reads "dd-mm-yyyy" (also "dd/mm/yyyy" and "dd.mm.yyyy"); nullopt when the
// text is not a real calendar date. The empty mask "__-__-____" and blanks
// give an invalid (empty) date rather than nullopt.
std::optional<QDate> parse(const QString& text);

// The one reading of a date box ("##-##-####"), for its check and for the
// save: an empty box (blanks, "_" and separators only) reads as the empty
// date (stored as Null); a full dd-mm-yyyy, every position an ASCII digit and
// "-", "/" or "." between the parts, of a real calendar date from 1900 on
// reads as that date; anything else ("1_-01-2024", "1-11 -2024", "29-02-2023")
// is refused with txt::DataInvalida.
Reading<QDate> readBox(const QString& boxText);

// Storage bridge: "yyyy-MM-dd" and back. fromStorage reads that form alone
// or followed by a time ("2024-02-29 13:45:00", "2024-02-29T13:45"), of a
// real calendar date: the empty text is the empty date (Null); any other
// text is no stored date and gives nullopt, never another day. Readers of
// the database (db::Value::toDate) log such a text and read it as Null.
QString toStorage(const QDate& d);
std::optional<QDate> fromStorage(QStringView text);
// "yyyy-MM-dd hh:mm:ss" and back; a stored date alone is its midnight. The
// empty text, and a text that is no stored date and time, give an invalid
// date-time.
QString toStorage(const QDateTime& dt);
QDateTime dateTimeFromStorage(const QString& text);

// The name of month `month` (1..12) in the language of `languageOffset`
// ("Janeiro" .. "Dezembro"); empty outside 1..12.
QString monthName(int month, int languageOffset = 0);

// The legacy zero date, 30-12-1899, stands for "no date" in some columns.
QDate zeroDate();
bool isZeroOrEmpty(const QDate& d);

} // namespace dates
} // namespace lumiro
