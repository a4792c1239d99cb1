#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

// Where a condominium's money is at a date: the balances of its linked bank
// accounts by type, and the cash (what came in and went out in money, with
// the zones' opening balances, less what sits in the banks). The balance
// sheet and the exercise analyses read them here.
namespace lumiro::yearend {

// The balances at a day of the condominium's linked accounts, by type:
// 1 current account and 2 term deposit (current management), 3 the
// condominium's savings (reserve fund); type 4 (general use) counts nowhere.
struct BankBalances {
    Money aOrdem;     // type 1
    Money aPrazo;     // type 2
    Money poupanca;   // type 3
    Money gestaoCorrente() const { return aOrdem + aPrazo; }
    Money fundoReserva() const { return poupanca; }
    Money total() const { return aOrdem + aPrazo + poupanca; }
};
BankBalances bankBalances(db::Database& db, const QString& codCondominio, const QDate& dia);

// The cash at a day: the zones' opening balances (current management and
// reserve fund), receipts and credits dated up to it, revenues collected
// and less expenses paid up to it (document and payment dated up to it),
// less the banks.
Money cash(db::Database& db, const QString& codCondominio, const QDate& dia, const BankBalances& banks);

} // namespace lumiro::yearend
