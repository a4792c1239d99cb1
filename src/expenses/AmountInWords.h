#pragma once

#include "core/Money.h"

#include <QString>

// Amounts in upper-case Portuguese words, as cheques and payment letters
// print them: "MIL E CEM EUROS E CINQUENTA CÊNTIMOS".
namespace lumiro::expenses {

// The whole part of `valor` in words, without its sign: "ZERO" for 0,
// "MIL E UM" for 1001. Millions and billions are spelt on the long scale
// ("DOIS MILHÕES", "MIL MILHÕES", "UM BILIÃO").
QString valorPorExtenso(Money valor);

// An amount in words, euros then cents: "UM EURO", "QUINZE EUROS E TRINTA
// CÊNTIMOS", "DOIS MILHÕES DE EUROS"; an empty text for 0. The amount is
// first rounded to the cent, half to even; the words are those of its
// absolute value (a caller writes the sign, "Menos ").
QString quantiaPorExtenso(Money quantia);

} // namespace lumiro::expenses
