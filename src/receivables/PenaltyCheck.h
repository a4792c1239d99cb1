#pragma once

#include "receivables/ReceivingSelection.h"

#include "core/db/Database.h"

#include <QDate>

// Whether late-payment charges are due on the notices of the receiving
// window's choice, so that the user is offered the penalty table before a
// payment is received. An estimate: it decides only whether to ask.
namespace lumiro::receivables {

// The notices examined are those still owing, issued before today by a
// processing that is not itself a penalty one ("J", "C", "P"), of the
// fraction (and payer) chosen or of the payer (in the condominium chosen).
// Each kind counts its days from the notice's reference date, or from that
// of the fraction's latest notice of the kind when it was issued after the
// notice; a pecuniary penalty dated today or later stops the penalty part.
// A reference date is the due date when the condominium counts penalties
// from it, else the issue date, as the penalty table counts. Days within
// the grace count as none. True when any charge would not be 0.
bool haPenalizacoes(db::Database& db, const EscolhaRecebimento& escolha, const QDate& hoje);

} // namespace lumiro::receivables
