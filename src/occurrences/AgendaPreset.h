#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

// What another window hands the task window when it proposes a task: the
// arguments of its request, read once into typed values.
namespace lumiro::occurrences {

// A task proposed by a record ("Tipo" 1, 2 or 3 in the request's arguments,
// with "Data", "Accao", "CodCondominio" and "Obs").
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

    // The preset a request carries; none when its "Tipo" is not 1, 2 or 3.
    static std::optional<AgendaPreset> fromArguments(const QVariantMap& arguments);
};

// A payer's birthday (request mode "aniversario", with "Data",
// "Recursiva", "Ciclo" as the recurrence box's position or a cycle's name,
// and "Obs"): a new task the payer record fills.
struct BirthdayPreset {
    QDate date;
    bool recurring = false;
    int cycle = -1;   // the recurrence box's position; -1 none
    QString notes;

    static QString mode() { return QStringLiteral("aniversario"); }
    static BirthdayPreset fromArguments(const QVariantMap& arguments);
};

// A date argument as a date and time: a date stands for its midnight.
QDateTime dateArgument(const QVariant& value);

} // namespace lumiro::occurrences
