#pragma once

#include "core/MessageKind.h"
#include "core/MonthMask.h"

#include <QDate>
#include <QString>

#include <optional>

// Closing an occurrence and the agenda tasks it proposes: the closing's
// checks and the dates and times it fills in the record's boxes, the date
// of the next maintenance of the occurrence's equipment and its task text,
// and the date of a posting's task.
namespace lumiro::occurrences {

// The record's boxes the closing reads and fills: masked dates
// "dd-mm-yyyy" and times "hh:mm" as the boxes hold them.
struct ClosingBoxes {
    QString dataOcorrencia, horaOcorrencia;   // registration
    QString dataComunicacao, horaComunicacao; // notice
    QString dataInicio, horaInicio;           // intervention start
    QString dataFim, horaFim;                 // intervention conclusion
    bool operator==(const ClosingBoxes&) const = default;
};

struct Closing {
    int refusalText = 0;                   // 0: closed
    MessageKind kind = MessageKind::Information;
    ClosingBoxes boxes;                    // the record's boxes after the closing (unchanged when refused)
};

// A time box's four digits as hhmm, none when the box does not hold four
// digits. A time of the day: hours 00 to 23 and minutes 00 to 59, or 2400
// for the day's end.
std::optional<int> closingTime(const QString& box);

// The digits typed in a date or time box, in order ("09:3_" gives "093").
QString typedDigits(const QString& box);

// Closes an occurrence on a date and time (the closing window's boxes).
// Refused, first to last: a date that is not a date (11757), a time that is
// not a time of the day (12263); a closing before the registration (10055:
// an earlier day, or the same day at an earlier time; an empty registration
// time refuses nothing), before the notice (10056), the intervention's
// start (10054) or its conclusion (10057), dates only. Then the notice,
// start and conclusion dates that are empty take the closing date, their
// empty times the closing time, and a time on the closing day later than
// the closing time is lowered to it.
Closing closeOccurrence(const ClosingBoxes& record, const QString& dateBox, const QString& timeBox);

// The date of the next maintenance from the base date (the registration
// date): the first ticked month after the base month, else the first ticked
// month of the next year (a ticked base month gives next year's), on the
// base's day or the month's last day; none when no month is ticked.
std::optional<QDate> nextMaintenance(const MonthMask& months, const QDate& base);

// The maintenance task's notes: "Tipo de ocorrência: " and the type, then,
// each on a line of its own and only when filled, the equipment, the
// description and the supplier.
QString maintenanceNotes(const QString& type, const QString& equipment, const QString& description,
                         const QString& supplier, int languageOffset);

// The date of a posting's task: the posting date box's date, else today.
QDate postingTaskDate(const QString& postingBox, const QDate& today);

} // namespace lumiro::occurrences
