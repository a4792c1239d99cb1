#pragma once

#include "core/AmountColumn.h"
#include "core/Money.h"
#include "core/Reading.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

#include <optional>
#include <vector>

// What the user marks in the receiving window's two lists: the amount of
// each notice to settle and of each credit to use, their totals and the
// amount paid. Amounts are typed with digits and a decimal comma ("." reads
// as one), never a minus.
namespace lumiro::receivables {

// The typing of the two mark columns: a notice's amount holds at most 10
// characters, a credit's has no limit of its own.
validators::AmountBox caixaLiquidar();
validators::AmountBox caixaCreditar();
// The two mark columns' cells as keys type them (a notice's no longer than
// its box).
AmountColumn celulaLiquidar();
AmountColumn celulaCreditar();

// The amount marked on a notice, read when its cell is left: blank is no
// mark; a text that is no amount is refused (12175). On a notice whose
// debit is negative the amount takes the debit's sign. Unless negative
// receipts are allowed, an amount larger in size than the debit is refused
// (12183).
Reading<std::optional<Money>> leLiquidar(const QString& texto, Money debito, bool permiteRecibosNegativos);
// The amount of a credit to use: blank is none; no amount is refused
// (12175); more than the credit holds is refused (12173).
Reading<std::optional<Money>> leCreditar(const QString& texto, Money credito);

// The window's totals: what is marked to settle, the credits marked to use,
// the balance of the credits listed and what remains to pay.
struct Totais {
    Money aLiquidar;
    Money aCreditar;
    Money creditos;
    Money total() const { return aLiquidar - aCreditar; }
};
// Marks that are no amount count as nothing.
Totais somaTotais(const std::vector<std::optional<Money>>& liquidar, const std::vector<std::optional<Money>>& creditar,
                  Money creditosListados);
// An amount as the totals show it, with its cents: "12,50", "10,00", "-3,00";
// the amount paid takes the same text.
QString textoTotal(Money valor);

// The amount paid when its box is left: a blank box reads 0 and "." as ",".
// Refused when it is no amount (12175; a minus or other signs only with
// negative receipts allowed), or, per payer without a condominium, when it
// exceeds the total (11414): the surplus would become a credit, and a credit
// belongs to one condominium.
Reading<Money> leValorPago(const QString& texto, Money total, bool porPagadorSemCondominio,
                           bool permiteRecibosNegativos);

// The credit note's amount as typed in its window: "." reads as ",", more
// decimals than cents are rounded to the cent, half to even. A blank box, a
// text that is no amount or a negative amount is refused (12175): the note's
// value is never taken as 0 on its own.
Reading<Money> leValorNota(const QString& texto);

// What a save per payer checks of the notices marked, each named by its
// condominium and fraction codes.
struct AvisoMarcado {
    QString condominio;
    QString fraccao;
};
// The fractions the marks settle, each once (condominium, fraction), in
// order of first mark; codes compared without regard to case.
std::vector<std::pair<QString, QString>> fraccoesALiquidar(const std::vector<AvisoMarcado>& marcados);
// The condominiums an account is linked to; none for no account (0).
QStringList condominiosDaConta(db::Database& db, std::int64_t codConta);
// Whether the account chosen serves every notice marked: true without an
// account or for an account linked to no condominium, else when each
// marked notice's condominium is linked to it.
bool contaServeMarcados(db::Database& db, std::int64_t codConta, const std::vector<AvisoMarcado>& marcados);
// The marks (by position) of notices whose condominium the account is not
// linked to, to be cleared; none when it serves them all.
std::vector<std::size_t> marcasDeOutrosCondominios(db::Database& db, std::int64_t codConta,
                                                   const std::vector<AvisoMarcado>& marcados);

} // namespace lumiro::receivables
