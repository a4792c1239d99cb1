#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

// The payment sentence of an expense's justification: how, from which bank
// and how much was paid, the amount also in words.
namespace lumiro::expenses {

struct PagamentoJustificado {
    QDate dtPag;                  // invalid: not paid
    std::optional<int> forma;     // the payment form's position (banking::forma)
    QString numero;               // the payment document's number
    QString conta;                // the account as the payment box lists it ("BEX - 0012345"); empty: none
    Money quantia;                // the value box
};

// "Pagamento efectuado pelo cheque nº 5521, do Banco BEX, de 80,00 €
// (OITENTA EUROS)": the sentence of the form (cash " a quantia de ..."), the
// bank named by the account's text before its first "-" when one is chosen
// (CTT never names one), then the amount rounded to the cent with two
// decimals, " €" and its words in brackets; a negative amount as " - " before
// the figure and "Menos " before the words. Empty when the document is not
// paid or was paid by another form ("Outra").
QString fraseJustificativo(const PagamentoJustificado& pagamento, int languageOffset);

} // namespace lumiro::expenses
