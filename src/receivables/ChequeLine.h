#pragma once

#include "core/db/Database.h"

#include <QString>

#include <optional>

// The code line a cheque reader types into the focused box (a keyboard-wedge
// device; a pasted line reads alike). Positions counted from 1: the bank
// code 1 to 4, "<" at 9, the account number 11 to 21, "+" at 22, the cheque
// number 24 to 33, ">" at 34 and "+" at 38.
namespace lumiro::receivables {

struct ChequeLine {
    QString banco;   // the bank's four-digit code
    QString conta;   // the account number
    QString cheque;  // the cheque number
    bool operator==(const ChequeLine&) const = default;
};

// A complete line: at least 38 characters with the four marks in place and
// the bank code and account number made of digits; nullopt for any other
// text (a line still being typed, a line with a character the reader could
// not read in the bank code or account). Callers ask chequeLineUnread first.
std::optional<ChequeLine> parseChequeLine(const QString& text);

// The reader marks what it could not read with "?": the cheque must be
// passed again.
bool chequeLineUnread(const QString& text);

// The abbreviation of the bank of a four-digit code; empty when unknown.
QString siglaBanco(db::Database& db, const QString& codigo);

} // namespace lumiro::receivables
