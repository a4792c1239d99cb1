#pragma once

#include "core/MessageKind.h"

#include <QString>

#include <functional>

namespace lumiro {
struct Session;
}

// A new condominium made from an active one under a new code: its record
// (in state "1", under construction), an empty counters row, its zones,
// fractions, contact and bank-account links, assemblies, the budget of its
// current exercise with that budget's rows, and its active insurance policy
// with the policy's active update and that update's fraction shares. Zone,
// budget, policy and update keys in the copied rows point at the new
// condominium's own rows. Documents, charge runs and attendance stay with the
// source.
namespace lumiro::maintenance {

// The new name proposed for a copy of a condominium named `sourceName`: the
// name, cut to its first 44 characters when it has 45 or more, then "-Cópia";
// empty for an empty name.
QString proposedCopyName(const QString& sourceName);

// The stages of a copy, each told by its text before its rows are written:
// the condominium (with its counters), zones, fractions, contacts, bank
// accounts, assemblies, budget, insurance.
using CopyStages = std::function<void(int stageText)>;

struct CopyOutcome {
    bool done = false;
    int text = 0;                // what the window shows
    MessageKind kind = MessageKind::Information;
    // The box a refusal puts the focus on: the new code's, or the new
    // name's for a name another condominium holds.
    enum class Box { Code, Name };
    Box box = Box::Code;
    QString code;                // the new code as stored
    QString errorNumber;         // a failure's number and description, for its box
    QString errorDescription;

    // The box's text: the refusal or success text, or for a failure the
    // application-error text with the failure's number, description and
    // place.
    QString message(const Session& session) const;
};

// Copies the active condominium `source` under `newCode` (blanks around it
// dropped) and `newName` (when blank after trimming, the name proposed for
// the source). Refused, with nothing written: a user who is not an
// administrator; an empty source or code (11504); a code longer than the
// record's four characters or holding a character codes may not hold; a code
// already in use (10447); a name another condominium holds (11490); a source
// that is not an active condominium (10446); a row the copied rows name (a
// fraction's owner, a contact, an account, a heading, an insurer) that is
// gone, with that row's "does not exist" text (a manager gone is copied as
// none). The code and the name are checked as the condominium's record
// checks them, under the same turn and inside the copy's transaction, so
// that of two workstations storing one code or one name the second is
// refused. Everything is written in one transaction: a failure leaves no row
// of the new condominium anywhere.
CopyOutcome copyCondominium(Session& session, const QString& source, const QString& newCode, const QString& newName,
                            const CopyStages& stages = {});

} // namespace lumiro::maintenance
