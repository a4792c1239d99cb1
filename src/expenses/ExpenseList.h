#pragma once

#include "core/ListColumns.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The expense list (frmDespesas): the expenses, or the extraordinary
// revenues, of the active condominiums, filtered by condominium, third
// party, document date and payment state, read block by block in the order
// of the bold title, with the total of the whole filter.
namespace lumiro::expenses {

// The grid's columns.
enum ExpenseListColumn {
    ListaCodigo = 0,       // CodDespesa (hidden)
    ListaCondominio,       // "Cond."
    ListaNumero,           // "Lanç.": NDespesa, or NReceita of revenues
    ListaTerceiro,         // the third party's name
    ListaDocumento,        // NDocumento
    ListaRubrica,          // the heading's name
    ListaExercicio,        // "Exerc."
    ListaDtEmissao,        // DtDesp
    ListaDtVencimento,     // DtVenc, empty when none
    ListaDtPagamento,      // DtPag, empty while open
    ListaValor,            // the value with its cents ("12,50"), totalled
    ListaIrs,              // "X" on a revenue subject to income tax (revenues only)
    ListaSel,              // the transfer-order mark (expenses only)
};

// The payment state filter ("CboConsulta"), in its order.
enum class Consulta { Todas = 0, Liquidadas = 1, PorLiquidar = 2 };
// "Todas", "Liquidadas", "Por liquidar".
QStringList consultaCaptions(int languageOffset);

// The date range's bounds when a box is empty.
QDate primeiraData(); // 01-01-1900
QDate ultimaData();   // 31-12-2999

// What the list's boxes ask for.
struct ExpenseFilter {
    bool receitas = false;
    QString codCondominio;           // empty: every active condominium
    std::int64_t codFornecedor = 0;  // 0: every third party
    QDate de;                        // not valid: from 01-01-1900
    QDate ate;                       // not valid: up to 31-12-2999
    Consulta consulta = Consulta::Todas;
};

// The transfer orders may be printed only from a list filtered by a
// condominium and "Por liquidar".
bool permiteOrdensTransferencia(const ExpenseFilter& filter);

// The list of one mode: its column table and the direction of the titles
// that flip. The number title starts descending and the three date titles
// ascending; each click on one of them flips its direction before the list
// is read again, so the first click on "Lanç." lists the numbers ascending
// and the first on a date title the newest first. "Cond." orders by
// condominium, then number ascending; the other titles order ascending.
class ExpenseList {
public:
    explicit ExpenseList(bool receitas);

    bool receitas() const { return receitas_; }
    // The table the grid reads (it outlives the grid: the list's window
    // owns it); no title is bold at opening.
    const lists::Columns& table() const { return table_; }
    // A click on title `column`: a title that flips does so.
    void clicked(int column);
    bool descending(int column) const;

    // The list's query for the filter: the documents of the mode of active
    // condominiums dated in the range, every value bound.
    lists::ListQuery query(const ExpenseFilter& filter) const;

private:
    bool receitas_;
    lists::Columns table_;
};

} // namespace lumiro::expenses
