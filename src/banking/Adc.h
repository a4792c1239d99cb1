#pragma once

#include "core/db/Database.h"

#include <QString>

#include <cstdint>

// Direct-debit authorisations (ADC, TAdcsPagadores): one per payer and
// condominium, numbered with nine digits; the number followed by its two
// check digits is the 11-character normalised number stored in NumeroADC.
namespace lumiro::banking {

// Whether a text is made of the digits 0 to 9 only (and is not empty).
bool soAlgarismos(const QString& text);

namespace adc {

// EstadoADC, stored as "1" to "4".
enum class Estado { Activa = 1, EmEspera = 2, Cancelada = 3, Enviada = 4 };
QString codigo(Estado estado);
// The state's caption as an option of the payer's window ("Activa", "A
// espera de envio", "Cancelada", "Enviada") and as a list text ("Activa",
// "Em espera", "Cancelada", "Enviada"); 0 for a code outside 1..4.
int textoOpcao(Estado estado);
int textoLista(const QString& codigo);

constexpr int kDigitosNumero = 9;
constexpr int kDigitosNormalizado = 11;
constexpr std::int64_t kNumeroMaximo = 999'999'999;

// GerarDigitosControlo: ISO 7064 MOD 97-10 of the creditor identification
// (its 6 lowest digits), the authorisation number (its 9 lowest digits) and
// "00": 98 - (N mod 97), from 2 to 98. (123456, 1) gives 26. The digits of
// a negative value are those of its magnitude, for every 64-bit value.
int gerarDigitosControlo(std::int64_t credor, std::int64_t numero);
// The check digits as two characters ("26", "05").
QString digitosControlo(std::int64_t credor, std::int64_t numero);
// A number with nine digits, zero-padded on the left; empty for a number
// outside 0 to 999.999.999, which has no nine-digit form.
QString numeroTexto(std::int64_t numero);
// The normalised number of a 9-digit number text: the number and its check
// digits; empty when the text is not nine digits.
QString normalizado(const QString& numero, std::int64_t credor);
// Whether `numero` is nine digits and `normalizadoADC` that number followed
// by two digits (the 11 digits the file and the table hold).
bool normalizadoValido(const QString& numero, const QString& normalizadoADC);

// ExisteNumeroADC: whether the condominium has an authorisation with this
// normalised number.
bool existeNumero(db::Database& db, const QString& condominio, const QString& numeroADC);

} // namespace adc
} // namespace lumiro::banking
