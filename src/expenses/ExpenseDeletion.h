#pragma once

#include "expenses/ExpenseSave.h"

#include "core/Session.h"

#include <cstdint>
#include <vector>

// Deleting an expense or revenue from its record: the confirmation, the
// reconciled movement refused or asked about before anything is written,
// then one transaction with the counter of its kind set back when the
// document is the newest, its bank link undone (a shared movement corrected
// and unreconciled, a movement of its own deleted), and its zone lines and
// row deleted.
namespace lumiro::expenses {

struct ResultadoEliminacao {
    bool eliminado = false;
    // In the order shown: a refusal's message, or after a deletion whose
    // counter no longer agrees with the documents the anomaly texts (the
    // deletion stands).
    std::vector<MensagemGravacao> mensagens;
};

class ExpenseDeletion {
public:
    static ResultadoEliminacao elimina(Session& session, std::int64_t codDespesa, const Perguntar& perguntar);
};

} // namespace lumiro::expenses
