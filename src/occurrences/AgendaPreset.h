#pragma once

#include "core/WindowArguments.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// What another window hands the task window when it proposes a task: the
// windows::Agenda of its request (core/WindowArguments.h), read once.
namespace lumiro::occurrences {

// A task proposed by a record (type 1, 2 or 3, with a date, an action, a
// condominium and notes).
struct AgendaPreset {
    enum class Kind {
        ExpenseDue = 1,  // a due date: the logged-in user, the action "Vencimento de despesa", the notes
        Condominium = 2, // a condominium's or an assembly's date: the condominium's manager
        Generic = 3,     // the date and the condominium only
    };
    Kind kind = Kind::Generic;
    QDateTime date;              // invalid or the zero date: today
    std::int64_t action = 0;     // 0: none
    QString condominium;         // code; empty: none
    QString notes;

    // The preset a request carries; none when its type is not 1, 2 or 3.
    static std::optional<AgendaPreset> fromArguments(const windows::Agenda& arguments);
};

// A payer's birthday (request mode "aniversario", with a date, the
// recurrence and its box's position, and notes): a new task the payer
// record fills.
struct BirthdayPreset {
    QDate date;
    bool recurring = false;
    int cycle = -1;   // the recurrence box's position; -1 none
    QString notes;

    static QString mode() { return QStringLiteral("aniversario"); }
    static BirthdayPreset fromArguments(const windows::Agenda& arguments);
};

} // namespace lumiro::occurrences
