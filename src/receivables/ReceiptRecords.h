#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>

// Receipts (TRecibo), their lines (TLinhasRecibo) and credits (TCredito):
// the kinds of receipt line and the rules every writer of notices' debits
// and credits' balances keeps.
namespace lumiro::receivables {

// TipoLinhaRecibo: what a receipt line settles. "A": a notice paid, fully
// or in part (CodDoc is TAviso.CodAviso, its Debito goes down by the line);
// "C": a credit used (CodDoc is TCredito.CodCredito, its Credito goes down).
enum class TipoLinhaRecibo { Aviso, Credito };
QString codigo(TipoLinhaRecibo tipo);
// The kind of a stored code (blanks and case ignored); none for any other.
std::optional<TipoLinhaRecibo> tipoLinhaRecibo(const QString& stored);

// A credit counts as used once its balance differs from its amount.
bool creditoUsado(Money valor, Money credito);

// A notice's debit has the sign of its value, or is 0, and is never larger
// in size: notices of a negative value (a charge given back) owe a negative
// debit. A receipt line moves the debit towards 0 by its amount and never
// across it.
bool debitoValido(Money valor, Money debito);
// The debit after a receipt line settles `montante` of it; none when the
// line would move it away from 0 or across 0, or the debit is not valid for
// the value.
std::optional<Money> debitoAposLinha(Money valor, Money debito, Money montante);
// Lowers a notice's debit by `montante` in one statement, which repeats the
// rule on the row as stored; false (nothing written) when the notice is gone
// or the rule refuses the amount. Runs in the caller's transaction.
bool baixaDebito(db::Database& db, std::int64_t codAviso, Money montante);
// Gives a notice back `montante` of its debit (a receipt line undone) in one
// statement: the debit moves away from 0 by the amount and keeps the rule
// above on the row as stored. False (nothing written) when the notice is gone
// or the debit would leave the rule (its value changed since it was paid).
// Runs in the caller's transaction.
bool repoeDebito(db::Database& db, std::int64_t codAviso, Money montante);

} // namespace lumiro::receivables
