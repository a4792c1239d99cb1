#pragma once

#include "core/MessageKind.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <stdexcept>

namespace lumiro {

// An error the program raises itself under an error number of its own
// (13500: the document counters and the stored documents disagree).
class ProgramError : public std::runtime_error {
public:
    ProgramError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// A write refused because its row changed since the user saw it (a notice
// paid meanwhile at another workstation): the engine's refusal of the value
// (3317), which the reporter shows with one more line saying why.
class ChangedMeanwhile : public db::DbError {
public:
    ChangedMeanwhile(db::Backend backend, const QString& what, int reasonText)
        : db::DbError(backend, QString(), what, db::legacy::ValidationRule), reasonText_(reasonText)
    {
    }
    int reasonText() const { return reasonText_; }

private:
    int reasonText_;
};

namespace errors {
// The legacy runtime's overflow: an amount beyond what Money holds.
constexpr int kOverflow = 6;
constexpr int kNumberingAnomaly = 13500;
constexpr int kPrintCancelled = 20545;
constexpr int kDocumentObject = 31027;
// Failures of the program's own code that carry no number of their own.
constexpr int kInternal = 51;
} // namespace errors

// The pending error as the reporter sees it: its number and description.
struct PendingError {
    int number = 0;        // 0: no error
    QString description;
    int reasonText = 0;    // a text saying why, shown after the number's text; 0 for none
};
// The number and description of a caught failure: the legacy number of an
// engine failure, the program's own number, or errors::kInternal.
PendingError pendingError(const std::exception& e);

// What the caller has to do once the message has been shown.
enum class ErrorAction {
    None,
    // The database may be damaged: check it (checkDatabase) and report the
    // outcome with damagedDatabaseMessage.
    CheckDatabase,
    // Another program holds the database or a table exclusively: the program
    // ends at once.
    EndProgram,
    // The check found the database damaged: the way out is the maintenance
    // window's repair, which the shell offers.
    OfferRepair,
};

// The message box of the error reporter (TrataErro).
struct ErrorMessage {
    bool show = false;     // nothing is shown for "no error"
    QString text;
    MessageKind kind = MessageKind::Error;
    ErrorAction action = ErrorAction::None;
};

// The reporter's message for an error caught at `local` (the caller's
// location code, shown as it is). Every message starts with the line
// "Erro <local>, VB-<number>" except the numbering anomaly (13500).
ErrorMessage trataErro(const QString& local, const PendingError& error, int languageOffset,
                       const QString& supportEmail);
inline ErrorMessage trataErro(const QString& local, const std::exception& e, int languageOffset,
                              const QString& supportEmail)
{
    return trataErro(local, pendingError(e), languageOffset, supportEmail);
}

// The numbering anomaly: texts 12383 and 12384 on two lines, followed by the
// support address and a full stop.
QString anomalyMessage(int languageOffset, const QString& supportEmail);

// The engine's own integrity check of the open database files: the problems
// found (empty when sound), or nullopt when the engine offers no check (the
// server looks after its own files).
std::optional<QStringList> checkDatabase(db::Database& db);

// The outcome of a damaged-database error once the database was checked:
// the reporter's first lines, then what the check found and what to do.
// Nothing is repaired here: repairing replaces the database files, which
// only the maintenance window does, while no other program holds them.
struct DamageOutcome {
    QString text;
    MessageKind kind = MessageKind::Error;
    bool offerRepair = false; // the maintenance window's repair is the way out
};
DamageOutcome damagedDatabaseMessage(const ErrorMessage& first, const std::optional<QStringList>& problems,
                                     int languageOffset);

} // namespace lumiro
