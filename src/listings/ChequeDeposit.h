#pragma once

#include "listings/Listing.h"
#include "listings/Period.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QString>

#include <cstdint>
#include <optional>

// The cheques received in a period, to be deposited at the bank: receipts
// and credit documents paid by cheque and revenues received by cheque, for
// every condominium, one condominium, the condominiums of a manager or those
// linked to one general-use account, with the cash amount the user deposits
// beside them (report 59).
namespace lumiro::listings {

struct ChequeDepositRequest {
    QString condominio;                 // the condominium box's text ("code - name" or a code); blank: all
    QString gestor;                     // a manager's user name; blank: all
    Period period;                      // on the receipt's, the credit's or the revenue's date received
    std::optional<std::int64_t> conta;  // a general-use account (its CodConta); none: any
    QString contaTexto;                 // the account's entry as the list shows it ("bank - number")
    Money numerario;                    // the cash value typed
    bool temNumerario = false;          // the cash value is printed
};

// The boxes a refusal focuses.
enum class ChequeDepositField { None = 0, Condominio, Gestor };

// The listing: rows in TCriterios (Campo1 the condominium's name, Campo2 the
// kind letter "R", "C" or "D" and the cheque's number, Campo3 the bank,
// Campo4 the payer or third party, Campo5 the condominium's code, Campo6 the
// amount, Campo7 the payer's code, Campo8 the document's number). Refuses a
// condominium that is unknown or not active, and a manager that is no user
// (11904); no cheque at all is refused with 11384.
ListingOutcome listaDepositoCheques(db::Database& db, const ChequeDepositRequest& request,
                                    const ListingContext& context);

// The cash box "Valor em numerário": the value its text stands for (a blank
// or unreadable text is 0) and the text it shows then ("1234,50": two
// decimals, no thousands separator).
struct CashValue {
    Money value;
    QString shown;
};
CashValue readCashBox(const QString& text);

// Registers report 59. Command-line options: "condominio", "gestor", "de",
// "ate" (dd-mm-yyyy), "conta" (an account's code), "numerario" (an amount,
// printed when given).
void registerChequeDepositReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
