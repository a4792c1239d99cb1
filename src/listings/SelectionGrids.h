#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The rows of the two selection grids of the current-account window: the
// fractions of a condominium and the processings of a condominium's
// exercise, in the order of the grid's bold heading, and the sorts of the
// processings grid that keep the marks.
namespace lumiro::listings {

// The fractions grid's headings (its columns 0 to 5).
enum class FractionOrder { Zona, Fraccao, Descricao, Proprietario, Inquilino, Seleccionada };

struct FractionRow {
    QString zona;         // empty without a zone
    QString codFraccao;   // as stored (right-justified with blanks)
    QString nome;
    QString proprietario; // empty without an owner
    QString inquilino;    // empty without a tenant
};

// The fractions of condominium `codigo` (none for an empty code) in the
// order of `order`: zone name then fraction, fraction, description,
// owner's name, tenant's name; by fraction for Seleccionada (every row is
// marked after a fill). Ties keep the fraction order; a fraction without a
// zone, owner or tenant comes after those with one.
std::vector<FractionRow> mostraFraccoes(db::Database& db, const QString& codigo, FractionOrder order);

// The processings grid's headings (its columns 1 to 6).
enum class ProcessingOrder { Processamento, Data, DataVenc, Valor, Somatorio, Seleccionado };

struct ProcessingRow {
    std::int64_t codProcessamento = 0;
    QString descricao;
    QDate data;                    // null when none
    QDate dataVenc;
    std::optional<Money> valor;    // rounded to cents (half to even); none when Null
    Money valorAvisos;             // its notices' values, each rounded to cents (half away), added
    bool marcado = false;
};

// The processings of condominium `codigo` and exercise `exercicio`, none
// marked, in the order of `order`: by description, by the stored order
// otherwise (the caller's sort orders the rest). The notices' totals are
// read by one grouped query.
std::vector<ProcessingRow> mostraProcessamentos(db::Database& db, const QString& codigo, int exercicio,
                                                ProcessingOrder order);

// Whether a click on the heading of `order` reads the processings again
// (clearing the marks) before sorting.
bool reloadsProcessings(ProcessingOrder order);

// Sorts the rows ascending on the heading's column, keeping each row's mark
// with it: texts in Portuguese order, dates as dates (oldest first, no date
// first), amounts as amounts, marked rows after unmarked ones. Stable.
void sortProcessings(std::vector<ProcessingRow>& rows, ProcessingOrder order);

} // namespace lumiro::listings
