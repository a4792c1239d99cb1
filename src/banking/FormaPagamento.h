#pragma once

#include <QString>

#include <array>
#include <optional>

// FormaPagamento: the payment forms of receipts, credits and expense
// documents. Every window that offers them lists them in this order, and the
// position in the list is the form's code inside the program; documents
// store its letter. Multibanco is "L" and direct debit "S", not the other way
// round.
namespace lumiro::banking {

struct FormaPagamento {
    int posicao;          // the form's place in every list of forms
    int textId;           // its caption
    QString letra;        // what documents store (TRecibo.TipoDoc, TCredito.TipoDoc, TDespesa.FormPagam)
    QString abreviatura;  // its name in the description of a bank movement
    QString interruptor;  // the settings row's posting switch after its side letter: RN, RC, ..., DM
};

constexpr int kFormasPagamento = 7;
const std::array<FormaPagamento, kFormasPagamento>& formasPagamento();

// Positions of the forms the programs name.
namespace forma {
constexpr int Numerario = 0;
constexpr int Cheque = 1;
constexpr int Transferencia = 2;
constexpr int Multibanco = 3;
constexpr int DebitoDirecto = 4;
constexpr int Outra = 5;
constexpr int CTT = 6;
} // namespace forma

// The form at a position; none outside the list (no form chosen).
const FormaPagamento* formaNaPosicao(int posicao);
// The position of a stored letter (blanks and case ignored); none for a
// letter that is no form's.
std::optional<int> posicaoDaLetra(const QString& letra);
// The letter stored for a position; empty when no form is chosen.
QString letraDaPosicao(int posicao);

// The form's abbreviation in a movement's description, in one of the two
// layouts the settings row's ContabilisticoBancario chooses: " -CTT " in the
// bookkeeping layout, "CTT " in the other; empty when no form is chosen.
QString abreviaturaMovimento(int posicao, bool contabilistico);

} // namespace lumiro::banking
