#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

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

} // namespace lumiro::expenses
