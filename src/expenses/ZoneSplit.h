#pragma once

#include <QString>

// The split of an expense or revenue over the zones of its condominium.
namespace lumiro::expenses {

// The split options of the record: in proportion to the heading's budget
// ("PO") or to what the processing billed ("PA") per zone, to the per-mille
// ("P"), to the number of fractions ("E"), or typed per zone ("M").
enum class Metodo { Orcamento, Facturacao, Proporcional, Equitativa, Manual };

// The method of a stored code, without regard to case; a blank or unknown
// code (documents stored before the method was kept) is per-mille.
Metodo metodoDoCodigo(const QString& code);
// The code stored for a method (TDespesa.Reparticao).
QString codigoDoMetodo(Metodo metodo);

} // namespace lumiro::expenses
