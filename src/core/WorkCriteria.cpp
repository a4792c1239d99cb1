/*
 * Implements the criteria-box rules: a proposed month after today's, the value of a year box, the
 * year and exercise ranges, and a start/end date-pair check that reads the box being left first
 * and compares only when both boxes hold valid dates.
 */
#include "WorkCriteria.h"

#include "core/Dates.h"
#include "core/MaskedText.h"
#include "core/TextIds.h"

namespace lumiro::criteria {

namespace {
constexpr int kFirstExercise = 1980;
constexpr int kLastExercise = 2199;
} // namespace

MonthOfYear proposedMonth(const QDate& today)
{
    const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
    return {next.month(), next.year()};
}

int yearValue(const QString& boxText)
{
    int value = 0;
    for (const QChar c : boxText.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Each digit shifts the value one decimal place: "2025" goes 2, 20, 202, 2025.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool validYear(int year)
{
    return year > 1900 && year < 2100;
}

bool exerciseInRange(int year)
{
    return year >= kFirstExercise && year <= kLastExercise;
}

bool exerciseAccepted(const QString& boxText)
{
    // An empty box passes before its value is read, since its value of 0 lies outside the range.
    return masked::isEmpty(boxText) || exerciseInRange(yearValue(boxText));
}

int checkDatePair(const QString& start, const QString& end, bool fromStart)
{
    const Reading<QDate> own = dates::readBox(fromStart ? start : end);
    if (!own)
        return txt::DataInvalida;
    const Reading<QDate> other = dates::readBox(fromStart ? end : start);
    // With either date missing or invalid there is nothing to compare, so the box passes.
    if (!own.value().isValid() || !other || !other.value().isValid())
        return 0;
    const QDate s = fromStart ? own.value() : other.value();
    const QDate e = fromStart ? other.value() : own.value();
    // daysTo is negative only when the end precedes the start; equal dates give 0.
    if (s.daysTo(e) >= 0)
        return 0;
    return fromStart ? txt::DataInvalidaSuperiorADataDe_10659 : txt::DataInvalidaInferiorADataInicial_10657;
}

} // namespace lumiro::criteria
