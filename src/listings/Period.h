#pragma once

#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

// The period of a current-account listing: its two optional dates, the
// bounds used in place of a missing one, and the period text printed in the
// report's heading.
namespace lumiro::listings {

// The bounds that stand for "no start" and "no end".
QDate noStart();   // 01-01-1900
QDate noEnd();     // 01-01-2100

struct Period {
    std::optional<QDate> start;
    std::optional<QDate> end;

    bool empty() const { return !start && !end; }
    // The first and last day, a missing one replaced by `missingStart` and
    // `missingEnd`.
    QDate from(const QDate& missingStart = noStart()) const { return start.value_or(missingStart); }
    QDate to(const QDate& missingEnd = noEnd()) const { return end.value_or(missingEnd); }
    // Conditions "<column> >= ?" and "<column> <= ?" (each only for a date
    // given; `missingEnd` bounds an open end when valid), joined with AND
    // after `where` when it is not empty, their ISO dates appended to
    // `params`. `column` is the program's own.
    void addConditions(QString& where, db::Params& params, const QString& column,
                       const QDate& missingEnd = QDate()) const;
};

// How a period reads. The same words ("De", "Desde", "Até", "até", "a")
// in every listing; they differ in what a start alone and no date at all
// print, and in the word between two dates.
struct PeriodWording {
    // A start alone prints "De <start> até <today>" (else "Desde <start>").
    bool startAloneUpToToday = false;
    // No date prints "Até <today>" (else a single blank).
    bool noneUpToToday = false;
    // The word between two given dates: "até" (12238) or "a" (10021); a
    // start up to today is always joined by "até".
    bool joinedWithA = false;
};

// The current account and the values outstanding.
inline constexpr PeriodWording kOpenPeriod{};
// The values paid: up to today when a date is missing.
inline constexpr PeriodWording kUpToToday{.startAloneUpToToday = true, .noneUpToToday = true};
// The same, two dates joined by "a".
inline constexpr PeriodWording kUpToTodayJoinedWithA{.startAloneUpToToday = true, .noneUpToToday = true,
                                                     .joinedWithA = true};

// "De 01-04-2025 até 30-04-2025", "Desde 01-04-2025", "Até 30-06-2025",
// " " (the texts in the user's language, dates dd-mm-yyyy).
QString periodText(const Period& period, const PeriodWording& wording, const QDate& today, int languageOffset);

} // namespace lumiro::listings
