#include "WorkCriteria.h"

#include "core/MaskedText.h"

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
    return masked::isEmpty(boxText) || exerciseInRange(yearValue(boxText));
}

} // namespace lumiro::criteria
