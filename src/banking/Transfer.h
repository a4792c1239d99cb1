#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>

// A transfer between two accounts: the amount out of the origin and into the
// destination, as two manual movements written together.
namespace lumiro::banking {

// What the transfer window holds: the chosen accounts and heading (item
// data of the chosen entries; none when blank) and the boxes' texts.
struct TransferForm {
    std::optional<std::int64_t> origem;
    std::optional<std::int64_t> destino;
    QString dtMov;
    QString dtValor;
    QString valor;
    QString descricao;
    std::optional<std::int64_t> rubrica;
};

struct TransferCheck {
    int refusal = 0;             // the warning that stops the transfer, in the order of the checks
    bool sameAccount = false;    // both sides name one account: ask before going on
};

class Transfer {
public:
    // The rights key of the movement windows.
    static QString rightsKey() { return QStringLiteral("Movimentos bancários"); }

    // The amount box: digits and one comma, "." typed as ",", no sign; the
    // amount is taken to cents, halves away from zero.
    static const validators::AmountBox& valorBox();

    // ValidaTransferencia: origin, destination, movement date, value date
    // (empty or a date), an amount typed that reads and is above zero; then
    // whether both sides name the same account.
    static TransferCheck check(const TransferForm& form);
    // "A conta de origem e a conta de destino são a mesma." and "Deseja
    // continuar?" on two lines.
    static QString sameAccountQuestion(int languageOffset);

    // GravaTransferencia: the two "MR" movements, the origin's negative,
    // with one date, value date (Null when empty), heading (Null without
    // one) and description (an apostrophe written as "´"), in one
    // transaction. The form must have passed check(). Its heading and its
    // accounts are held for their key first: one deleted since the window
    // listed it refuses the transfer ("Rubrica inexistente!", "Conta
    // inexistente!"), nothing written. The user must be an
    // administrator or hold the insert right on the movements' key: else
    // the refusal and nothing written. Throws on failure; then neither
    // movement is written.
    static records::Refusal write(Session& session, const TransferForm& form);
};

} // namespace lumiro::banking
