#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The payment letter to a third party and the cheque of a payment: what a
// committed payment run, or an expense saved as paid, hands the letter and
// cheque window, and the values the two reports print.
namespace lumiro::expenses {

// A payment as values, taken when it was saved.
struct PedidoCarta {
    bool lote = true;                   // a payment run; false: one expense saved as paid
    std::int64_t codDespesa = 0;        // the one expense (not a run)
    Money valor;                        // the amount paid
    std::optional<int> formaPagamento;  // the form's position
    QString nDocPagam;                  // the cheque, transfer or ATM proof number
    QString banco;                      // the bank of the account chosen; empty: none chosen
    std::int64_t codFornecedor = 0;
    QString fornecedor;
    QStringList condominios;            // the condominiums of the documents settled
    std::vector<std::int64_t> documentos; // the documents settled
    QDate data;                         // the payment date
    bool carta = false;                 // the letter wanted
    bool cheque = false;                // the cheque wanted
};

// The payment of one stored expense, as a save that paid it leaves it:
// amount, form, number, bank of its account, third party, condominium and
// date. Nullopt when the document is gone.
std::optional<PedidoCarta> pedidoDaDespesa(db::Database& db, std::int64_t codDespesa, bool carta, bool cheque);

// The letter's payment clause by form, with a leading blank: the cheque,
// transfer or ATM proof with its number, the bank when an account was
// chosen (never for CTT), then the amount with " €" and its words in
// brackets; the cash amount alone; empty for direct debit and "Outra".
QString clausulaPagamento(std::optional<int> formaPagamento, const QString& nDocPagam, const QString& banco,
                          Money valor, int languageOffset);

// The condominium's letterhead on a letter: its name, the lines of its
// address and "NIF - " with its tax number (empty without one).
struct Timbre {
    QString nome;
    QStringList morada;
    QString nif;
    bool operator==(const Timbre&) const = default;
};
// The letterhead of a letter concerning `condominios`: only when the
// settings row's CabCorresp is "C" and they are one condominium; empty
// otherwise.
Timbre timbreDaCarta(db::Database& db, const QString& cabCorresp, const QStringList& condominios);

// The amount as the cheque prints it: at least eight digits before the
// decimal comma, two after ("00000080,00").
QString valorCheque(Money valor);

// Report 26 (C_rCarta), the payment letter: the third party's documents
// settled, chosen by their keys and the third party's key, with the
// payment's clause, the letterhead, the place and date.
struct CartaOptions {
    bool lote = true;              // a run; false: one expense
    std::int64_t fornecedor = 0;   // the third party's key
    QStringList documentos;        // the documents' keys, in the run's order
    int formaPagamento = -1;       // the form's position; -1: none
    QString nDocPagam;
    QString banco;
    QString valor;                 // the amount paid ("1234,56")
    QString local;                 // the place the letter is written
    QDate data;                    // its date
};
inline constexpr report::ReportNumber<CartaOptions> kCartaPagamento{26};

// Report 28 (C_rCheque), the cheque: the amount in words and in figures,
// the third party, the place and the date.
struct ChequeOptions {
    QString fornecedor;
    QString local;
    QDate data;
    QString valor; // the amount ("1234,56")
};
inline constexpr report::ReportNumber<ChequeOptions> kChequePagamento{28};

// The options of the letter and of the cheque of a payment, written at
// `local` on `data`.
CartaOptions opcoesCarta(const PedidoCarta& pedido, const QString& local, const QDate& data);
ChequeOptions opcoesCheque(const PedidoCarta& pedido, const QString& local, const QDate& data);

// The letter's values: "fornecedor" and "moradaFornecedor"; the letterhead
// "timbre" ("nome", "morada" lines as "linha", "nif") or "timbreEmpresa"
// by the settings row's CabCorresp; "clausula"; "localData" (the place,
// ", " and the date); "variosCondominios" when the documents are of more
// than one condominium (never for one expense); "documentos" ("condominio",
// "numero", "documento", "data", "valor") and their "total".
report::Values cartaValues(db::Database& db, const CartaOptions& options, int languageOffset);
// The cheque's values: "extenso", "fornecedor", "local", "data" and "valor"
// as valorCheque writes it.
report::Values chequeValues(const ChequeOptions& options);

// Registers reports 26 and 28; their command-line options are the fields of
// their options ("documentos" as "12,15,31", "data" as dd-mm-yyyy).
void registerPaymentReports(report::ReportRegistry& registry);

} // namespace lumiro::expenses
