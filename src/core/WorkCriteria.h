#pragma once

#include <QDate>
#include <QString>

// The rules of the criteria boxes that the working windows share: the month
// and year of a run, and the exercise (the year of a budget).
namespace lumiro::criteria {

struct MonthOfYear {
    int mes = 0;
    int ano = 0;
};
// The month proposed when a window opens: the month after `today`'s, of
// today's year; in December, January of the next year.
MonthOfYear proposedMonth(const QDate& today);

// The numeric value of a year box ("####", "_" in empty positions): its
// leading digits ("2025"; "20__" is 20), 0 when it is empty ("____").
int yearValue(const QString& boxText);

// The year of a month and year box: after 1900 and before 2100.
bool validYear(int year);

// An exercise (a budget's period): 1980 to 2199.
bool exerciseInRange(int year);
// An exercise box as it is left: empty passes, otherwise its year must be an
// exercise.
bool exerciseAccepted(const QString& boxText);

// A date box of a pair ("De" and "Até") when it is left: 0 when accepted
// (empty, or a date not after the end / not before the start), else the
// refusal: 10647 for a text that is not a date, 10659 from the start box and
// 10657 from the end box for a start after the end (equal dates pass).
int checkDatePair(const QString& start, const QString& end, bool fromStart);

} // namespace lumiro::criteria
