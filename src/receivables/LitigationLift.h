#pragma once

#include "receivables/ReceivingSelection.h"

#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>

#include <vector>

// Taking a fraction out of litigation once a payment cleared what it owed:
// offered after the receipts are committed, for each fraction whose notices
// the save paid, written on its own.
namespace lumiro::receivables {

struct FraccaoPaga {
    QString condominio;
    QString fraccao; // as stored, right-justified to 4
    bool operator==(const FraccaoPaga&) const = default;
};

// The fractions of the notices paid, each once, in the order they occur.
std::vector<FraccaoPaga> fraccoesPagas(const std::vector<FraccaoPaga>& dosAvisos);

// Of the fractions paid, those in litigation (a litigation start date set)
// that owe nothing more: no notice of the fraction, whoever its payer, owes
// more than half a cent in size.
std::vector<FraccaoPaga> fraccoesARetirar(db::Database& db, const std::vector<FraccaoPaga>& pagas);

// The question for a fraction: per fraction "A fracção '<f>' está em
// contencioso. Deseja retirá-la desse modo?", per payer "A fracção '<f>'
// está contencioso. Retirá-la desse modo?".
QString perguntaRetirarContencioso(ModoRecebimento modo, const FraccaoPaga& f, int languageOffset);

// The lift writes the fraction record: only a user who may alter fractions
// is offered it.
bool podeRetirarContencioso(Session& session);

// Clears the litigation start date and sets the state to none, in a
// transaction of its own; refused first, nothing written, for a user who may
// not alter fractions, and refused as gone (11037) for a fraction deleted
// meanwhile.
records::Refusal retiraContencioso(Session& session, const FraccaoPaga& f);

} // namespace lumiro::receivables
