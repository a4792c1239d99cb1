#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <cstdint>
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

// Report 55 (C_rDesp), "Justificativo de despesa": the document with its
// condominium, third party and heading, and the payment sentence.
struct JustificativoOptions {
    std::int64_t despesa = 0; // TDespesa.CodDespesa
    QString frase{};          // fraseJustificativo of the window's payment boxes
};

inline constexpr report::ReportNumber<JustificativoOptions> kJustificativo{55};

// The report's values: "documento" ("Despesa nº 5"), "codigo" and "nome" of
// the condominium, "terceiro", "rubrica", "descricao", "data", "nDocumento",
// "vencimento", "valor" and "frase"; only "frase" for a document not stored.
report::Values justificativoValues(db::Database& db, const JustificativoOptions& options, int languageOffset);

// Registers report 55; its command-line options are "despesa" and "frase".
void registerJustificativo(report::ReportRegistry& registry);

} // namespace lumiro::expenses
