#pragma once

#include "core/db/Database.h"

#include <QString>

#include <optional>

// The code line a cheque reader types (or a user pastes) into a box: at
// least 38 characters with "<" at position 9, "+" at 22, ">" at 34 and "+"
// at 38 (counting from 1); the bank code at 1 to 4, the account number at
// 11 to 21 and the cheque number at 24 to 33. The bank code and the account
// are digits, else the text is no cheque line.
namespace lumiro::receivables {

struct LinhaCheque {
    QString banco;   // the four-digit bank code
    QString conta;   // the account number
    QString cheque;  // the cheque number
    bool operator==(const LinhaCheque&) const = default;
};

std::optional<LinhaCheque> parseChequeLine(const QString& text);

// The reader marks what it could not read with "?": the cheque must be
// passed again.
bool chequeIlegivel(const QString& text);

// The abbreviation of the bank of a four-digit code; empty when unknown.
QString siglaBanco(db::Database& db, const QString& codigo);

} // namespace lumiro::receivables
